// The libretro front-end: the console as a libretro core, a shared library
// that RetroArch (or any libretro front-end) loads and drives one frame per
// retro_run. The core is a platform of the generic layer whose host
// schedules the frames (one TGL_FE_GF_step per retro_run): the layer holds
// the hooks of tgl.h, the screen, the save memory and the current sound;
// the front-end that loads it owns the window, the controllers, the audio
// device and the files (the save memory goes to its ".srm" file, save
// states wherever it keeps them).
//
// Everything runs on the thread that calls retro_run; the core has no
// threads of its own.
#ifndef TGL_RETRO_H
#define TGL_RETRO_H

#include <stddef.h>
#include <stdint.h>

#include "tgl.h"
#include "tgl_gf_platform.h"

// The core's table for the layer: the RetroPad's buttons as key
// characters; everything else the host's.
const TGL_FE_GF_Platform *TGL_FE_RETRO_platform(void);
// The host's volume option into the layer's option table.
void TGL_FE_RETRO_readOptions(void);
// 1 once the layer's start-up has run. It waits for the first retro_run,
// after the loading front-end has filled the save memory (the layer's
// _TGL_FE_saveMemory, handed over as RETRO_MEMORY_SAVE_RAM), so the
// client's first TGL_load already sees the ".srm" bytes.
extern uint8_t TGL_FE_RETRO_started;
// 1 once the client's TGL_loop has asked to end: no frame runs after it.
extern uint8_t TGL_FE_RETRO_ended;

// Save states ------------------------------------------------------------------
// A state is the generic layer's format (tgl_gf_state.h) over three lists:
// the library's (TGL_FE_state), the client's (TGL_clientState) and this
// front-end's own (the layer's screen, save memory and sound, the start-up
// and end flags), each
// checked by its owner before anything is copied. Its size is fixed for a
// build of the core.

// Bytes of a state.
size_t TGL_FE_RETRO_stateSize(void);
// Writes the state into the first TGL_FE_RETRO_stateSize() bytes of data;
// 0 (and nothing written) when size is smaller, else 1.
uint8_t TGL_FE_RETRO_saveState(uint8_t *data, size_t size);
// Copies a state back when it is one of this build's and every value in it
// is one the library, the game and the core can hold; else 0 and nothing
// changed.
uint8_t TGL_FE_RETRO_loadState(const uint8_t *data, size_t size);

// Program start ----------------------------------------------------------------

// Bytes kept of the client's state at program start, for retro_reset and for
// a core started again in the same process.
#define TGL_FE_RETRO_CLIENT_START_CAPACITY 16384

// The first call copies the client's state as it is at program start; every
// later call puts that copy back. Returns 0 when the client's state does not
// fit TGL_FE_RETRO_CLIENT_START_CAPACITY (nothing is copied then).
uint8_t TGL_FE_RETRO_keepOrRestoreClientStart(void);
// Puts the console back to program start except the save memory: the
// library (TGL_FE_reset), the client (its state as at program start), the
// layer (its screen, sound, options; the host's volume taken again) and the
// start-up flag, so the next retro_run starts the game again.
void TGL_FE_RETRO_powerCycle(void);

#endif
