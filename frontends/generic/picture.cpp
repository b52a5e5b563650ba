// The screen as pictures: colour expansion, the screenshot's PPM bytes and
// name, a hash for comparisons. Pure functions, in a file apart from the
// screen buffer and its pixel hook, so tools on another front-end use them.
#include <string.h>

#include "tgl_gf_demo.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_text.h"

uint32_t TGL_FE_GF_colorToXRGB(uint8_t colorIndex) {
  uint8_t r, g, b;
  TGL_colorToRGB(colorIndex, &r, &g, &b);
  return ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
}

void TGL_FE_GF_screenToXRGB(const uint8_t *screen, uint32_t *out) {
  for (uint16_t i = 0; i < TGL_FE_GF_SCREEN_SIZE; i++) out[i] = TGL_FE_GF_colorToXRGB(screen[i]);
}

uint32_t TGL_FE_GF_screenHash(const uint8_t *screen) {
  uint32_t hash = 2166136261u;
  for (uint16_t i = 0; i < TGL_FE_GF_SCREEN_SIZE; i++) hash = (hash ^ screen[i]) * 16777619u;
  return hash;
}

void TGL_FE_GF_screenshotBytes(const uint8_t *screen, uint8_t *out) {
  memcpy(out, "P6 64 64 255\n", TGL_FE_GF_SCREENSHOT_HEADER_SIZE);
  uint8_t *rgb = out + TGL_FE_GF_SCREENSHOT_HEADER_SIZE;
  for (uint16_t i = 0; i < TGL_FE_GF_SCREEN_SIZE; i++, rgb += 3)
    TGL_colorToRGB(screen[i], &rgb[0], &rgb[1], &rgb[2]);
}

void TGL_FE_GF_screenshotName(const char *game, uint32_t frame, uint16_t suffix, char *name) {
  char high[3], low[3];
  char *end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(name, game), "_");
  end = TGL_FE_GF_appendText(end, TGL_FE_GF_byteToHex((uint8_t)(frame >> 8), high));
  end = TGL_FE_GF_appendText(end, TGL_FE_GF_byteToHex((uint8_t)frame, low));
  if (suffix >= 2) {
    end = TGL_FE_GF_appendText(end, "-");
    end = TGL_FE_GF_uintToStr(suffix, end);
  }
  TGL_FE_GF_appendText(end, ".ppm");
}
