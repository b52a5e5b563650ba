// Screens as screenshot files.
#include "tgl_files.h"

std::string TGL_FILES_ppmFromScreen(const uint8_t *screen) {
  static uint8_t bytes[TGL_FE_GF_SCREENSHOT_SIZE];
  TGL_FE_GF_screenshotBytes(screen, bytes);
  return std::string((const char *)bytes, sizeof bytes);
}

bool TGL_FILES_screenFromPpm(const std::string &ppm, uint8_t *screen) {
  if (ppm.size() != TGL_FE_GF_SCREENSHOT_SIZE) return false;
  // The header of every screenshot: that of any screen's.
  static const uint8_t black[TGL_FE_GF_SCREEN_SIZE] = {0};
  static const std::string header =
      TGL_FILES_ppmFromScreen(black).substr(0, TGL_FE_GF_SCREENSHOT_HEADER_SIZE);
  if (ppm.compare(0, header.size(), header) != 0) return false;
  for (size_t i = 0; i < TGL_FE_GF_SCREEN_SIZE; i++) {
    const uint8_t *rgb = (const uint8_t *)ppm.data() + header.size() + 3 * i;
    // The top bits of each channel are the colour index's bits; a pixel of
    // another colour is not the console's.
    uint8_t color = (uint8_t)((rgb[0] & 0xE0) | ((rgb[1] >> 3) & 0x1C) | (rgb[2] >> 6));
    uint8_t r, g, b;
    TGL_colorToRGB(color, &r, &g, &b);
    if (r != rgb[0] || g != rgb[1] || b != rgb[2]) return false;
    screen[i] = color;
  }
  return true;
}

bool TGL_FILES_writePpm(const char *path, const uint8_t *screen) {
  return TGL_FILES_write(path, TGL_FILES_ppmFromScreen(screen));
}

bool TGL_FILES_readPpm(const char *path, uint8_t *screen) {
  std::string ppm;
  return TGL_FILES_read(path, &ppm) && TGL_FILES_screenFromPpm(ppm, screen);
}
