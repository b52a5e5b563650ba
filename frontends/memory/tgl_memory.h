// The in-memory front-end: a console with no window, no device and no file.
// Its screen is a byte array, its buttons a bit set that the caller scripts
// frame by frame, its sound starts and save bytes are recorded, and every
// hook call is counted. Tests, benchmarks and tools drive the library and
// a client through it exactly as a real front-end does.
#ifndef TGL_MEMORY_H
#define TGL_MEMORY_H

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TGL_FE_MEM_SOUND_LOG 256

// The screen, row-major, pixel (x, y) at y * 64 + x.
extern uint8_t TGL_FE_MEM_screen[TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT];
// Buttons held in the frame being computed: bit i is button id i.
extern uint8_t TGL_FE_MEM_buttons;
// Save memory, as a real front-end would keep it on disk.
extern uint8_t TGL_FE_MEM_saveMemory[TGL_SAVE_SIZE];
// Sound starts in order; the log keeps the first TGL_FE_MEM_SOUND_LOG ids,
// the count goes on. TGL_FE_MEM_lastSound is -1 before the first start.
extern uint8_t TGL_FE_MEM_sounds[TGL_FE_MEM_SOUND_LOG];
extern uint32_t TGL_FE_MEM_soundCount;
extern int16_t TGL_FE_MEM_lastSound;

// Counts of hook calls since the last reset.
typedef struct TGL_FE_MEM_Calls {
  uint32_t drawPixel;
  uint32_t drawPixelOutside;  // calls with x or y above 63 (a library fault)
  uint32_t buttonPressed;
  uint32_t playSound;
  uint32_t save;
  uint32_t load;
  uint32_t extension;
} TGL_FE_MEM_Calls;
extern TGL_FE_MEM_Calls TGL_FE_MEM_calls;

// Clears the front-end's screen, buttons, save memory, sound log and counts.
void TGL_FE_MEM_reset(void);
// Powers the console off and on: the library goes back to program start
// (TGL_FE_reset: frame counter, button counters, random state, save cache,
// image decoder), and so does this front-end (TGL_FE_MEM_reset). For tests
// and tools that run many sessions in one process; the client's own state
// is the client's to reset.
void TGL_FE_MEM_resetConsole(void);
// Runs count frames through TGL_FE_loop with the given buttons held; stops
// early when the client asks to end. Returns the last TGL_FE_loop result.
uint8_t TGL_FE_MEM_runFrames(uint32_t count, uint8_t buttons);

#ifdef __cplusplus
}
#endif

#endif
