/* A game of the two required entries only, TGL_init and TGL_loop, built
 * outside the tree against the installed libraries: it links and runs with
 * the library's defaults for every optional entry (the window icon among
 * them). An orange square on green walks right while Right is held. */
#include <stdint.h>

#include "tgl.h"

static int8_t minimalX;

void TGL_init(void) {
  minimalX = 4;
}

uint8_t TGL_loop(void) {
  if (TGL_buttonPressed(TGL_BUTTON_RIGHT) && minimalX < TGL_SCREEN_WIDTH - 8) minimalX++;
  TGL_clearScreen(TGL_COLOR(0, 3, 1));
  TGL_drawText("MINIMAL", 2, 2, TGL_COLOR(7, 7, 3), 1);
  TGL_drawRect(minimalX, 28, 8, 8, TGL_COLOR(7, 4, 0), 1);
  return 1;
}
