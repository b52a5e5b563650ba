// A TGL client that makes the front-end observable from outside: its
// picture shows the frame counter, the button counters and the save memory,
// buttons start sounds and change the save memory, and holding C ends the
// program (layout and behaviour in e2e_client.h).
#include "e2e_client.h"

#include "tgl.h"

void TGL_init(void) {}

// The client plays under the game's name, so the front-end's files and
// lines are those of ramplet.
const char *TGL_clientName(void) {
  return "ramplet";
}

uint8_t TGL_clientIcon(void) {
  for (uint8_t y = 0; y < TEST_E2E_ICON_SIDE; y++)
    for (uint8_t x = 0; x < TEST_E2E_ICON_SIDE; x++)
      TGL_drawPixel((int8_t)x, (int8_t)y, TEST_e2eIconColor(x, y));
  return TEST_E2E_ICON_SIDE;
}

// Draws the bits of value in a row from x = 0, bit 0 first, set bits in color.
static void TEST_e2eDrawBits(uint32_t value, uint8_t bits, int8_t y, uint8_t color) {
  for (uint8_t i = 0; i < bits; i++)
    if ((value >> i) & 1) TGL_drawPixel((int8_t)i, y, color);
}

uint8_t TGL_loop(void) {
  static const uint8_t sounds[4] = {TGL_SOUND_TONE, TGL_SOUND_TICK, TGL_SOUND_RAMP,
                                    TGL_SOUND_NOISE};
  for (uint8_t b = TGL_BUTTON_UP; b <= TGL_BUTTON_RIGHT; b++)
    if (TGL_buttonJustPressed(b)) TGL_playSound(sounds[b]);
  if (TGL_buttonJustPressed(TGL_BUTTON_A)) TGL_save(0, (uint8_t)(TGL_load(0) + 1));
  if (TGL_buttonJustPressed(TGL_BUTTON_B)) TGL_save(0, TGL_load(0));

  uint32_t frame = TGL_frame();
  TGL_clearScreen(0);
  TEST_e2eDrawBits(frame, TEST_E2E_FRAME_BITS, TEST_E2E_FRAME_ROW, TEST_E2E_FRAME_COLOR);
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++)
    TEST_e2eDrawBits(TGL_buttonPressed(b), 8, (int8_t)(TEST_E2E_BUTTON_ROW + b),
                     TEST_E2E_BUTTON_COLOR);
  for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++) {
    uint8_t value = TGL_load(i);
    for (uint8_t j = 0; j < 8; j++)
      if ((value >> j) & 1)
        TGL_drawPixel((int8_t)i, (int8_t)(TEST_E2E_SAVE_ROW + j), TEST_E2E_SAVE_COLOR);
  }
  if (TGL_extension("")[0] == 0)
    TGL_drawPixel(TEST_E2E_EXTENSION_X, TEST_E2E_EXTENSION_Y, TEST_E2E_EXTENSION_COLOR);

  uint8_t phase = (uint8_t)(frame * 8);
  TGL_drawCircle(20, 44, (uint8_t)(frame % 16 + 2), 0x92, 0);
  TGL_drawLine(44, 44, (int8_t)(44 + TGL_cos(phase) / 8), (int8_t)(44 + TGL_sin(phase) / 8), 0x6D);
  TGL_drawRect((int8_t)(frame % 48), 24, 8, 6, (uint8_t)(frame * 37 + 1), 1);

  return TGL_buttonPressed(TGL_BUTTON_C) == TEST_E2E_END_HOLD ? 0 : 1;
}
