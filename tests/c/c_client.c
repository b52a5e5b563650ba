/* A TGL client written in C: it draws a frame-dependent picture, plays a
 * sound and saves a byte, so that a C build of the library's contract is
 * exercised end to end. It does not define the optional TGL_clientState; it
 * defines TGL_clientIcon, which the SDL2 front-end's start-up calls. */
#include "tgl.h"

static uint8_t C_CLIENT_x;

void TGL_init(void) {
  C_CLIENT_x = 10;
  TGL_save(0, 42);
}

/* A red square on blue, 8 x 8. */
uint8_t TGL_clientIcon(void) {
  TGL_drawRect(0, 0, 8, 8, TGL_colorFromRGB(0, 0, 255), 1);
  TGL_drawRect(2, 2, 4, 4, TGL_colorFromRGB(255, 0, 0), 1);
  return 8;
}

uint8_t TGL_loop(void) {
  char number[12];
  TGL_clearScreen(TGL_colorFromRGB(0, 0, 255));
  /* A square that moves one pixel right while A is held. */
  if (TGL_buttonPressed(TGL_BUTTON_A)) C_CLIENT_x = (uint8_t)(C_CLIENT_x + 1);
  TGL_drawRect((int8_t)C_CLIENT_x, 20, 4, 4, TGL_colorFromRGB(255, 0, 0), 1);
  TGL_drawText(TGL_intToStr((int32_t)TGL_frame(), number), 0, 0, 255, 1);
  if (TGL_buttonJustPressed(TGL_BUTTON_B)) TGL_playSound(TGL_SOUND_TICK);
  return TGL_load(0) == 42 ? 1 : 0;
}
