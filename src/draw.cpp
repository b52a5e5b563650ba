// Colour conversions and the geometric drawing calls: pixels, rectangles,
// lines and circles. Everything goes through _TGL_putPixel, so no pixel
// outside 0..63 ever reaches the front-end.
//
// Coordinates are computed in int. For the shapes the console is meant for,
// that gives exactly the 8-bit results (no intermediate value leaves
// -128..127 in a way that would wrap onto the screen). Shapes whose 8-bit
// arithmetic would overflow (a size of -128, lines 128 or more pixels long,
// radii of 128 or more, circles reaching past -128..126) are drawn as if the
// arithmetic were exact: only the pixels truly on the screen appear, never
// wrapped copies on the far side.
#include "tgl_internal.h"

uint8_t _TGL_pixelOutputOff;

void TGL_FE_setPixelOutput(uint8_t on) {
  _TGL_pixelOutputOff = on ? 0 : 1;
}

uint8_t TGL_colorFromRGB(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint8_t)((red & 0xE0) | ((green >> 5) << 2) | (blue >> 6));
}

void TGL_colorToRGB(uint8_t colorIndex, uint8_t *red, uint8_t *green, uint8_t *blue) {
  uint8_t r = (uint8_t)(colorIndex >> 5);
  uint8_t g = (uint8_t)((colorIndex >> 2) & 7);
  uint8_t b = (uint8_t)(colorIndex & 3);
  // The top level of each channel is full intensity, not a multiple of the step.
  *red = r == 7 ? 255 : (uint8_t)(r * 36);
  *green = g == 7 ? 255 : (uint8_t)(g * 36);
  *blue = b == 3 ? 255 : (uint8_t)(b * 72);
}

void TGL_drawPixel(int8_t x, int8_t y, uint8_t color) {
  if (_TGL_pixelOutputOff) return;
  if ((((uint8_t)x | (uint8_t)y) & 0xC0) == 0) TGL_FE_drawPixel((uint8_t)x, (uint8_t)y, color);
}

// The origin moves in 8 bits, as every position does. A size of -128 has no
// positive 8-bit counterpart and stays -128; TGL_drawRect handles it itself.
void _TGL_preprocessPosSize(int8_t *x, int8_t *y, int8_t *w, int8_t *h) {
  if (*w < 0) {
    *x = (int8_t)(*x + *w);
    *w = (int8_t)(-*w);
  }
  if (*h < 0) {
    *y = (int8_t)(*y + *h);
    *h = (int8_t)(-*h);
  }
}

// Clipped once to the screen, then every pixel left to right, row by row:
// the same hook calls, in the same order, as a clip test per pixel, and a
// plain loop that an inlined hook turns into whole-row stores.
static void _TGL_fillArea(int x, int y, int width, int height, uint8_t color) {
  int left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
  int right = x + width > TGL_SCREEN_WIDTH ? TGL_SCREEN_WIDTH : x + width;
  int bottom = y + height > TGL_SCREEN_HEIGHT ? TGL_SCREEN_HEIGHT : y + height;
  for (int py = top; py < bottom; py++)
    for (int px = left; px < right; px++) TGL_FE_drawPixel((uint8_t)px, (uint8_t)py, color);
}

void TGL_drawRect(int8_t x, int8_t y, int8_t width, int8_t height, uint8_t color, uint8_t filled) {
  if (_TGL_pixelOutputOff || width == 0 || height == 0) return;
  int8_t nx = x, ny = y, nw = width, nh = height;
  _TGL_preprocessPosSize(&nx, &ny, &nw, &nh);
  int left = nx, top = ny, w = nw, h = nh;
  // Size -128: the 128 columns (rows) before x (y), exactly.
  if (width == -128) {
    left = x - 128;
    w = 128;
  }
  if (height == -128) {
    top = y - 128;
    h = 128;
  }
  if (filled) {
    _TGL_fillArea(left, top, w, h, color);
    return;
  }
  _TGL_fillArea(left, top, 1, h, color);
  _TGL_fillArea(left + w - 1, top, 1, h, color);
  _TGL_fillArea(left, top, w, 1, color);
  _TGL_fillArea(left, top + h - 1, w, 1, color);
}

// Bresenham from the left end point. The accumulator and the count hold
// major + minor and major + 1, which overflow 8 bits for extents of 128 or
// more; ints keep such lines exact.
void TGL_drawLine(int8_t x1, int8_t y1, int8_t x2, int8_t y2, uint8_t color) {
  if (_TGL_pixelOutputOff) return;
  int x = x1, y = y1, endX = x2, endY = y2;
  if (x > endX) {
    x = x2;
    y = y2;
    endX = x1;
    endY = y1;
  }
  int dx = endX - x;
  int dy, stepY;
  if (endY > y) {
    dy = endY - y;
    stepY = 1;
  } else {
    dy = y - endY;
    stepY = -1;
  }
  int xMajor = dx >= dy;
  int major = xMajor ? dx : dy;
  int minor = xMajor ? dy : dx;
  int accumulator = major / 2;
  for (int count = major + 1; count > 0; count--) {
    _TGL_putPixel(x, y, color);
    if (xMajor)
      x++;
    else
      y += stepY;
    accumulator += minor;
    if (accumulator >= major) {
      if (xMajor)
        y += stepY;
      else
        x++;
      accumulator -= major;
    }
  }
}

// One row of a filled circle; a span whose ends cross is empty. Clipped
// once, like a filled rectangle.
static void _TGL_drawSpan(int left, int right, int y, uint8_t color) {
  _TGL_fillArea(left, y, right - left + 1, 1, color);
}

// Bresenham circle. The decision value and the counters are ints: radii of
// 128 or more do not fit the 8-bit counters, and centres near the edge of
// the 8-bit range put points beyond it; both then clip exactly.
void TGL_drawCircle(int8_t x, int8_t y, uint8_t radius, uint8_t color, uint8_t filled) {
  if (_TGL_pixelOutputOff) return;
  int cx = x, cy = y;
  int drawX = 0, drawY = radius;
  int d = 3 - 2 * radius;
  if (filled) {
    _TGL_drawSpan(cx - drawY, cx + drawY, cy, color);
  } else {
    _TGL_putPixel(cx, cy + drawY, color);
    _TGL_putPixel(cx, cy - drawY, color);
    _TGL_putPixel(cx + drawY, cy, color);
    _TGL_putPixel(cx - drawY, cy, color);
  }
  while (drawY >= drawX) {
    if (d >= 0) {
      d += 4 * (drawX - drawY) + 10;
      drawY--;
    } else {
      d += 4 * drawX + 6;
    }
    drawX++;
    if (filled) {
      _TGL_drawSpan(cx - drawX, cx + drawX, cy + drawY, color);
      _TGL_drawSpan(cx - drawX, cx + drawX, cy - drawY, color);
      _TGL_drawSpan(cx - drawY, cx + drawY, cy + drawX, color);
      _TGL_drawSpan(cx - drawY, cx + drawY, cy - drawX, color);
    } else {
      _TGL_putPixel(cx + drawX, cy + drawY, color);
      _TGL_putPixel(cx - drawX, cy + drawY, color);
      _TGL_putPixel(cx + drawX, cy - drawY, color);
      _TGL_putPixel(cx - drawX, cy - drawY, color);
      _TGL_putPixel(cx + drawY, cy + drawX, color);
      _TGL_putPixel(cx - drawY, cy + drawX, color);
      _TGL_putPixel(cx + drawY, cy - drawX, color);
      _TGL_putPixel(cx - drawY, cy - drawX, color);
    }
  }
}
