// The game's name, checked, and every name the layer derives from it: the
// title, the save and demo files, the start and end lines' subject, the
// screenshot and GIF names' prefix, the data directory, the help text's
// first line.
#ifndef TGL_GF_NAMES_H
#define TGL_GF_NAMES_H

#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

// Longest derived name with its NUL: the name and " (paused)".
#define TGL_FE_GF_NAME_SIZE (TGL_CLIENT_NAME_MAX + 10)

// 1 when name is a safe name: 1 to TGL_CLIENT_NAME_MAX lower-case letters,
// digits, '-' or '_' (so every name made from it is one plain file name);
// 0 for anything else, null included.
uint8_t TGL_FE_GF_safeName(const char *name);
// The game's name: TGL_clientName() when it is safe, else
// TGL_CLIENT_NAME_DEFAULT.
const char *TGL_FE_GF_name(void);
// "NAME.sav" and "NAME.rec".
const char *TGL_FE_GF_saveFileName(void);
const char *TGL_FE_GF_demoFileName(void);
// "NAME.state": the snapshot of the game a -H run keeps (tgl_gf_resume.h).
const char *TGL_FE_GF_stateFileName(void);
// "NAME.N.rec" for N = number (1..9): a demo that -r kept instead of
// emptying it. Valid until the next call.
const char *TGL_FE_GF_keptDemoName(uint8_t number);
// The window's title: "NAME", or "NAME (paused)" while paused.
const char *TGL_FE_GF_title(uint8_t paused);

#ifdef __cplusplus
}
#endif

#endif
