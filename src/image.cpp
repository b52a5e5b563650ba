// Plain, compressed and 1-bit images with the transform byte: a fast path
// for untransformed and mirrored draws, and a general path that pulls
// pixels one by one from the decoder in _TGL_drawnImage.
//
// Block positions are computed in int. On and near the screen this is the
// console's 8-bit arithmetic; blocks that reach coordinate 127 or beyond
// (wide images, large scales, positions near the end of the 8-bit range)
// clip as exact positions instead of wrapping back onto the screen. Both
// paths do the same, so they always draw the same pixels.
#include <stddef.h>

#include "tgl_internal.h"

_TGL_DrawnImage _TGL_drawnImage;

// Clipped once: only the rows and columns that land on the screen are
// visited, each pixel read straight from its bit (or byte) index, so the
// hook gets exactly the calls, in the same order, of a clip test per pixel.
void _TGL_drawImageFast(const uint8_t *image, int8_t x, int8_t y, uint8_t flip,
                        uint8_t transparentColor, uint8_t is1Bit, const uint8_t *mask,
                        uint8_t color1, uint8_t color2) {
  int width = image[0], height = image[1];
  if (width == 0 || height == 0) return;
  const uint8_t *pixels = image + 2;
  const uint8_t *maskBytes = mask ? mask + 2 : NULL;
  // Column i lands on x + i, mirrored on x + width - 1 - i: the range of i
  // whose column is in 0..63, and likewise for the rows.
  int left = flip ? x + width - 1 - (TGL_SCREEN_WIDTH - 1) : -x;
  int right = flip ? x + width - 1 : TGL_SCREEN_WIDTH - 1 - x;
  int firstColumn = left > 0 ? left : 0, lastColumn = right < width - 1 ? right : width - 1;
  int firstRow = y < 0 ? -y : 0;
  int lastRow = TGL_SCREEN_HEIGHT - 1 - y < height - 1 ? TGL_SCREEN_HEIGHT - 1 - y : height - 1;
  int rowStart = flip ? x + width - 1 : x;
  int step = flip ? -1 : 1;
  // The game's sprites: 8 pixels wide, so a row is one byte of the image
  // and one of the mask; unmirrored and wholly across the screen, the row
  // is eight fixed bit tests.
  if (is1Bit && width == 8 && !flip && firstColumn == 0 && lastColumn == 7) {
    for (int j = firstRow; j <= lastRow; j++) {
      uint8_t py = (uint8_t)(y + j);
      uint8_t bits = pixels[j], shown = maskBytes ? maskBytes[j] : 0xFF;
      if (shown == 0xFF) {
        for (int i = 0; i < 8; i++)
          TGL_FE_drawPixel((uint8_t)(x + i), py, (bits & (0x80 >> i)) ? color1 : color2);
        continue;
      }
      for (int i = 0; i < 8; i++) {
        uint8_t bit = (uint8_t)(0x80 >> i);
        if (shown & bit) TGL_FE_drawPixel((uint8_t)(x + i), py, (bits & bit) ? color1 : color2);
      }
    }
    return;
  }
  for (int j = firstRow; j <= lastRow; j++) {
    uint8_t py = (uint8_t)(y + j);
    int index = j * width + firstColumn;
    int px = rowStart + step * firstColumn;
    for (int i = firstColumn; i <= lastColumn; i++, index++, px += step) {
      if (is1Bit) {
        // 1-bit rows are not padded: pixel index n is bit 7 - n % 8 of
        // byte n / 8, in the image and in the mask alike.
        int byte = index >> 3, shift = 7 - (index & 7);
        if (maskBytes && !((maskBytes[byte] >> shift) & 1)) continue;
        TGL_FE_drawPixel((uint8_t)px, py, ((pixels[byte] >> shift) & 1) ? color1 : color2);
      } else {
        uint8_t color = pixels[index];
        if (color != transparentColor) TGL_FE_drawPixel((uint8_t)px, py, color);
      }
    }
  }
}

uint8_t _TGL_getNextImagePixel(void) {
  _TGL_DrawnImage *d = &_TGL_drawnImage;
  switch (d->mode) {
    case TGL_IMAGE_MODE_PLAIN:
      return *d->image++;
    case TGL_IMAGE_MODE_COMPRESSED: {
      if (d->rleCount > 0) {
        d->rleCount--;
        return d->rleLastColor;
      }
      uint8_t run = *d->image++;
      d->rleCount = (uint8_t)(run >> 4);
      d->rleLastColor = d->palette[run & 0x0F];
      return d->rleLastColor;
    }
    case TGL_IMAGE_MODE_BINARY: {
      if (d->binaryPosition == 0) {
        d->binaryLine = *d->image++;
        if (d->binaryMask) d->binaryMaskLine = (uint8_t) ~*d->binaryMask++;
        d->binaryPosition = 8;
      }
      d->binaryPosition--;
      uint8_t result;
      if (d->binaryMaskLine & 0x80)
        result = d->transparentColor;
      else
        result = (d->binaryLine & 0x80) ? d->binaryColor1 : d->binaryColor2;
      d->binaryLine = (uint8_t)(d->binaryLine << 1);
      d->binaryMaskLine = (uint8_t)(d->binaryMaskLine << 1);
      return result;
    }
    default:
      return 0;
  }
}

// Per low three bits of the transform: the block step (in units of the
// scale) along an image row (x, y) and from one image row to the next (x, y).
static const int8_t _TGL_imageSteps[8][4] = {
    {1, 0, 0, 1},    // as stored
    {0, 1, -1, 0},   // quarter turn clockwise
    {-1, 0, 0, -1},  // half turn
    {0, -1, 1, 0},   // three quarter turns
    {-1, 0, 0, 1},   // mirrored
    {0, -1, -1, 0},  // mirrored, quarter turn
    {1, 0, 0, -1},   // mirrored, half turn
    {0, 1, 1, 0},    // mirrored, three quarter turns
};

void _TGL_drawImageGeneral(int8_t x, int8_t y, uint8_t transform) {
  _TGL_DrawnImage *d = &_TGL_drawnImage;
  uint8_t invert = transform & TGL_TRANSFORM_INVERT;
  int scale = ((transform >> 3) & 3) + 1;
  int width = d->image[0], height = d->image[1];
  d->image += 2;
  if (d->mode == TGL_IMAGE_MODE_COMPRESSED) d->image += 16;
  const int8_t *steps = _TGL_imageSteps[transform & 7];
  int alongX = steps[0] * scale, alongY = steps[1] * scale;
  int acrossX = steps[2] * scale, acrossY = steps[3] * scale;
  // The first pixel's block: a negative step starts at the far end.
  int rowX = x, rowY = y;
  if (alongX < 0) rowX -= (width - 1) * alongX;
  if (alongY < 0) rowY -= (width - 1) * alongY;
  if (acrossX < 0) rowX -= (height - 1) * acrossX;
  if (acrossY < 0) rowY -= (height - 1) * acrossY;
  for (int j = 0; j < height; j++) {
    int blockX = rowX, blockY = rowY;
    for (int i = 0; i < width; i++) {
      uint8_t color = _TGL_getNextImagePixel();
      if (color != d->transparentColor) {
        if (invert) color = (uint8_t)(255 - color);
        for (int by = 0; by < scale; by++)
          for (int bx = 0; bx < scale; bx++) _TGL_putPixel(blockX + bx, blockY + by, color);
      }
      blockX += alongX;
      blockY += alongY;
    }
    rowX += acrossX;
    rowY += acrossY;
  }
}

void TGL_drawImage(const uint8_t *image, int8_t x, int8_t y, uint8_t transform,
                   uint8_t transparentColor) {
  if (_TGL_pixelOutputOff) return;
  if ((transform & ~TGL_TRANSFORM_FLIP) == 0) {
    _TGL_drawImageFast(image, x, y, transform & TGL_TRANSFORM_FLIP, transparentColor, 0, NULL, 0,
                       0);
    return;
  }
  _TGL_drawnImage.image = image;
  _TGL_drawnImage.mode = TGL_IMAGE_MODE_PLAIN;
  _TGL_drawnImage.transparentColor = transparentColor;
  _TGL_drawImageGeneral(x, y, transform);
}

void TGL_drawImageCompressed(const uint8_t *image, int8_t x, int8_t y, uint8_t transform,
                             uint8_t transparentColor) {
  if (_TGL_pixelOutputOff) return;
  _TGL_drawnImage.image = image;
  _TGL_drawnImage.palette = image + 2;
  _TGL_drawnImage.rleCount = 0;
  _TGL_drawnImage.rleLastColor = 0;
  _TGL_drawnImage.mode = TGL_IMAGE_MODE_COMPRESSED;
  _TGL_drawnImage.transparentColor = transparentColor;
  _TGL_drawImageGeneral(x, y, transform);
}

void TGL_drawImage1Bit(const uint8_t *image, int8_t x, int8_t y, const uint8_t *mask,
                       uint8_t color1, uint8_t color2, uint8_t transform) {
  if (_TGL_pixelOutputOff) return;
  if ((transform & ~TGL_TRANSFORM_FLIP) == 0) {
    _TGL_drawImageFast(image, x, y, transform & TGL_TRANSFORM_FLIP, 0, 1, mask, color1, color2);
    return;
  }
  _TGL_DrawnImage *d = &_TGL_drawnImage;
  d->image = image;
  d->binaryPosition = 0;
  d->binaryLine = 0;
  d->binaryMaskLine = 0;
  d->binaryMask = mask ? mask + 2 : NULL;
  d->mode = TGL_IMAGE_MODE_BINARY;
  d->binaryColor1 = color1;
  d->binaryColor2 = color2;
  // Masked pixels decode to a value neither colour has, so only they are
  // skipped: the smallest of 0, 1, 2 that is neither colour.
  uint8_t skip = 0;
  while (skip == color1 || skip == color2) skip++;
  d->transparentColor = skip;
  _TGL_drawImageGeneral(x, y, transform);
}
