// Save memory: the front-end's copy of the 32 bytes, read lazily from the
// save file (NAME.sav) once per run and written whole on every change it is
// handed. A platform without a save file keeps these bytes itself (a
// libretro host's save RAM).
#ifndef TGL_GF_SAVE_H
#define TGL_GF_SAVE_H

#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

// The front-end's copy of the save memory and its loaded flag: this
// module's, written only by its functions (and a platform that keeps the
// memory itself).
extern uint8_t _TGL_FE_saveMemory[TGL_SAVE_SIZE];
extern uint8_t _TGL_FE_saveMemoryLoaded;
// Reads the save file (up to 32 bytes, the rest 0; all 0 without a file)
// and sets the loaded flag. A file that must be kept (TGL_FE_GF_SAVE_KEEP),
// or held by another copy (the platform's mayWrite), is never written in
// this run: the game runs with what could be read.
void _TGL_FE_loadSaveMemory(void);
// The save hooks' answers (the layer's TGL_FE_load and TGL_FE_save): the
// byte at index, and a change of it, which rewrites the file.
uint8_t TGL_FE_GF_load(uint8_t index);
void TGL_FE_GF_save(uint8_t index, uint8_t data);
// Whether the platform found no save file (reads it first if no one has):
// the first start, for the hint of the controls key.
uint8_t TGL_FE_GF_saveFileMissing(void);
// Back to program start: memory 0, not loaded, writing allowed.
void TGL_FE_GF_resetSave(void);

#ifdef __cplusplus
}
#endif

#endif
