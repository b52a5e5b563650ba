// The client's icon, drawn through the library into the console screen.
#include <string.h>

#include "tgl.h"
#include "tgl_gf_screen.h"

uint8_t TGL_FE_GF_drawIcon(uint8_t *icon) {
  memset(TGL_FE_GF_screen, 0, sizeof TGL_FE_GF_screen);
  uint8_t side = TGL_clientIcon();
  if (side > TGL_SCREEN_WIDTH) side = TGL_SCREEN_WIDTH;
  for (uint8_t y = 0; y < side; y++)
    memcpy(icon + y * side, TGL_FE_GF_screen + y * TGL_SCREEN_WIDTH, side);
  memset(TGL_FE_GF_screen, 0, sizeof TGL_FE_GF_screen);
  return side;
}
