// Services the library offers to front-ends: command-line option parsing,
// Scale2x pixel-art upscaling and a string hash.
#include "tgl_internal.h"

#define _TGL_PARAM_COUNT 128

void TGL_FE_paramParse(int argc, char **argv, uint8_t *paramValues) {
  for (int i = 0; i < _TGL_PARAM_COUNT; i++) paramValues[i] = 0;
  for (int i = 0; i < argc; i++) {
    const char *arg = argv[i];
    if (arg[0] != '-' || arg[1] == 0) continue;  // not an option, or "-" alone
    uint8_t letter = (uint8_t)arg[1];
    if (letter >= _TGL_PARAM_COUNT) continue;  // no entry for such a code
    if (arg[2] == 0) {
      paramValues[letter] = 1;
    } else if (arg[3] == 0) {
      paramValues[letter] = (uint8_t)arg[2];
    }
  }
}

void TGL_FE_scale2xPixel(uint8_t middle, uint8_t top, uint8_t right, uint8_t bottom, uint8_t left,
                         uint8_t *result) {
  result[0] = (left == top && top != right && left != bottom) ? left : middle;
  result[1] = (top == right && top != left && right != bottom) ? right : middle;
  result[2] = (left == bottom && left != top && bottom != right) ? left : middle;
  result[3] = (bottom == right && left != bottom && top != right) ? right : middle;
}

void TGL_FE_scale2xScreen(const uint8_t *screen, uint8_t *result) {
  // Neighbours outside the screen count as colour 0.
  const int w = TGL_SCREEN_WIDTH, h = TGL_SCREEN_HEIGHT, rw = 2 * TGL_SCREEN_WIDTH;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const uint8_t *p = screen + y * w + x;
      uint8_t top = y > 0 ? p[-w] : 0;
      uint8_t bottom = y < h - 1 ? p[w] : 0;
      uint8_t left = x > 0 ? p[-1] : 0;
      uint8_t right = x < w - 1 ? p[1] : 0;
      uint8_t block[4];
      TGL_FE_scale2xPixel(*p, top, right, bottom, left, block);
      uint8_t *out = result + 2 * y * rw + 2 * x;
      out[0] = block[0];
      out[1] = block[1];
      out[rw] = block[2];
      out[rw + 1] = block[3];
    }
  }
}

uint16_t TGL_FE_hashStr(const char *str) {
  // Characters are taken as signed bytes, so codes 128..255 subtract.
  uint16_t hash = 7621;
  for (; *str; str++) {
    int8_t ch = (int8_t)*str;
    hash = (uint16_t)((hash + ch) ^ (hash << 4));
  }
  return hash;
}
