// The frame contract: the per-frame step that front-ends drive, the frame
// and button counters the client reads, and the pass-through calls for the
// screen clear, sounds and the extension hook.
#include "tgl_internal.h"

uint32_t _TGL_frame;
uint8_t _TGL_buttonStates[TGL_BUTTON_COUNT];

void TGL_FE_init(void) {
  TGL_init();
}

uint8_t TGL_FE_loop(void) {
  // The counters are updated before the client step, so the client sees
  // this frame's input; the frame counter advances after it, so the client
  // sees the number of frames completed before this one.
  for (uint8_t i = 0; i < TGL_BUTTON_COUNT; i++) {
    if (TGL_FE_buttonPressed(i)) {
      if (_TGL_buttonStates[i] != 255) _TGL_buttonStates[i]++;
    } else {
      _TGL_buttonStates[i] = 0;
    }
  }
  uint8_t result = TGL_loop();
  _TGL_frame++;
  return result;
}

uint32_t TGL_frame(void) {
  return _TGL_frame;
}

uint8_t TGL_buttonPressed(uint8_t button) {
  return button < TGL_BUTTON_COUNT ? _TGL_buttonStates[button] : 0;
}

uint8_t TGL_buttonJustPressed(uint8_t button) {
  return TGL_buttonPressed(button) == 1;
}

void TGL_clearScreen(uint8_t color) {
  TGL_drawRect(0, 0, TGL_SCREEN_WIDTH, TGL_SCREEN_HEIGHT, color, 1);
}

void TGL_playSound(uint8_t sound) {
  if (sound < TGL_SOUND_COUNT) TGL_FE_playSound(sound);
}

const char *TGL_extension(const char *string) {
  return TGL_FE_extension(string);
}
