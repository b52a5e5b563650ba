/* Drives the C client through the in-memory front-end, from C: a few
 * frames, then checks of the screen, the sound log, the save memory and the
 * library's reset and state list. Prints one line per failed check and
 * exits with status 1 if any failed. */
#include <stdio.h>
#include <string.h>

#include "tgl.h"
#include "tgl_memory.h"

static int failures;

static void check(int condition, const char *what) {
  if (!condition) {
    printf("failed: %s\n", what);
    failures++;
  }
}

static uint8_t pixel(int x, int y) {
  return TGL_FE_MEM_screen[y * TGL_SCREEN_WIDTH + x];
}

/* TGL_COLOR is a constant expression in C: a static initialiser and case
 * labels. */
static const uint8_t C_TEST_colors[] = {TGL_COLOR(0, 0, 3), TGL_COLOR(7, 0, 0)};

static const char *colorName(uint8_t color) {
  switch (color) {
    case TGL_COLOR(0, 0, 3):
      return "blue";
    case TGL_COLOR(7, 0, 0):
      return "red";
    default:
      return "other";
  }
}

/* Number of pixels of a colour inside a rectangle. */
static int countColor(int x0, int y0, int width, int height, uint8_t color) {
  int count = 0;
  for (int y = y0; y < y0 + height; y++)
    for (int x = x0; x < x0 + width; x++) count += pixel(x, y) == color;
  return count;
}

int main(void) {
  const uint8_t blue = C_TEST_colors[0], red = C_TEST_colors[1];

  check(blue == 3 && red == 224, "TGL_COLOR: blue 3, red 224");

  TGL_FE_MEM_resetConsole();
  TGL_FE_init();
  check(TGL_FE_MEM_saveMemory[0] == 42, "TGL_init saved 42 at index 0");

  check(TGL_FE_MEM_runFrames(3, 0) == 1, "three idle frames go on");
  check(TGL_frame() == 3, "frame counter 3 after three frames");
  check(countColor(10, 20, 4, 4, red) == 16, "the square stands at x 10");
  check(countColor(14, 20, 4, 4, red) == 0, "nothing red right of it");
  check(strcmp(colorName(pixel(63, 63)), "blue") == 0, "the background is blue");
  /* The frame number drawn during the third frame is 2: the font's "2"
   * sets pixels in the top-left 4 x 4 block. */
  check(countColor(0, 0, 4, 4, 255) > 0, "the frame number is drawn");

  check(TGL_FE_MEM_runFrames(5, 1 << TGL_BUTTON_A) == 1, "five frames with A held");
  check(TGL_buttonPressed(TGL_BUTTON_A) == 5, "A held for five frames");
  check(countColor(15, 20, 4, 4, red) == 16, "the square moved to x 15");
  check(pixel(14, 20) == blue, "and left x 14");

  TGL_FE_MEM_runFrames(2, 1 << TGL_BUTTON_B);
  check(TGL_FE_MEM_soundCount == 1 && TGL_FE_MEM_sounds[0] == TGL_SOUND_TICK,
        "B pressed once: one tick");

  /* The library's state list, read from C: the frame counter is in it. */
  const TGL_StateBlock *blocks = NULL;
  uint8_t count = TGL_FE_state(&blocks);
  int frameListed = 0;
  for (uint8_t i = 0; i < count; i++)
    if (blocks[i].data == (void *)&_TGL_frame && blocks[i].size == sizeof _TGL_frame)
      frameListed = 1;
  check(frameListed, "the frame counter is a block of the library's state");

  TGL_FE_MEM_resetConsole();
  check(TGL_frame() == 0 && TGL_buttonPressed(TGL_BUTTON_B) == 0, "reset: counters 0");
  check(TGL_random() == 1, "reset: the generator starts again");

  if (failures == 0) printf("C client: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
