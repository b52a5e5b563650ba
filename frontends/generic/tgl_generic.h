// The generic front-end layer: everything a TGL front-end does that does not
// depend on its platform. A front-end includes this header, implements the
// calls of tgl_gf_platform.h and its own sound start, and drives the frames
// with TGL_FE_GF_framePass (see tgl_gf_platform.h for the whole list).
#ifndef TGL_GENERIC_H
#define TGL_GENERIC_H

#include "tgl.h"
#include "tgl_gf_demo.h"
#include "tgl_gf_frames.h"
#include "tgl_gf_input.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_save.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_sound.h"
#include "tgl_gf_text.h"

#ifdef __cplusplus
extern "C" {
#endif

// Puts the whole layer back to program start: options cleared (running 1,
// not paused), demo, input, frame times, screen and save memory. For tests
// and tools that run several sessions in one process.
void TGL_FE_GF_reset(void);

#ifdef __cplusplus
}
#endif

#endif
