// The font, text drawing and decimal formatting.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "tgl_internal.h"
#include "tgl_memory.h"

namespace {

class Text : public ::testing::Test {
 protected:
  void SetUp() override { TEST_resetLibrary(); }
};

// The font as published, one line of 16 hexadecimal bytes per 8 codes.
const char *const fontRows[12] = {
    "00 00 22 20 55 00 EA 57 36 36 49 92 52 B6 22 00",
    "24 42 42 24 25 05 20 27 00 22 00 07 00 20 24 12",
    "57 75 46 E4 67 71 27 34 55 47 17 76 17 77 47 22",
    "77 75 77 74 20 20 02 22 40 42 70 70 20 24 96 44",
    "DE 61 57 57 73 75 16 61 53 35 37 71 17 13 16 65",
    "75 55 27 72 44 75 35 55 11 71 FB 99 B9 9D 96 69",
    "57 17 96 ED 57 53 36 34 27 22 55 75 55 25 99 BF",
    "25 52 75 22 27 71 26 62 21 42 46 64 52 00 00 70",
    "42 00 60 75 31 35 60 61 64 65 D6 63 26 27 76 34",
    "31 55 02 22 04 64 51 53 22 42 F0 9D 30 55 70 75",
    "70 17 70 47 60 22 60 32 72 62 50 75 50 25 90 FB",
    "90 96 A0 36 30 62 36 62 22 22 63 32 A0 05 00 00",
};

std::vector<uint8_t> publishedFont() {
  std::vector<uint8_t> bytes;
  for (const char *row : fontRows) {
    unsigned v[16];
    EXPECT_EQ(sscanf(row, "%x %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x", &v[0], &v[1], &v[2],
                     &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12],
                     &v[13], &v[14], &v[15]),
              16);
    for (unsigned b : v) bytes.push_back((uint8_t)b);
  }
  return bytes;
}

TEST_F(Text, FontTableIsThePublishedOne) {
  std::vector<uint8_t> published = publishedFont();
  ASSERT_EQ(published.size(), sizeof _TGL_font);
  for (size_t i = 0; i < published.size(); i++)
    EXPECT_EQ(_TGL_font[i], published[i]) << "code " << 32 + i / 2 << " byte " << i % 2;
}

TEST_F(Text, GetFontCharacterLooksUpOnly32To125) {
  std::vector<uint8_t> published = publishedFont();
  for (int code = 0; code < 256; code++) {
    uint8_t glyph[2] = {0xAA, 0xAA};
    TGL_getFontCharacter((uint8_t)code, glyph);
    bool inRange = code >= 32 && code <= 125;
    EXPECT_EQ(glyph[0], inRange ? published[2 * (code - 32)] : 0) << "code " << code;
    EXPECT_EQ(glyph[1], inRange ? published[2 * (code - 32) + 1] : 0) << "code " << code;
  }
  uint8_t glyph[2];
  TGL_getFontCharacter(65, glyph);
  EXPECT_EQ(glyph[0], 0x57);
  EXPECT_EQ(glyph[1], 0x57);
  TGL_getFontCharacter(126, glyph);  // the tilde has bytes in the table but is not looked up
  EXPECT_EQ(glyph[0], 0);
  EXPECT_EQ(glyph[1], 0);
}

// Glyph pictures, row 0 first, '#' set.
const char *const glyphA[4] = {"###.", "#.#.", "###.", "#.#."};
const char *const glyphB[4] = {"##..", "###.", "#.#.", "###."};
const char *const glyphC[4] = {".##.", "#...", "#...", ".##."};
const char *const glyphZero[4] = {"###.", "#.#.", "#.#.", "###."};

// Puts a glyph picture at (x, y) with the given scale into screen, clipped.
void putGlyph(uint8_t *screen, const char *const glyph[4], int x, int y, int size, uint8_t color) {
  for (int row = 0; row < 4; row++)
    for (int col = 0; col < 4; col++)
      if (glyph[row][col] == '#')
        for (int j = 0; j < size; j++)
          for (int i = 0; i < size; i++) {
            int px = x + col * size + i, py = y + row * size + j;
            if (px >= 0 && px < 64 && py >= 0 && py < 64) screen[py * 64 + px] = color;
          }
}

struct Placed {
  const char *const *glyph;
  int x, y;
};

TEST_F(Text, DrawTextLayout) {
  struct {
    const char *text;
    int8_t x, y;
    uint8_t size;
    int8_t result;
    std::vector<Placed> glyphs;
  } cases[] = {
      {"AB", 0, 0, 1, 12, {{glyphA, 0, 0}, {glyphB, 6, 0}}},
      {"A", 10, 10, 2, 22, {{glyphA, 10, 10}}},
      {"AB", 5, 5, 0, 5, {}},
      {"AB\nC", 12, 14, 1, 18, {{glyphA, 12, 14}, {glyphB, 18, 14}, {glyphC, 12, 19}}},
      {"AB", 60, 0, 1, 72, {{glyphA, 60, 0}}},
      {"0", -2, -1, 1, 4, {{glyphZero, -2, -1}}},
      {"A\nA", 1, 2, 3, 19, {{glyphA, 1, 2}, {glyphA, 1, 17}}},  // newline: 5 x size down
      {"\x01"
       "A\x7e\x7f\xc3"
       "B",
       0,
       0,
       1,
       36,
       {{glyphA, 6, 0}, {glyphB, 30, 0}}},  // codes outside 32..125: blank cells
      {"", 7, 7, 1, 7, {}},
      {"\n", 7, 7, 1, 7, {}},
      {"C", 63, 63, 1, 69, {}},  // the C's only pixel at its top-left is blank
      {"0", 62, 62, 1, 68, {{glyphZero, 62, 62}}},
      {"A", 16, 0, 16, 112, {{glyphA, 16, 0}}},
  };
  static uint8_t expected[64 * 64];
  for (const auto &c : cases) {
    TEST_resetLibrary();
    EXPECT_EQ(TGL_drawText(c.text, c.x, c.y, 9, c.size), c.result) << '"' << c.text << '"';
    memset(expected, 0, sizeof expected);
    for (const Placed &p : c.glyphs) putGlyph(expected, p.glyph, p.x, p.y, c.size, 9);
    EXPECT_TRUE(memcmp(TGL_FE_MEM_screen, expected, sizeof expected) == 0)
        << '"' << c.text << "\" at " << (int)c.x << "," << (int)c.y << " size " << (int)c.size
        << "\n"
        << TEST_screenToHex(TGL_FE_MEM_screen);
    EXPECT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
  }
}

TEST_F(Text, TextLeavesBackgroundAlone) {
  memset(TGL_FE_MEM_screen, 0x33, sizeof TGL_FE_MEM_screen);
  TGL_drawText("A", 0, 0, 200, 1);
  EXPECT_EQ(TGL_FE_MEM_screen[1 * 64 + 1], 0x33);  // the hole of the A
  EXPECT_EQ(TGL_FE_MEM_screen[0 * 64 + 3], 0x33);  // its empty fourth column
  EXPECT_EQ(TGL_FE_MEM_screen[0 * 64 + 4], 0x33);  // the gap between cells
  EXPECT_EQ(TGL_FE_MEM_screen[0], 200);
}

// A pen position past 127 goes on off the screen: the text never comes back
// on the left, while the returned x is the position in 8 bits.
TEST_F(Text, PositionsPast127DoNotWrapBack) {
  static uint8_t eleven[64 * 64];
  TGL_drawText("AAAAAAAAAAA", 0, 0, 5, 1);  // cells at 0, 6, ..., 60
  memcpy(eleven, TGL_FE_MEM_screen, sizeof eleven);
  TEST_resetLibrary();
  std::string forty(40, 'A');
  EXPECT_EQ(TGL_drawText(forty.c_str(), 0, 0, 5, 1), (int8_t)240);
  EXPECT_EQ(memcmp(TGL_FE_MEM_screen, eleven, sizeof eleven), 0);

  TEST_resetLibrary();
  EXPECT_EQ(TGL_drawText("AAAAAAAAAAAAAAAAAAAAAA", 100, 10, 5, 1), (int8_t)(100 + 22 * 6));
  EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, 0u);

  // A leading space, or a leading newline, moves the glyph beyond the screen
  // for every size from 11 (13) on; in 8 bits it would land on it again.
  for (int size = 11; size < 256; size++) {
    TEST_resetLibrary();
    TGL_drawText(" A", 0, 0, 5, (uint8_t)size);
    ASSERT_EQ(TGL_FE_MEM_calls.drawPixel, 0u) << "size " << size;
    if (size >= 13) {
      TGL_drawText("\nA", 0, 0, 5, (uint8_t)size);
      ASSERT_EQ(TGL_FE_MEM_calls.drawPixel, 0u) << "size " << size;
    }
  }
}

// Blank cells and newlines cost nothing to draw, so a string of millions of
// them is cheap; it takes the pen as far as an int goes. A glyph after
// them must still stay off the screen, and the returned x is still the pen
// position in 8 bits.
TEST_F(Text, NoStringIsLongEnoughToComeBack) {
  struct {
    size_t count;
    char filler;
    int8_t y;
  } cases[] = {
      {2807168, ' ', 0},     // 1530 per cell: an int pen would wrap to -256
      {3368601, '\n', 100},  // 1275 per line: an int pen would wrap to -921
  };
  for (const auto &c : cases) {
    TEST_resetLibrary();
    std::string text(c.count, c.filler);
    text += "A";
    uint32_t cells = c.filler == ' ' ? (uint32_t)c.count + 1 : 1;
    EXPECT_EQ(TGL_drawText(text.c_str(), 0, c.y, 5, 255), (int8_t)(uint8_t)(cells * 1530u))
        << "filler " << (int)c.filler;
    EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, 0u) << "filler " << (int)c.filler;
  }
}

TEST_F(Text, EverySizeStaysOnScreen) {
  const int8_t positions[][2] = {{-128, -128}, {0, 0}, {60, 61}, {127, 127}, {-1, 5}};
  for (const auto &p : positions)
    for (int size = 0; size < 256; size++) {
      TEST_resetLibrary();
      int8_t result = TGL_drawText("A0", p[0], p[1], 1, (uint8_t)size);
      ASSERT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u) << "size " << size;
      ASSERT_EQ(result, (int8_t)(p[0] + 12 * size)) << "size " << size;
      // The A's top-left block is the only one that can cover (0, 0) from
      // (0, 0); its size shows how far the blocks reach.
      if (p[0] == 0 && size > 0) {
        int reach = size < 64 ? size : 64;
        ASSERT_EQ(TGL_FE_MEM_screen[(reach - 1) * 64 + reach - 1], 1) << "size " << size;
      }
    }
}

TEST_F(Text, IntToStr) {
  struct {
    int32_t number;
    const char *text;
    int digitsAt;
  } cases[] = {
      {0, "0", 0},
      {7, "7", 0},
      {-305, "-305", 1},
      {-1, "-1", 1},
      {10, "10", 0},
      {1000000, "1000000", 0},
      {INT32_MAX, "2147483647", 0},
      {INT32_MIN, "-2147483648", 1},
      {-10, "-10", 1},
  };
  for (const auto &c : cases) {
    char buffer[32];
    memset(buffer, 0x7F, sizeof buffer);
    char *digits = TGL_intToStr(c.number, buffer);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(digits, buffer + c.digitsAt) << c.text;
    size_t used = strlen(buffer) + 1;
    for (size_t i = used; i < sizeof buffer; i++) EXPECT_EQ(buffer[i], 0x7F) << c.text;
  }
}

TEST_F(Text, FloatToStr) {
  struct {
    float number;
    uint8_t decimals;
    const char *text;
  } cases[] = {
      {3.75f, 2, "3.75"},
      {2.03125f, 2, "2.03"},
      {3.05f, 2, "3.04"},  // stored as 3.0499999
      {2.0f, 3, "2.000"},
      {-1.5f, 1, "-1.5"},
      {-0.25f, 2, "-0.25"},
      {12.7f, 0, "12"},
      {2.3f, 1, "2.2"},  // stored as 2.2999999
      {0.5f, 1, "0.5"},
      {-0.5f, 1, "-0.5"},
      {7.0f, 9, "7.000000000"},
      {-12.7f, 0, "-12"},
      {-0.5f, 0, "-0"},
      {-0.0f, 1, "0.0"},
      {0.0f, 0, "0"},
      {0.0625f, 4, "0.0625"},
      {0.0625f, 3, "0.062"},
      {1.001f, 2, "1.00"},
      {0.5f, 10, "0.5000000000"},
      {0.5f, 11, "0.5000000000"},  // more than 10 decimals count as 10
      {0.5f, 255, "0.5000000000"},
      {0.1f, 9, "0.100000000"},    // the single-precision product
      {0.1f, 10, "0.1000000014"},  // the stored value's first 10 decimals
      {-0.75f, 10, "-0.7500000000"},
      {16777217.0f, 1, "16777216.0"},  // digits beyond single precision
      {2147483520.0f, 1, "2147483520.0"},
      {-2147483648.0f, 3, "-2147483648.000"},
      // Beyond the signed 32-bit range the whole part saturates.
      {2147483648.0f, 2, "2147483647.00"},
      {-1e20f, 2, "-2147483648.00"},
      {FLT_MAX, 10, "2147483647.0000000000"},
      {-FLT_MAX, 10, "-2147483648.0000000000"},
      {NAN, 3, "nan"},
      {INFINITY, 3, "inf"},
      {-INFINITY, 0, "-inf"},
  };
  for (const auto &c : cases) {
    char buffer[32];
    memset(buffer, 0x7F, sizeof buffer);
    EXPECT_EQ(TGL_floatToStr(c.number, buffer, c.decimals), buffer);
    EXPECT_STREQ(buffer, c.text) << c.number << " with " << (int)c.decimals;
  }
}

bool isDigits(const char *from, const char *to) {
  for (const char *p = from; p < to; p++)
    if (*p < '0' || *p > '9') return false;
  return to > from;
}

// Whatever the float and the decimals, at most 23 bytes are written and the
// text has the expected shape: an optional sign, 1 to 10 whole digits, and
// exactly min(decimals, 10) digits after a point.
TEST_F(Text, FloatToStrNeverWritesMoreThan23Bytes) {
  std::vector<float> numbers = {
      NAN,           -NAN,           INFINITY,      -INFINITY,   FLT_MAX,       -FLT_MAX,
      FLT_MIN,       -FLT_MIN,       1e-45f,        -1e-45f,     0.0f,          -0.0f,
      0.99999994f,   -0.99999994f,   1e10f,         -1e10f,      2147483648.0f, -2147483648.0f,
      2147483520.0f, -2147483904.0f, 4294967296.0f, 123456.789f, -9.87654321f};
  uint32_t bits = 12345;
  for (int i = 0; i < 4000; i++) {
    bits = bits * 1103515245u + 12345u;
    float f;
    memcpy(&f, &bits, sizeof f);
    numbers.push_back(f);
  }
  for (float number : numbers)
    for (int decimals = 0; decimals < 256; decimals += (decimals < 12 ? 1 : 61)) {
      char buffer[64];
      memset(buffer, 0x5A, sizeof buffer);
      TGL_floatToStr(number, buffer, (uint8_t)decimals);
      for (size_t i = 23; i < sizeof buffer; i++)
        ASSERT_EQ(buffer[i], 0x5A) << number << " with " << decimals << " touched byte " << i;
      const char *end = (const char *)memchr(buffer, 0, 23);
      ASSERT_NE(end, nullptr) << number << " with " << decimals;
      const char *p = buffer;
      if (*p == '-') p++;
      if (isnan(number) || isinf(number)) {
        ASSERT_STREQ(p, isnan(number) ? "nan" : "inf");
        continue;
      }
      const char *point = decimals ? strchr(p, '.') : end;
      ASSERT_NE(point, nullptr) << buffer;
      ASSERT_TRUE(isDigits(p, point)) << buffer;
      ASSERT_LE(point - p, 10) << buffer;
      if (decimals) {
        int wanted = decimals < 10 ? decimals : 10;
        ASSERT_EQ(end - point - 1, wanted) << buffer;
        ASSERT_TRUE(isDigits(point + 1, end)) << buffer;
      }
      // The whole part is the number truncated toward zero, where it fits.
      if (fabsf(number) < 2147483520.0f) {
        char whole[32];
        snprintf(whole, sizeof whole, "%s%.0f", signbit(number) && number != 0 ? "-" : "",
                 fabs(trunc((double)number)));
        ASSERT_EQ(std::string((const char *)buffer, point), std::string(whole)) << buffer;
      }
    }
}

}  // namespace
