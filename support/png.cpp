// PNG pictures read back through libpng, for tests that check what a tool
// or a front-end wrote. An object of its own: only programs that read PNGs
// link libpng.
#include <png.h>
#include <string.h>

#include "tgl_files.h"

bool TGL_FILES_readPng(const char *path, uint32_t *width, uint32_t *height,
                       std::vector<uint8_t> *rgb) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  rgb->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, NULL, rgb->data(), 0, NULL)) {
    png_image_free(&image);
    return false;
  }
  *width = image.width;
  *height = image.height;
  return true;
}
