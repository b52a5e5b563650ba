/* The minimal game on the in-memory front-end, built outside the tree
 * against libtgl_memory: prints what a front-end gets from the optional
 * entries the game leaves out and the screens of its first frames, for the
 * tests to compare with the library's own. Each screen is 64 lines of 128
 * hexadecimal digits after a line naming it. */
#include <stdio.h>

#include "tgl_memory.h"

static void printScreen(const char *name) {
  int x, y;
  printf("%s\n", name);
  for (y = 0; y < TGL_SCREEN_HEIGHT; y++) {
    for (x = 0; x < TGL_SCREEN_WIDTH; x++)
      printf("%02x", TGL_FE_MEM_screen[y * TGL_SCREEN_WIDTH + x]);
    printf("\n");
  }
}

int main(void) {
  static const TGL_StateBlock marker = {0, 0};
  const TGL_StateBlock *blocks = &marker;
  uint8_t count;

  TGL_FE_MEM_resetConsole();
  count = TGL_clientState(&blocks);
  printf("state %u %s\n", count, blocks ? "list" : "null");
  printf("icon %u\n", TGL_clientIcon());
  printScreen("icon screen");

  TGL_FE_MEM_resetConsole();
  TGL_FE_init();
  TGL_FE_MEM_runFrames(1, 0);
  printScreen("frame 1");
  TGL_FE_MEM_runFrames(5, 1 << TGL_BUTTON_RIGHT);
  printScreen("frame 6, Right held from frame 2");
  return 0;
}
