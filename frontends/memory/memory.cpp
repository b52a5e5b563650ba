// The in-memory front-end's hooks and frame driver.
#include <string.h>

#include "tgl_memory.h"

// Backs the library's hooks with plain globals that a caller can inspect between frames. A run
// sets the held buttons and steps TGL_FE_loop, and the hooks record into these arrays. Each hook
// counts its call before checking arguments, so rejected calls count too. Everything accumulates
// across runs until a reset.
uint8_t TGL_FE_MEM_screen[TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT];
uint8_t TGL_FE_MEM_buttons;
uint8_t TGL_FE_MEM_saveMemory[TGL_SAVE_SIZE];
uint8_t TGL_FE_MEM_sounds[TGL_FE_MEM_SOUND_LOG];
uint32_t TGL_FE_MEM_soundCount;
int16_t TGL_FE_MEM_lastSound = -1;
TGL_FE_MEM_Calls TGL_FE_MEM_calls;

static const char TGL_FE_MEM_emptyString[1] = {0};

void TGL_FE_MEM_reset(void) {
  memset(TGL_FE_MEM_screen, 0, sizeof TGL_FE_MEM_screen);
  memset(TGL_FE_MEM_saveMemory, 0, sizeof TGL_FE_MEM_saveMemory);
  memset(TGL_FE_MEM_sounds, 0, sizeof TGL_FE_MEM_sounds);
  memset(&TGL_FE_MEM_calls, 0, sizeof TGL_FE_MEM_calls);
  TGL_FE_MEM_buttons = 0;
  TGL_FE_MEM_soundCount = 0;
  TGL_FE_MEM_lastSound = -1;
}

// The library resets first, so hook calls it might make leave no trace here.
void TGL_FE_MEM_resetConsole(void) {
  TGL_FE_reset();
  TGL_FE_MEM_reset();
}

// A count of 0 runs nothing and returns 1; the buttons stay set afterwards.
uint8_t TGL_FE_MEM_runFrames(uint32_t count, uint8_t buttons) {
  uint8_t result = 1;
  TGL_FE_MEM_buttons = buttons;
  for (uint32_t i = 0; i < count && result; i++) result = TGL_FE_loop();
  return result;
}

void TGL_FE_drawPixel(uint8_t x, uint8_t y, uint8_t color) {
  TGL_FE_MEM_calls.drawPixel++;
  // One test covers both coordinates because the width, 64, is a power of two: 63|63 is 63, but
  // 64|0 is 64.
  if ((x | y) >= TGL_SCREEN_WIDTH) {
    TGL_FE_MEM_calls.drawPixelOutside++;
    return;
  }
  TGL_FE_MEM_screen[y * TGL_SCREEN_WIDTH + x] = color;
}

uint8_t TGL_FE_buttonPressed(uint8_t button) {
  TGL_FE_MEM_calls.buttonPressed++;
  if (button >= TGL_BUTTON_COUNT) return 0;
  return (uint8_t)((TGL_FE_MEM_buttons >> button) & 1);
}

void TGL_FE_playSound(uint8_t sound) {
  TGL_FE_MEM_calls.playSound++;
  // With 256 ids logged, the next start only raises the count and updates lastSound.
  if (TGL_FE_MEM_soundCount < TGL_FE_MEM_SOUND_LOG)
    TGL_FE_MEM_sounds[TGL_FE_MEM_soundCount] = sound;
  TGL_FE_MEM_soundCount++;
  TGL_FE_MEM_lastSound = sound;
}

void TGL_FE_save(uint8_t index, uint8_t data) {
  TGL_FE_MEM_calls.save++;
  if (index < TGL_SAVE_SIZE) TGL_FE_MEM_saveMemory[index] = data;
}

uint8_t TGL_FE_load(uint8_t index) {
  TGL_FE_MEM_calls.load++;
  return index < TGL_SAVE_SIZE ? TGL_FE_MEM_saveMemory[index] : 0;
}

const char *TGL_FE_extension(const char *string) {
  (void)string;
  TGL_FE_MEM_calls.extension++;
  return TGL_FE_MEM_emptyString;
}
