// Save memory: the front-end's copy of the 32 bytes, read lazily from the
// save file once per run and written whole on every change it is handed.
#ifndef TGL_GF_SAVE_H
#define TGL_GF_SAVE_H

#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TGL_FE_GF_SAVE_FILE "ramplet.sav"

// The front-end's copy of the save memory and its loaded flag.
extern uint8_t _TGL_FE_saveMemory[TGL_SAVE_SIZE];
extern uint8_t _TGL_FE_saveMemoryLoaded;
// Reads the save file (up to 32 bytes, the rest 0; all 0 without a file)
// and sets the loaded flag. A file that must be kept (TGL_FE_GF_SAVE_KEEP)
// is never written in this run: the game runs with what could be read.
void _TGL_FE_loadSaveMemory(void);
// Back to program start: memory 0, not loaded, writing allowed.
void TGL_FE_GF_resetSave(void);

#ifdef __cplusplus
}
#endif

#endif
