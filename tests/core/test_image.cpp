// Plain, compressed and 1-bit images, every transform, both drawing paths.
#include <string.h>

#include <vector>

#include "test_support.h"
#include "tgl_internal.h"
#include "tgl_memory.h"

namespace {

typedef std::vector<uint8_t> Bytes;

class Image : public ::testing::Test {
 protected:
  void SetUp() override { TEST_resetLibrary(); }
};

// A small deterministic generator for the random images.
uint32_t seed = 1;
uint32_t next(uint32_t range) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 8) % range;
}

Bytes plain(uint8_t w, uint8_t h, const Bytes &pixels) {
  Bytes image = {w, h};
  image.insert(image.end(), pixels.begin(), pixels.end());
  return image;
}

// Packs one bit per pixel, most significant bit first, no row padding.
Bytes oneBit(uint8_t w, uint8_t h, const std::vector<int> &bits) {
  Bytes image = {w, h};
  image.resize(2 + (w * h + 7) / 8, 0);
  for (size_t k = 0; k < bits.size(); k++)
    if (bits[k]) image[2 + k / 8] |= (uint8_t)(0x80 >> (k % 8));
  return image;
}

// The pixels an image stands for, row order; -1 where nothing is drawn.
typedef std::vector<int> Decoded;

Decoded decodePlain(const Bytes &image, uint8_t transparent) {
  Decoded d;
  for (int k = 0; k < image[0] * image[1]; k++)
    d.push_back(image[2 + k] == transparent ? -1 : image[2 + k]);
  return d;
}

Decoded decodeCompressed(const Bytes &image, uint8_t transparent) {
  Decoded d;
  int total = image[0] * image[1];
  for (size_t at = 18; (int)d.size() < total; at++) {
    int color = image[2 + (image[at] & 15)];
    for (int n = 0; n < (image[at] >> 4) + 1 && (int)d.size() < total; n++)
      d.push_back(color == transparent ? -1 : color);
  }
  return d;
}

int bitAt(const Bytes &image, int k) {
  return (image[2 + k / 8] >> (7 - k % 8)) & 1;
}

Decoded decode1Bit(const Bytes &image, const Bytes *mask, uint8_t color1, uint8_t color2) {
  Decoded d;
  for (int k = 0; k < image[0] * image[1]; k++) {
    if (mask && !bitAt(*mask, k))
      d.push_back(-1);
    else
      d.push_back(bitAt(image, k) ? color1 : color2);
  }
  return d;
}

// Draws decoded pixels into screen the way the transform table places them:
// image pixel (i, j) covers the s x s block at the tabled corner. Positions
// are exact; only pixels within 0..63 are kept.
void reference(uint8_t *screen, const Decoded &pixels, int w, int h, int x, int y,
               uint8_t transform) {
  int s = ((transform >> 3) & 3) + 1;
  bool invert = transform & 32;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      int color = pixels[j * w + i];
      if (color < 0) continue;
      if (invert) color = 255 - color;
      int bx = 0, by = 0;
      switch (transform & 7) {
        case 0:
          bx = x + i * s, by = y + j * s;
          break;
        case 1:
          bx = x + (h - 1 - j) * s, by = y + i * s;
          break;
        case 2:
          bx = x + (w - 1 - i) * s, by = y + (h - 1 - j) * s;
          break;
        case 3:
          bx = x + j * s, by = y + (w - 1 - i) * s;
          break;
        case 4:
          bx = x + (w - 1 - i) * s, by = y + j * s;
          break;
        case 5:
          bx = x + (h - 1 - j) * s, by = y + (w - 1 - i) * s;
          break;
        case 6:
          bx = x + i * s, by = y + (h - 1 - j) * s;
          break;
        case 7:
          bx = x + j * s, by = y + i * s;
          break;
      }
      for (int py = by; py < by + s; py++)
        for (int px = bx; px < bx + s; px++)
          if (px >= 0 && px < 64 && py >= 0 && py < 64) screen[py * 64 + px] = (uint8_t)color;
    }
}

void fillBackground(uint8_t *screen) {
  for (int k = 0; k < 64 * 64; k++) screen[k] = (uint8_t)(k * 7 + 3);
}

struct Pixel {
  int x, y, color;
};

TEST_F(Image, TwoPixelsInEachTransform) {
  Bytes image = plain(2, 1, {10, 20});
  struct {
    uint8_t transform;
    std::vector<Pixel> pixels;
  } cases[] = {
      {0, {{0, 0, 10}, {1, 0, 20}}},
      {4, {{0, 0, 20}, {1, 0, 10}}},
      {1, {{0, 0, 10}, {0, 1, 20}}},
      {3, {{0, 0, 20}, {0, 1, 10}}},
      {2, {{0, 0, 20}, {1, 0, 10}}},
      {5, {{0, 0, 20}, {0, 1, 10}}},
      {6, {{0, 0, 10}, {1, 0, 20}}},
      {7, {{0, 0, 10}, {0, 1, 20}}},
      {8,
       {{0, 0, 10},
        {1, 0, 10},
        {0, 1, 10},
        {1, 1, 10},
        {2, 0, 20},
        {3, 0, 20},
        {2, 1, 20},
        {3, 1, 20}}},
      {32, {{0, 0, 245}, {1, 0, 235}}},
      {36, {{0, 0, 235}, {1, 0, 245}}},
      {64, {{0, 0, 10}, {1, 0, 20}}},  // bits 6 and 7 are ignored
      {196, {{0, 0, 20}, {1, 0, 10}}},
  };
  static uint8_t expected[64 * 64];
  for (const auto &c : cases) {
    TEST_resetLibrary();
    TGL_drawImage(image.data(), 0, 0, c.transform, 0);
    memset(expected, 0, sizeof expected);
    for (const Pixel &p : c.pixels) expected[p.y * 64 + p.x] = (uint8_t)p.color;
    EXPECT_EQ(memcmp(TGL_FE_MEM_screen, expected, sizeof expected), 0)
        << "transform " << (int)c.transform << "\n"
        << TEST_screenToHex(TGL_FE_MEM_screen);
  }
}

// The stored colour decides transparency, before inversion, in every transform.
TEST_F(Image, TransparencyTestsTheStoredColour) {
  Bytes image = plain(2, 1, {10, 20});
  Bytes packed = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 0x0E, 0x0F};
  for (int transform = 0; transform < 64; transform++) {
    int s = ((transform >> 3) & 3) + 1;
    uint8_t drawn = transform & 32 ? 235 : 20;
    for (int compressed = 0; compressed < 2; compressed++) {
      TEST_resetLibrary();
      if (compressed)
        TGL_drawImageCompressed(packed.data(), 5, 5, (uint8_t)transform, 10);
      else
        TGL_drawImage(image.data(), 5, 5, (uint8_t)transform, 10);
      int count = 0;
      for (int k = 0; k < 64 * 64; k++) {
        if (TGL_FE_MEM_screen[k] == 0) continue;
        EXPECT_EQ(TGL_FE_MEM_screen[k], drawn) << "transform " << transform;
        count++;
      }
      EXPECT_EQ(count, s * s) << "transform " << transform << " compressed " << compressed;
    }
  }
  // A transparent colour equal to an inverted colour skips nothing.
  TGL_drawImage(image.data(), 0, 0, 32, 245);
  EXPECT_EQ(TGL_FE_MEM_screen[0], 245);
  EXPECT_EQ(TGL_FE_MEM_screen[1], 235);
}

TEST_F(Image, CompressedRuns) {
  Bytes palette = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65};
  struct {
    uint8_t w, h;
    Bytes runs;
    Bytes pixels;
  } cases[] = {
      {4, 1, {0x30}, {50, 50, 50, 50}},
      {3, 2, {0x52}, {52, 52, 52, 52, 52, 52}},
      {3, 2, {0x31, 0x12}, {51, 51, 51, 51, 52, 52}},  // a run goes on into the next row
      {2, 1, {0xFF}, {65, 65}},                        // decoding stops after W x H pixels
      {5, 1, {0x0A, 0x1B, 0x0C, 0x0D}, {60, 61, 61, 62, 63}},
  };
  for (const auto &c : cases) {
    TEST_resetLibrary();
    Bytes image = {c.w, c.h};
    image.insert(image.end(), palette.begin(), palette.end());
    image.insert(image.end(), c.runs.begin(), c.runs.end());
    TGL_drawImageCompressed(image.data(), 0, 0, 0, 0);
    for (int j = 0; j < c.h; j++)
      for (int i = 0; i < c.w; i++)
        EXPECT_EQ(TGL_FE_MEM_screen[j * 64 + i], c.pixels[j * c.w + i]) << i << "," << j;
    EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, (uint32_t)(c.w * c.h));
  }
}

// The 1-bit pixels run most significant bit first across rows, in both the
// fast path (transform 0) and the general path (transform 64).
TEST_F(Image, OneBitBitOrder) {
  struct {
    Bytes bytes;
    int setX, setY;
  } cases[] = {
      {{3, 3, 0x10, 0x00}, 0, 1},  // fourth pixel: bit 4 of the first byte
      {{3, 3, 0x00, 0x80}, 2, 2},  // ninth pixel: bit 7 of the second byte
      {{3, 3, 0x80, 0x00}, 0, 0},
      {{3, 3, 0x01, 0x00}, 1, 2},  // eighth pixel
  };
  for (const auto &c : cases)
    for (uint8_t transform : {0, 64}) {
      TEST_resetLibrary();
      TGL_drawImage1Bit(c.bytes.data(), 0, 0, nullptr, 7, 9, transform);
      for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++)
          EXPECT_EQ(TGL_FE_MEM_screen[y * 64 + x], x == c.setX && y == c.setY ? 7 : 9)
              << x << "," << y << " transform " << (int)transform;
      EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, 9u);
    }
}

TEST_F(Image, OneBitColoursAndMasks) {
  Bytes image = oneBit(4, 2, {1, 0, 1, 1, 0, 0, 1, 0});
  // Mask size bytes are not checked.
  Bytes mask = oneBit(4, 2, {1, 1, 0, 1, 1, 0, 1, 1});
  mask[0] = 0xEE;
  mask[1] = 0x01;
  for (uint8_t transform : {0, 4, 1, 33}) {
    // Colours 0 and 0: every unmasked pixel in colour 0, masked ones untouched.
    TEST_resetLibrary();
    memset(TGL_FE_MEM_screen, 99, sizeof TGL_FE_MEM_screen);
    TGL_drawImage1Bit(image.data(), 0, 0, mask.data(), 0, 0, transform);
    static uint8_t expected[64 * 64];
    memset(expected, 99, sizeof expected);
    reference(expected, decode1Bit(image, &mask, 0, 0), 4, 2, 0, 0, transform);
    EXPECT_EQ(memcmp(TGL_FE_MEM_screen, expected, sizeof expected), 0)
        << "transform " << (int)transform;
    int untouched = 0;
    for (int k = 0; k < 64 * 64; k++) untouched += TGL_FE_MEM_screen[k] == 99;
    EXPECT_EQ(untouched, 64 * 64 - 6);
  }
  // Colours 1 and 0 at scale 2: the shape of scale 1, doubled.
  TEST_resetLibrary();
  TGL_drawImage1Bit(image.data(), 0, 0, nullptr, 1, 0, 0);
  static uint8_t single[64 * 64];
  memcpy(single, TGL_FE_MEM_screen, sizeof single);
  memset(TGL_FE_MEM_screen, 77, sizeof TGL_FE_MEM_screen);
  TGL_drawImage1Bit(image.data(), 0, 0, nullptr, 1, 0, TGL_TRANSFORM_SCALE_2);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++)
      EXPECT_EQ(TGL_FE_MEM_screen[y * 64 + x], single[(y / 2) * 64 + x / 2]) << x << "," << y;
  EXPECT_EQ(TGL_FE_MEM_screen[8], 77);
  EXPECT_EQ(TGL_FE_MEM_screen[4 * 64], 77);
}

// Whatever the two colours, both are drawn on the general path: the value
// that marks masked pixels is one neither colour has.
TEST_F(Image, OneBitDrawsBothColoursWhateverTheirValues) {
  Bytes image = oneBit(2, 1, {1, 0});
  struct {
    uint8_t color1, color2, marker;
  } cases[] = {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {2, 0, 1}, {1, 2, 0},
               {5, 6, 0}, {0, 0, 1}, {1, 1, 0}, {0, 3, 1}, {2, 1, 0}};
  for (const auto &c : cases) {
    TEST_resetLibrary();
    memset(TGL_FE_MEM_screen, 99, sizeof TGL_FE_MEM_screen);
    TGL_drawImage1Bit(image.data(), 0, 0, nullptr, c.color1, c.color2, TGL_TRANSFORM_ROTATE_180);
    EXPECT_EQ(TGL_FE_MEM_screen[0], c.color2);
    EXPECT_EQ(TGL_FE_MEM_screen[1], c.color1);
    EXPECT_EQ(_TGL_drawnImage.transparentColor, c.marker);
  }
}

TEST_F(Image, ZeroSizedImagesDrawNothing) {
  Bytes sizes[] = {{0, 0}, {0, 5}, {5, 0}, {0, 255}, {255, 0}};
  for (const Bytes &size : sizes)
    for (int transform = 0; transform < 256; transform++) {
      Bytes withPalette = size;
      withPalette.resize(18, 1);
      TEST_resetLibrary();
      TGL_drawImage(size.data(), 3, 3, (uint8_t)transform, 0);
      TGL_drawImage1Bit(size.data(), 3, 3, size.data(), 1, 2, (uint8_t)transform);
      TGL_drawImage1Bit(size.data(), 3, 3, nullptr, 1, 2, (uint8_t)transform);
      TGL_drawImageCompressed(withPalette.data(), 3, 3, (uint8_t)transform, 0);
      ASSERT_EQ(TGL_FE_MEM_calls.drawPixel, 0u) << "transform " << transform;
    }
}

TEST_F(Image, UnknownDecoderModeGivesZero) {
  Bytes image = {9, 9, 9};
  _TGL_drawnImage.mode = 3;
  _TGL_drawnImage.image = image.data();
  EXPECT_EQ(_TGL_getNextImagePixel(), 0);
  _TGL_drawnImage.mode = 255;
  EXPECT_EQ(_TGL_getNextImagePixel(), 0);
}

// A random image of one of the three formats with what it decodes to.
struct Sample {
  int format;  // 0 plain, 1 compressed, 2 1-bit
  Bytes image, mask;
  bool masked;
  uint8_t transparent, color1, color2;
  Decoded pixels;
};

Sample randomSample(int format, int w, int h) {
  Sample s;
  s.format = format;
  s.masked = next(2);
  s.transparent = (uint8_t)next(4);  // often equal to a drawn colour
  s.color1 = (uint8_t)next(256);
  s.color2 = (uint8_t)next(3);
  if (format == 0) {
    Bytes pixels;
    for (int k = 0; k < w * h; k++) pixels.push_back((uint8_t)next(6));
    s.image = plain((uint8_t)w, (uint8_t)h, pixels);
    s.pixels = decodePlain(s.image, s.transparent);
  } else if (format == 1) {
    s.image = {(uint8_t)w, (uint8_t)h};
    for (int k = 0; k < 16; k++) s.image.push_back((uint8_t)next(6));
    for (int covered = 0; covered < w * h;) {
      uint8_t run = (uint8_t)next(256);
      s.image.push_back(run);
      covered += (run >> 4) + 1;
    }
    s.pixels = decodeCompressed(s.image, s.transparent);
  } else {
    std::vector<int> bits, maskBits;
    for (int k = 0; k < w * h; k++) bits.push_back(next(2)), maskBits.push_back(next(3) != 0);
    s.image = oneBit((uint8_t)w, (uint8_t)h, bits);
    s.mask = oneBit((uint8_t)w, (uint8_t)h, maskBits);
    s.mask[0] = (uint8_t)next(256);  // a mask's size bytes are not checked
    s.mask[1] = (uint8_t)next(256);
    s.pixels = decode1Bit(s.image, s.masked ? &s.mask : nullptr, s.color1, s.color2);
  }
  return s;
}

void drawSample(const Sample &s, int8_t x, int8_t y, uint8_t transform) {
  if (s.format == 0)
    TGL_drawImage(s.image.data(), x, y, transform, s.transparent);
  else if (s.format == 1)
    TGL_drawImageCompressed(s.image.data(), x, y, transform, s.transparent);
  else
    TGL_drawImage1Bit(s.image.data(), x, y, s.masked ? s.mask.data() : nullptr, s.color1, s.color2,
                      transform);
}

// Positions mostly near the screen's edges and the ends of the 8-bit range.
int8_t randomPosition() {
  static const int near[] = {-128, -100, -40, -20, -5, 0, 30, 58, 62, 70, 100, 120, 127};
  int base = near[next(sizeof near / sizeof near[0])];
  int v = base + (int)next(9) - 4;
  return (int8_t)(v < -128 ? -128 : v > 127 ? 127 : v);
}

// Every transform, every format, random images (a few of them long enough
// for blocks to reach past coordinate 127): the screen is exactly what the
// transform table gives, and nothing outside it reaches the front-end.
TEST_F(Image, EveryTransformMatchesTheTable) {
  seed = 7;
  static uint8_t expected[64 * 64];
  for (int round = 0; round < 40; round++)
    for (int format = 0; format < 3; format++)
      for (int transform = 0; transform < 64; transform++) {
        int w = (int)next(21), h = (int)next(21);
        if (round % 8 == 0) w = 60 + (int)next(196), h = 1 + (int)next(3);
        if (round % 8 == 1) h = 60 + (int)next(196), w = 1 + (int)next(3);
        Sample s = randomSample(format, w, h);
        int8_t x = randomPosition(), y = randomPosition();
        TEST_resetLibrary();
        fillBackground(TGL_FE_MEM_screen);
        fillBackground(expected);
        drawSample(s, x, y, (uint8_t)transform);
        reference(expected, s.pixels, w, h, x, y, (uint8_t)transform);
        ASSERT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
        ASSERT_EQ(memcmp(TGL_FE_MEM_screen, expected, sizeof expected), 0)
            << "format " << format << " " << w << "x" << h << " at " << (int)x << "," << (int)y
            << " transform " << transform << " masked " << s.masked;
      }
}

TEST_F(Image, ClippedAtEveryEdge) {
  Bytes pixels;
  for (int k = 0; k < 64; k++) pixels.push_back((uint8_t)(k + 1));
  Bytes image = plain(8, 8, pixels);
  const int8_t positions[][2] = {{60, 60}, {-3, -2}, {-8, 0},  {0, -8},      {64, 0},
                                 {56, 56}, {-7, 63}, {63, -7}, {-128, -128}, {127, 127}};
  static uint8_t expected[64 * 64];
  for (const auto &p : positions)
    for (uint8_t transform : {0, 4, 1, 2, 9, 26, 39}) {
      TEST_resetLibrary();
      TGL_drawImage(image.data(), p[0], p[1], transform, 0);
      memset(expected, 0, sizeof expected);
      reference(expected, decodePlain(image, 0), 8, 8, p[0], p[1], transform);
      EXPECT_EQ(memcmp(TGL_FE_MEM_screen, expected, sizeof expected), 0)
          << (int)p[0] << "," << (int)p[1] << " transform " << (int)transform;
      EXPECT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
    }
  // At (60, 60) only the top-left 4 x 4 corner shows.
  TEST_resetLibrary();
  TGL_drawImage(image.data(), 60, 60, 0, 0);
  EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, 16u);
  EXPECT_EQ(TGL_FE_MEM_screen[63 * 64 + 63], pixels[3 * 8 + 3]);
}

// For transforms 0 and 4 the fast path and the general path draw exactly
// the same screen, plain and 1-bit, with and without masks.
TEST_F(Image, FastAndGeneralPathsAgree) {
  seed = 99;
  static uint8_t fast[64 * 64];
  for (int round = 0; round < 3000; round++) {
    int format = next(2) ? 2 : 0;
    int w = (int)next(21), h = (int)next(21);
    Sample s = randomSample(format, w, h);
    int8_t x = randomPosition(), y = randomPosition();
    uint8_t flip = next(2) ? TGL_TRANSFORM_FLIP : 0;
    const uint8_t *mask = s.masked ? s.mask.data() : nullptr;

    TEST_resetLibrary();
    fillBackground(TGL_FE_MEM_screen);
    _TGL_drawImageFast(s.image.data(), x, y, flip, s.transparent, format == 2, mask, s.color1,
                       s.color2);
    memcpy(fast, TGL_FE_MEM_screen, sizeof fast);

    TEST_resetLibrary();
    fillBackground(TGL_FE_MEM_screen);
    _TGL_drawnImage.image = s.image.data();
    if (format == 0) {
      _TGL_drawnImage.mode = TGL_IMAGE_MODE_PLAIN;
      _TGL_drawnImage.transparentColor = s.transparent;
    } else {
      _TGL_drawnImage.mode = TGL_IMAGE_MODE_BINARY;
      _TGL_drawnImage.binaryMask = mask ? mask + 2 : nullptr;
      _TGL_drawnImage.binaryColor1 = s.color1;
      _TGL_drawnImage.binaryColor2 = s.color2;
      uint8_t marker = 0;
      while (marker == s.color1 || marker == s.color2) marker++;
      _TGL_drawnImage.transparentColor = marker;
    }
    _TGL_drawImageGeneral(x, y, flip);
    ASSERT_EQ(memcmp(TGL_FE_MEM_screen, fast, sizeof fast), 0)
        << "format " << format << " " << w << "x" << h << " at " << (int)x << "," << (int)y
        << " flip " << (int)flip << " masked " << s.masked;
  }
}

// The game's 8-pixel-wide sprites, at every column across and past both
// edges and at rows past the top and bottom, plain, masked and mirrored:
// the fast path's screen and number of hook calls are the general path's.
TEST_F(Image, EightWideSpritesAgreeAtEveryPosition) {
  const Bytes sprite = {8, 8, 0x81, 0x42, 0x24, 0x18, 0xFF, 0x00, 0xA5, 0x5A};
  const Bytes mask = {8, 8, 0xFF, 0x7E, 0x3C, 0xFF, 0x00, 0xFF, 0x81, 0xFF};
  static uint8_t fast[64 * 64];
  for (int x = -10; x <= 66; x++)
    for (int y : {-9, -7, -1, 0, 20, 57, 60, 63, 64})
      for (uint8_t flip : {0, TGL_TRANSFORM_FLIP})
        for (const uint8_t *m : {(const uint8_t *)nullptr, mask.data()}) {
          TEST_resetLibrary();
          fillBackground(TGL_FE_MEM_screen);
          _TGL_drawImageFast(sprite.data(), (int8_t)x, (int8_t)y, flip, 0, 1, m, 7, 9);
          memcpy(fast, TGL_FE_MEM_screen, sizeof fast);
          uint32_t fastCalls = TGL_FE_MEM_calls.drawPixel;

          TEST_resetLibrary();
          fillBackground(TGL_FE_MEM_screen);
          _TGL_drawnImage.image = sprite.data();
          _TGL_drawnImage.mode = TGL_IMAGE_MODE_BINARY;
          _TGL_drawnImage.binaryMask = m ? m + 2 : nullptr;
          _TGL_drawnImage.binaryPosition = 0;
          _TGL_drawnImage.binaryMaskLine = 0;
          _TGL_drawnImage.binaryColor1 = 7;
          _TGL_drawnImage.binaryColor2 = 9;
          _TGL_drawnImage.transparentColor = 0;
          _TGL_drawImageGeneral((int8_t)x, (int8_t)y, flip);
          ASSERT_EQ(memcmp(TGL_FE_MEM_screen, fast, sizeof fast), 0)
              << "at " << x << "," << y << " flip " << (int)flip << " masked " << (m != nullptr);
          ASSERT_EQ(TGL_FE_MEM_calls.drawPixel, fastCalls);
        }
}

}  // namespace
