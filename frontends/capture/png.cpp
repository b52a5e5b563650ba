// PNG output through libpng, into a buffer that is then written as one file.
#include <png.h>
#include <setjmp.h>
#include <string.h>

#include "tgl.h"
#include "tgl_capture.h"
#include "tgl_posix.h"

// The encoded picture. A 512 x 512 RGB screen fits even uncompressed, and
// scaled pictures of console colours deflate to far less; one that does not
// fit is not written.
#define TGL_FE_CAP_PNG_BUFFER (1024 * 1024)
// Expands colour indices into a scaled RGB PNG, collected in one static buffer and handed to the
// file layer in a single call. libpng delivers its output through the write callback, which
// appends or marks an overflow; the file is created only when encoding ended without one. Buffer,
// length and flag are shared and start afresh for each picture.
static uint8_t TGL_FE_CAP_pngBuffer[TGL_FE_CAP_PNG_BUFFER];
static uint32_t TGL_FE_CAP_pngLength;
static uint8_t TGL_FE_CAP_pngOverflow;

static void TGL_FE_CAP_pngWrite(png_structp png, png_bytep data, png_size_t length) {
  (void)png;
  // Comparing with the room left cannot wrap, as the length never passes the buffer size. After
  // one overflow later blocks are dropped too, even small ones that would fit.
  if (TGL_FE_CAP_pngOverflow || length > TGL_FE_CAP_PNG_BUFFER - TGL_FE_CAP_pngLength) {
    TGL_FE_CAP_pngOverflow = 1;
    return;
  }
  memcpy(TGL_FE_CAP_pngBuffer + TGL_FE_CAP_pngLength, data, length);
  TGL_FE_CAP_pngLength += (uint32_t)length;
}

static void TGL_FE_CAP_pngFlush(png_structp png) {
  (void)png;
}

uint8_t TGL_FE_CAP_writePngPicture(const char *name, const uint8_t *pixels, uint16_t width,
                                   uint16_t height, uint8_t scale) {
  if (scale < 1 || scale > TGL_FE_CAP_SCALE_MAX || width == 0 || height == 0) return 0;
  uint32_t outWidth = (uint32_t)width * scale, outHeight = (uint32_t)height * scale;
  // This limit also keeps each output row within the static row buffer.
  if (outWidth > TGL_FE_CAP_PICTURE_SIDE_MAX || outHeight > TGL_FE_CAP_PICTURE_SIDE_MAX) return 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, NULL);
    return 0;
  }
  static uint8_t row[3 * TGL_FE_CAP_PICTURE_SIDE_MAX];
  TGL_FE_CAP_pngLength = 0;
  TGL_FE_CAP_pngOverflow = 0;
  // libpng reports errors by jumping back here. png and info are not changed after this point, so
  // both are still valid to destroy.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, NULL, TGL_FE_CAP_pngWrite, TGL_FE_CAP_pngFlush);
  png_set_IHDR(png, info, outWidth, outHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < outHeight; y++) {
    const uint8_t *source = pixels + (y / scale) * width;
    for (uint32_t x = 0; x < outWidth; x++)
      TGL_colorToRGB(source[x / scale], &row[3 * x], &row[3 * x + 1], &row[3 * x + 2]);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (TGL_FE_CAP_pngOverflow) return 0;
  return TGL_FE_POSIX_fileCreate(name, TGL_FE_CAP_pngBuffer, TGL_FE_CAP_pngLength, 1) ==
         TGL_FE_GF_FILE_OK;
}

uint8_t TGL_FE_CAP_writePng(const char *name, const uint8_t *screen, uint8_t scale) {
  return TGL_FE_CAP_writePngPicture(name, screen, TGL_SCREEN_WIDTH, TGL_SCREEN_HEIGHT, scale);
}
