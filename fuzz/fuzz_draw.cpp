// Drawing, text, number and image calls with arbitrary arguments.
//
// The input is a list of calls. Every call's pixels must reach the
// front-end inside 0..63; images are built from the input into buffers of
// exactly the size their header asks for, so any read past an image shows
// up as an AddressSanitizer report; number strings go to buffers of exactly
// the documented size. Two properties are checked on top: the colour
// conversions round-trip, and the fast and the general image paths draw
// the same pixels for the untransformed and the mirrored draw.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tgl.h"
#include "tgl_memory.h"

// The library's frame entry needs a client; this fuzzer never runs frames.
void TGL_init(void) {}
uint8_t TGL_loop(void) {
  return 1;
}

namespace {

const size_t MAX_IMAGE_PIXELS = 4096;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

void checkClipping() {
  require(TGL_FE_MEM_calls.drawPixelOutside == 0);
}

// An image header and pixel data that fill exactly the bytes the format
// needs for the given size; data missing from the input reads as 0.
std::vector<uint8_t> takeImage(FuzzedDataProvider &in, uint8_t mode) {
  uint8_t w = in.ConsumeIntegral<uint8_t>();
  uint8_t h = in.ConsumeIntegral<uint8_t>();
  if (w != 0 && (size_t)w * h > MAX_IMAGE_PIXELS) h = (uint8_t)(MAX_IMAGE_PIXELS / w);
  size_t pixels = (size_t)w * h;
  std::vector<uint8_t> image = {w, h};
  if (mode == TGL_IMAGE_MODE_PLAIN) {
    for (size_t i = 0; i < pixels; i++) image.push_back(in.ConsumeIntegral<uint8_t>());
  } else if (mode == TGL_IMAGE_MODE_COMPRESSED) {
    for (int i = 0; i < 16; i++) image.push_back(in.ConsumeIntegral<uint8_t>());
    // The decoder reads a run byte only when the previous run is used up,
    // so it reads exactly the run bytes that start within the image.
    for (size_t covered = 0; covered < pixels;) {
      uint8_t run = in.ConsumeIntegral<uint8_t>();
      image.push_back(run);
      covered += 1 + (run >> 4);
    }
  } else {
    for (size_t i = 0; i < (pixels + 7) / 8; i++) image.push_back(in.ConsumeIntegral<uint8_t>());
  }
  return image;
}

// A mask for a 1-bit image: its own two size bytes (never read) and as
// many bit bytes as the image.
std::vector<uint8_t> takeMask(FuzzedDataProvider &in, const std::vector<uint8_t> &image) {
  std::vector<uint8_t> mask = {in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>()};
  for (size_t i = 2; i < image.size(); i++) mask.push_back(in.ConsumeIntegral<uint8_t>());
  return mask;
}

void fillScreen(uint8_t color) {
  memset(TGL_FE_MEM_screen, color, sizeof TGL_FE_MEM_screen);
}

// Draws an image once through the fast path (transform 0 or 4) and once
// through the general path (the same transform with an ignored high bit),
// on the same background, and requires the same screen.
void drawBothPaths(FuzzedDataProvider &in, uint8_t mode) {
  std::vector<uint8_t> image = takeImage(in, mode);
  std::vector<uint8_t> mask;
  bool withMask = mode == TGL_IMAGE_MODE_BINARY && in.ConsumeBool();
  if (withMask) mask = takeMask(in, image);
  int8_t x = in.ConsumeIntegral<int8_t>();
  int8_t y = in.ConsumeIntegral<int8_t>();
  uint8_t flip = in.ConsumeBool() ? TGL_TRANSFORM_FLIP : 0;
  uint8_t highBits = (uint8_t)(in.ConsumeIntegralInRange<uint8_t>(1, 3) << 6);
  uint8_t color1 = in.ConsumeIntegral<uint8_t>();
  uint8_t color2 = in.ConsumeIntegral<uint8_t>();
  uint8_t background = in.ConsumeIntegral<uint8_t>();
  uint8_t screens[2][TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT];
  for (int pass = 0; pass < 2; pass++) {
    uint8_t transform = pass == 0 ? flip : (uint8_t)(flip | highBits);
    fillScreen(background);
    if (mode == TGL_IMAGE_MODE_PLAIN)
      TGL_drawImage(image.data(), x, y, transform, color1);
    else
      TGL_drawImage1Bit(image.data(), x, y, withMask ? mask.data() : nullptr, color1, color2,
                        transform);
    memcpy(screens[pass], TGL_FE_MEM_screen, sizeof screens[pass]);
  }
  require(memcmp(screens[0], screens[1], sizeof screens[0]) == 0);
}

void drawImageAnyTransform(FuzzedDataProvider &in, uint8_t mode) {
  std::vector<uint8_t> image = takeImage(in, mode);
  std::vector<uint8_t> mask;
  bool withMask = mode == TGL_IMAGE_MODE_BINARY && in.ConsumeBool();
  if (withMask) mask = takeMask(in, image);
  int8_t x = in.ConsumeIntegral<int8_t>();
  int8_t y = in.ConsumeIntegral<int8_t>();
  uint8_t transform = in.ConsumeIntegral<uint8_t>();
  uint8_t color1 = in.ConsumeIntegral<uint8_t>();
  uint8_t color2 = in.ConsumeIntegral<uint8_t>();
  if (mode == TGL_IMAGE_MODE_PLAIN)
    TGL_drawImage(image.data(), x, y, transform, color1);
  else if (mode == TGL_IMAGE_MODE_COMPRESSED)
    TGL_drawImageCompressed(image.data(), x, y, transform, color1);
  else
    TGL_drawImage1Bit(image.data(), x, y, withMask ? mask.data() : nullptr, color1, color2,
                      transform);
}

void drawText(FuzzedDataProvider &in) {
  uint8_t size = in.ConsumeIntegral<uint8_t>();
  // Large sizes cost size * size pixels per font pixel: keep those short.
  std::string text = in.ConsumeRandomLengthString(size > 16 ? 2 : 48);
  int8_t x = in.ConsumeIntegral<int8_t>();
  int8_t y = in.ConsumeIntegral<int8_t>();
  uint8_t color = in.ConsumeIntegral<uint8_t>();
  int8_t end = TGL_drawText(text.c_str(), x, y, color, size);
  if (size == 0) require(end == x);
}

void formatInt(FuzzedDataProvider &in) {
  int32_t number = in.ConsumeIntegral<int32_t>();
  std::vector<char> buffer(12, 'x');
  char *digits = TGL_intToStr(number, buffer.data());
  char expected[16];
  snprintf(expected, sizeof expected, "%ld", (long)number);
  require(strcmp(buffer.data(), expected) == 0);
  require(digits == buffer.data() + (number < 0 ? 1 : 0));
}

void formatFloat(FuzzedDataProvider &in) {
  // Within the signed 32-bit range and up to 9 decimals, where the result
  // is defined; the text must fit the documented 23 bytes.
  float number = in.ConsumeFloatingPointInRange<float>(-2147483520.0f, 2147483520.0f);
  uint8_t decimals = in.ConsumeIntegralInRange<uint8_t>(0, 9);
  std::vector<char> buffer(23, 'x');
  require(TGL_floatToStr(number, buffer.data(), decimals) == buffer.data());
  size_t length = strnlen(buffer.data(), buffer.size());
  require(length < buffer.size());
  const char *text = buffer.data();
  if (*text == '-') text++;
  require(*text >= '0' && *text <= '9');
  const char *point = strchr(text, '.');
  if (decimals == 0)
    require(point == nullptr);
  else
    require(point != nullptr && strlen(point + 1) == decimals);
}

void colorRoundTrip(FuzzedDataProvider &in) {
  uint8_t color = in.ConsumeIntegral<uint8_t>();
  uint8_t r, g, b;
  TGL_colorToRGB(color, &r, &g, &b);
  require(TGL_colorFromRGB(r, g, b) == color);
  uint8_t glyph[2] = {1, 1};
  uint8_t code = in.ConsumeIntegral<uint8_t>();
  TGL_getFontCharacter(code, glyph);
  if (code < 32 || code > 125) require(glyph[0] == 0 && glyph[1] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider in(data, size);
  TGL_FE_MEM_reset();
  for (int call = 0; call < 64 && in.remaining_bytes() > 0; call++) {
    switch (in.ConsumeIntegralInRange<uint8_t>(0, 13)) {
      case 0: {
        int8_t x = in.ConsumeIntegral<int8_t>();
        int8_t y = in.ConsumeIntegral<int8_t>();
        TGL_drawPixel(x, y, in.ConsumeIntegral<uint8_t>());
        break;
      }
      case 1: {
        int8_t x = in.ConsumeIntegral<int8_t>();
        int8_t y = in.ConsumeIntegral<int8_t>();
        int8_t w = in.ConsumeIntegral<int8_t>();
        int8_t h = in.ConsumeIntegral<int8_t>();
        uint8_t color = in.ConsumeIntegral<uint8_t>();
        TGL_drawRect(x, y, w, h, color, in.ConsumeIntegral<uint8_t>());
        break;
      }
      case 2: {
        int8_t x1 = in.ConsumeIntegral<int8_t>();
        int8_t y1 = in.ConsumeIntegral<int8_t>();
        int8_t x2 = in.ConsumeIntegral<int8_t>();
        int8_t y2 = in.ConsumeIntegral<int8_t>();
        TGL_drawLine(x1, y1, x2, y2, in.ConsumeIntegral<uint8_t>());
        break;
      }
      case 3: {
        int8_t x = in.ConsumeIntegral<int8_t>();
        int8_t y = in.ConsumeIntegral<int8_t>();
        uint8_t radius = in.ConsumeIntegral<uint8_t>();
        uint8_t color = in.ConsumeIntegral<uint8_t>();
        TGL_drawCircle(x, y, radius, color, in.ConsumeIntegral<uint8_t>());
        break;
      }
      case 4: {
        uint8_t color = in.ConsumeIntegral<uint8_t>();
        TGL_clearScreen(color);
        for (uint8_t pixel : TGL_FE_MEM_screen) require(pixel == color);
        break;
      }
      case 5:
        drawText(in);
        break;
      case 6:
        formatInt(in);
        break;
      case 7:
        formatFloat(in);
        break;
      case 8:
        colorRoundTrip(in);
        break;
      case 9:
        drawImageAnyTransform(in, TGL_IMAGE_MODE_PLAIN);
        break;
      case 10:
        drawImageAnyTransform(in, TGL_IMAGE_MODE_COMPRESSED);
        break;
      case 11:
        drawImageAnyTransform(in, TGL_IMAGE_MODE_BINARY);
        break;
      case 12:
        drawBothPaths(in, TGL_IMAGE_MODE_PLAIN);
        break;
      default:
        drawBothPaths(in, TGL_IMAGE_MODE_BINARY);
        break;
    }
    checkClipping();
  }
  return 0;
}
