// Colour conversions and the clipped drawing primitives.
#include <math.h>
#include <string.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"
#include "tgl_internal.h"
#include "tgl_memory.h"

namespace {

typedef std::set<std::pair<int, int>> PixelSet;

// Pixels of the screen that hold a non-zero colour.
PixelSet drawnPixels() {
  PixelSet set;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++)
      if (TGL_FE_MEM_screen[y * 64 + x]) set.insert({x, y});
  return set;
}

// An inclusive rectangle of screen pixels.
struct Area {
  int x0, y0, x1, y1;
};

PixelSet pixelsOf(const std::vector<Area> &areas) {
  PixelSet set;
  for (const Area &a : areas)
    for (int y = a.y0; y <= a.y1; y++)
      for (int x = a.x0; x <= a.x1; x++)
        if (x >= 0 && x < 64 && y >= 0 && y < 64) set.insert({x, y});
  return set;
}

class Draw : public ::testing::Test {
 protected:
  void SetUp() override { TEST_resetLibrary(); }
};

TEST_F(Draw, ColorFromRGBDropsLowBits) {
  struct {
    uint8_t r, g, b, index;
  } cases[] = {
      {255, 255, 255, 255},
      {0, 0, 0, 0},
      {128, 64, 192, 0x8B},
      {31, 31, 63, 0},
      {32, 0, 0, 0x20},
      {0, 32, 0, 0x04},
      {0, 0, 64, 0x01},
      {224, 0, 0, 0xE0},
      {0, 224, 0, 0x1C},
      {0, 0, 192, 0x03},
      {0xDF, 0xBF, 0x7F, 0xC0 | 0x14 | 0x01},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TGL_colorFromRGB(c.r, c.g, c.b), c.index)
        << (int)c.r << "," << (int)c.g << "," << (int)c.b;
}

TEST_F(Draw, ColorToRGBUsesFullTopLevel) {
  struct {
    uint8_t index, r, g, b;
  } cases[] = {
      {0xFF, 255, 255, 255}, {0x49, 72, 72, 72}, {0xE0, 255, 0, 0},     {0x02, 0, 0, 144},
      {0x00, 0, 0, 0},       {0x24, 36, 36, 0},  {0xDB, 216, 216, 255}, {0x01, 0, 0, 72},
      {0x1C, 0, 255, 0},     {0x03, 0, 0, 255},  {0xB6, 180, 180, 144}, {0x6D, 108, 108, 72},
  };
  for (const auto &c : cases) {
    uint8_t r = 1, g = 1, b = 1;
    TGL_colorToRGB(c.index, &r, &g, &b);
    EXPECT_EQ(r, c.r) << "index " << (int)c.index;
    EXPECT_EQ(g, c.g) << "index " << (int)c.index;
    EXPECT_EQ(b, c.b) << "index " << (int)c.index;
  }
  // Every index survives the round trip through its channels.
  for (int i = 0; i < 256; i++) {
    uint8_t r, g, b;
    TGL_colorToRGB((uint8_t)i, &r, &g, &b);
    EXPECT_EQ(TGL_colorFromRGB(r, g, b), i);
  }
}

// TGL_COLOR is a constant expression: usable where the language wants one.
static_assert(TGL_COLOR(7, 7, 3) == 255, "white");
static_assert(TGL_COLOR(0, 0, 0) == 0, "black");

TEST_F(Draw, ColorFromPartsIsTheRGB332Byte) {
  struct {
    int r, g, b;
    uint8_t index;
  } cases[] = {
      {7, 7, 3, 0xFF},
      {0, 0, 0, 0x00},
      {7, 0, 0, 0xE0},
      {0, 7, 0, 0x1C},
      {0, 0, 3, 0x03},
      {1, 1, 1, 0x25},
      {7, 7, 0, 0xFC},
      {4, 2, 2, 0x8A},
      // Each part is masked to its width, so it never spills into another.
      {8, 0, 0, 0x00},
      {0, 8, 0, 0x00},
      {0, 0, 4, 0x00},
      {9, 10, 7, 0x2B},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TGL_COLOR(c.r, c.g, c.b), c.index) << c.r << "," << c.g << "," << c.b;
  // Every part comes back from TGL_colorToRGB as its level, and the byte is
  // what TGL_colorFromRGB makes of the channels' top bits.
  for (int r = 0; r < 8; r++)
    for (int g = 0; g < 8; g++)
      for (int b = 0; b < 4; b++) {
        uint8_t red, green, blue;
        TGL_colorToRGB(TGL_COLOR(r, g, b), &red, &green, &blue);
        EXPECT_EQ(red, r == 7 ? 255 : r * 36);
        EXPECT_EQ(green, g == 7 ? 255 : g * 36);
        EXPECT_EQ(blue, b == 3 ? 255 : b * 72);
        EXPECT_EQ(TGL_COLOR(r, g, b),
                  TGL_colorFromRGB((uint8_t)(r << 5), (uint8_t)(g << 5), (uint8_t)(b << 6)));
      }
}

TEST_F(Draw, PixelIsClippedToTheScreen) {
  struct {
    int8_t x, y;
    int index;  // -1: nothing drawn
  } cases[] = {
      {-1, 5, -1},  {64, 5, -1},  {5, -1, -1},   {5, 64, -1},          {63, 63, 4095},
      {0, 0, 0},    {63, 0, 63},  {0, 63, 4032}, {-128, -128, -1},     {127, 127, -1},
      {-64, 0, -1}, {0, -64, -1}, {127, 0, -1},  {17, 3, 3 * 64 + 17},
  };
  for (const auto &c : cases) {
    TEST_resetLibrary();
    TGL_drawPixel(c.x, c.y, 9);
    uint32_t expectedCalls = c.index < 0 ? 0 : 1;
    EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, expectedCalls) << (int)c.x << "," << (int)c.y;
    if (c.index >= 0) {
      EXPECT_EQ(TGL_FE_MEM_screen[c.index], 9);
    }
  }
}

TEST_F(Draw, PreprocessPosSizeMakesSizesPositive) {
  struct {
    int8_t x, y, w, h, ex, ey, ew, eh;
  } cases[] = {
      {10, 10, -3, 2, 7, 10, 3, 2},      {10, 10, 3, -2, 10, 8, 3, 2}, {0, 0, -5, -6, -5, -6, 5, 6},
      {-100, 0, -100, 1, 56, 0, 100, 1},  // the origin moves in 8 bits
      {5, 5, 0, 0, 5, 5, 0, 0},
  };
  for (const auto &c : cases) {
    int8_t x = c.x, y = c.y, w = c.w, h = c.h;
    _TGL_preprocessPosSize(&x, &y, &w, &h);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
    EXPECT_EQ(w, c.ew);
    EXPECT_EQ(h, c.eh);
  }
}

TEST_F(Draw, RectanglesCoverExactlyTheirPixels) {
  struct {
    int8_t x, y, w, h;
    uint8_t filled;
    std::vector<Area> expected;
  } cases[] = {
      {10, 10, -3, 2, 1, {{7, 10, 9, 11}}},
      {0, 0, 0, 5, 1, {}},
      {0, 0, 5, 0, 0, {}},
      {-2, -2, 5, 5, 0, {{2, 0, 2, 2}, {0, 2, 2, 2}}},
      {0, 0, 64, 64, 1, {{0, 0, 63, 63}}},
      {0, 0, 64, 64, 0, {{0, 0, 63, 0}, {0, 63, 63, 63}, {0, 0, 0, 63}, {63, 0, 63, 63}}},
      {3, 4, 1, 1, 0, {{3, 4, 3, 4}}},
      {3, 4, 4, 3, 0, {{3, 4, 6, 4}, {3, 6, 6, 6}, {3, 4, 3, 6}, {6, 4, 6, 6}}},
      {3, 4, 6, 1, 0, {{3, 4, 8, 4}}},
      {3, 4, -4, -3, 0, {{2, 1, 2, 3}, {0, 1, 2, 1}, {0, 3, 2, 3}}},
      {60, 60, 10, 10, 1, {{60, 60, 63, 63}}},
      {60, 60, 10, 10, 0, {{60, 60, 63, 60}, {60, 60, 60, 63}}},
      {-5, 30, 127, 2, 1, {{0, 30, 63, 31}}},
      {127, 127, 127, 127, 1, {}},
      {-128, -128, 127, 127, 1, {}},
      {64, 0, -1, 3, 1, {{63, 0, 63, 2}}},
      // A negative size moves the origin in 8 bits: -200 is 56.
      {-100, 0, -100, 2, 1, {{56, 0, 63, 1}}},
      // Size -128 covers the 128 columns or rows before the position, exactly.
      {127, 0, -128, 2, 1, {{0, 0, 63, 1}}},
      {-100, 5, -128, 3, 1, {}},
      {0, 5, -128, 3, 1, {}},
      {10, 10, -128, -128, 1, {{0, 0, 9, 9}}},
      {64, 64, -128, -128, 0, {{63, 0, 63, 63}, {0, 63, 63, 63}}},
      {127, 127, -128, -128, 0, {}},
      {5, 127, 3, -128, 1, {{5, 0, 7, 63}}},
  };
  for (const auto &c : cases) {
    TEST_resetLibrary();
    TGL_drawRect(c.x, c.y, c.w, c.h, 7, c.filled);
    EXPECT_EQ(drawnPixels(), pixelsOf(c.expected))
        << "rect " << (int)c.x << "," << (int)c.y << " " << (int)c.w << "x" << (int)c.h
        << (c.filled ? " filled" : " outline");
    EXPECT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
  }
}

// The screen holding, in colour 3, the exact pixels of a rectangle whose
// origin stays within 8 bits.
void exactRect(int x, int y, int w, int h, bool filled, uint8_t *screen) {
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  memset(screen, 0, 64 * 64);
  auto fill = [screen](int x0, int y0, int x1, int y1) {
    for (int py = y0 < 0 ? 0 : y0; py <= y1 && py < 64; py++)
      for (int px = x0 < 0 ? 0 : x0; px <= x1 && px < 64; px++) screen[py * 64 + px] = 3;
  };
  if (filled) {
    fill(x, y, x + w - 1, y + h - 1);
    return;
  }
  fill(x, y, x, y + h - 1);
  fill(x + w - 1, y, x + w - 1, y + h - 1);
  fill(x, y, x + w - 1, y);
  fill(x, y + h - 1, x + w - 1, y + h - 1);
}

TEST_F(Draw, RectangleSweepStaysOnScreen) {
  const int8_t positions[] = {-128, -64, 0, 63, 127};
  const int8_t others[] = {-128, -1, 1, 127};
  static uint8_t expected[64 * 64];
  for (int filled = 0; filled < 2; filled++)
    for (int8_t x : positions)
      for (int8_t y : positions)
        for (int size = -128; size < 128; size++)
          for (int8_t other : others)
            for (int axis = 0; axis < 2; axis++) {
              int8_t w = axis ? (int8_t)size : other, h = axis ? other : (int8_t)size;
              if (w == 0 || h == 0) continue;
              TEST_resetLibrary();
              TGL_drawRect(x, y, w, h, 3, (uint8_t)filled);
              ASSERT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
              // Where the origin stays within 8 bits the pixels are exact.
              if (x + (w < 0 ? w : 0) >= -128 && y + (h < 0 ? h : 0) >= -128) {
                exactRect(x, y, w, h, filled, expected);
                ASSERT_EQ(memcmp(TGL_FE_MEM_screen, expected, sizeof expected), 0)
                    << (int)x << "," << (int)y << " " << (int)w << "x" << (int)h;
              }
            }
}

// A line's pixels from the closed form of the Bresenham walk: after k steps
// along the major axis the minor axis has moved floor((major/2 + k minor) /
// major) times. Only pixels on the screen are kept.
PixelSet referenceLine(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  int dx = x2 - x1, dy = y2 > y1 ? y2 - y1 : y1 - y2, sy = y2 > y1 ? 1 : -1;
  bool xMajor = dx >= dy;
  int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  PixelSet set;
  for (int k = 0; k <= major; k++) {
    int m = major ? (major / 2 + k * minor) / major : 0;
    int x = xMajor ? x1 + k : x1 + m;
    int y = xMajor ? y1 + sy * m : y1 + sy * k;
    if (x >= 0 && x < 64 && y >= 0 && y < 64) set.insert({x, y});
  }
  return set;
}

TEST_F(Draw, LineExamples) {
  struct {
    int8_t x1, y1, x2, y2;
    PixelSet expected;
  } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 6, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
      {5, 5, 5, 5, {{5, 5}}},
      {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
      {3, 4, 3, 1, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
      {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {-2, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {62, 10, 66, 10, {{62, 10}, {63, 10}}},
  };
  for (const auto &c : cases) {
    TEST_resetLibrary();
    TGL_drawLine(c.x1, c.y1, c.x2, c.y2, 5);
    EXPECT_EQ(drawnPixels(), c.expected)
        << (int)c.x1 << "," << (int)c.y1 << " to " << (int)c.x2 << "," << (int)c.y2;
  }
}

// Lines between points of a grid over the whole 8-bit range, long ones (an
// extent of 128 or more) included: exactly the reference pixels, each drawn
// once, the same in both directions, nothing outside the screen.
TEST_F(Draw, LineSweepMatchesReference) {
  std::vector<int> coords;
  for (int v = -128; v < 128; v += 20) coords.push_back(v);
  coords.push_back(127);
  coords.push_back(0);
  coords.push_back(63);
  for (int x1 : coords)
    for (int y1 : coords)
      for (int x2 : coords)
        for (int y2 : coords) {
          TEST_resetLibrary();
          TGL_drawLine((int8_t)x1, (int8_t)y1, (int8_t)x2, (int8_t)y2, 1);
          ASSERT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
          PixelSet expected = referenceLine(x1, y1, x2, y2);
          ASSERT_EQ(TGL_FE_MEM_calls.drawPixel, expected.size())
              << x1 << "," << y1 << " to " << x2 << "," << y2;
          for (const auto &p : expected)
            ASSERT_EQ(TGL_FE_MEM_screen[p.second * 64 + p.first], 1)
                << x1 << "," << y1 << " to " << x2 << "," << y2;
        }
}

TEST_F(Draw, SmallCircleShapes) {
  struct {
    uint8_t radius, filled;
    PixelSet offsets;
  } cases[] = {
      {0, 0, {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
      {0, 1, {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}}},
      {1, 0, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
      {1, 1, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
      {2,
       0,
       {{-1, -2},
        {0, -2},
        {1, -2},
        {-1, 2},
        {0, 2},
        {1, 2},
        {-2, -1},
        {-2, 0},
        {-2, 1},
        {2, -1},
        {2, 0},
        {2, 1}}},
  };
  for (const auto &c : cases) {
    TEST_resetLibrary();
    TGL_drawCircle(20, 20, c.radius, 4, c.filled);
    PixelSet expected;
    for (const auto &o : c.offsets) expected.insert({20 + o.first, 20 + o.second});
    EXPECT_EQ(drawnPixels(), expected) << "radius " << (int)c.radius << " filled " << (int)c.filled;
  }
  // Radius 2 filled: the 5 x 5 square without its corners.
  TEST_resetLibrary();
  TGL_drawCircle(20, 20, 2, 4, 1);
  PixelSet square = pixelsOf({{18, 18, 22, 22}});
  for (auto corner : {std::make_pair(18, 18), {22, 18}, {18, 22}, {22, 22}}) square.erase(corner);
  EXPECT_EQ(drawnPixels(), square);
}

// Radii 4 and 6, where the decision value takes both of its branches more
// than once, so that a wrong increment in either branch or a wrong loop end
// changes the shape. Pictures around the centre, row -radius first, '#'
// drawn.
TEST_F(Draw, CircleShapesOfRadius4And6) {
  struct {
    uint8_t radius, filled;
    std::vector<std::string> picture;
  } cases[] = {
      {4,
       0,
       {"..#####..", ".##...##.", "##.....##", "#.......#", "#.......#", "#.......#", "##.....##",
        ".##...##.", "..#####.."}},
      {4,
       1,
       {"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########",
        ".#######.", "..#####.."}},
      {6,
       0,
       {"....#####....", "...#.....#...", "..#.......#..", ".#.........#.", "#...........#",
        "#...........#", "#...........#", "#...........#", "#...........#", ".#.........#.",
        "..#.......#..", "...#.....#...", "....#####...."}},
      {6,
       1,
       {"....#####....", "...#######...", "..#########..", ".###########.", "#############",
        "#############", "#############", "#############", "#############", ".###########.",
        "..#########..", "...#######...", "....#####...."}},
  };
  for (const auto &c : cases) {
    TEST_resetLibrary();
    TGL_drawCircle(20, 20, c.radius, 4, c.filled);
    PixelSet expected;
    for (int row = 0; row < (int)c.picture.size(); row++)
      for (int col = 0; col < (int)c.picture[row].size(); col++)
        if (c.picture[row][col] == '#') expected.insert({20 - c.radius + col, 20 - c.radius + row});
    EXPECT_EQ(drawnPixels(), expected) << "radius " << (int)c.radius << " filled " << (int)c.filled;
  }
}

// A circle drawn anywhere is the circle drawn at the middle of the screen,
// moved and clipped: no pixel wraps to the far side.
TEST_F(Draw, CirclesTranslateAndClip) {
  const int centres[] = {-40, -31, -5, 0, 1, 31, 62, 63, 64, 70, 94};
  for (int filled = 0; filled < 2; filled++)
    for (int radius = 0; radius <= 31; radius++) {
      TEST_resetLibrary();
      TGL_drawCircle(32, 32, (uint8_t)radius, 1, (uint8_t)filled);
      PixelSet shape;
      for (const auto &p : drawnPixels()) shape.insert({p.first - 32, p.second - 32});
      for (int cx : centres)
        for (int cy : centres) {
          TEST_resetLibrary();
          TGL_drawCircle((int8_t)cx, (int8_t)cy, (uint8_t)radius, 1, (uint8_t)filled);
          PixelSet expected;
          for (const auto &o : shape) {
            int x = cx + o.first, y = cy + o.second;
            if (x >= 0 && x < 64 && y >= 0 && y < 64) expected.insert({x, y});
          }
          ASSERT_EQ(drawnPixels(), expected)
              << "radius " << radius << " at " << cx << "," << cy << " filled " << filled;
        }
    }
}

// Every radius, with centres on and far off the screen (x +- radius well
// beyond -128..126): nothing outside the screen reaches the front-end, the
// outline stays within a pixel of the true circle, a filled circle covers
// its inside and nothing far outside, and the picture is mirror symmetric
// exactly as the true circle is.
TEST_F(Draw, LargeCirclesClipAsExactShapes) {
  const int8_t centres[][2] = {{-128, -128}, {0, 0}, {31, 31}, {127, -50}, {-90, 100}, {63, 63}};
  static uint8_t first[64 * 64];
  for (int filled = 0; filled < 2; filled++)
    for (const auto &c : centres)
      for (int radius = 0; radius < 256; radius++) {
        TEST_resetLibrary();
        TGL_drawCircle(c[0], c[1], (uint8_t)radius, 1, (uint8_t)filled);
        ASSERT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
        for (int y = 0; y < 64; y++)
          for (int x = 0; x < 64; x++) {
            double dist = hypot(x - c[0], y - c[1]);
            bool drawn = TGL_FE_MEM_screen[y * 64 + x] != 0;
            if (filled) {
              if (drawn) {
                ASSERT_LE(dist, radius + (radius ? 1.0 : 1.5)) << x << "," << y << " r " << radius;
              }
              if (dist <= radius - 1.0) {
                ASSERT_TRUE(drawn) << x << "," << y << " r " << radius;
              }
            } else if (drawn && radius > 0) {
              ASSERT_NEAR(dist, radius, 1.0) << x << "," << y << " r " << radius;
            }
          }
        // The mirror image of the screen is the circle around the mirrored centre.
        if (63 - c[0] > 127) continue;
        memcpy(first, TGL_FE_MEM_screen, sizeof first);
        TEST_resetLibrary();
        TGL_drawCircle((int8_t)(63 - c[0]), c[1], (uint8_t)radius, 1, (uint8_t)filled);
        for (int y = 0; y < 64; y++)
          for (int x = 0; x < 64; x++)
            ASSERT_EQ(first[y * 64 + x], TGL_FE_MEM_screen[y * 64 + 63 - x])
                << "radius " << radius << " at " << (int)c[0] << "," << (int)c[1];
      }
}

// Every drawing call, with a transform or size that takes each image and
// text path; each draws at least one pixel with output on.
struct DrawCall {
  const char *name;
  void (*draw)(void);
};

const uint8_t kPlain[2 + 4] = {2, 2, 1, 2, 3, 4};
const uint8_t kCompressed[2 + 16 + 2] = {2, 2, 0, 5, 6, 7, 0, 0, 0,    0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0x31, 0x02};
const uint8_t kBits[2 + 1] = {4, 2, 0xA5};
const uint8_t kMask[2 + 1] = {4, 2, 0xF0};

const DrawCall kDrawCalls[] = {
    {"pixel", [] { TGL_drawPixel(3, 4, 9); }},
    {"filled rectangle", [] { TGL_drawRect(2, 2, 10, 5, 9, 1); }},
    {"rectangle outline", [] { TGL_drawRect(2, 2, -10, 5, 9, 0); }},
    {"screen clear", [] { TGL_clearScreen(9); }},
    {"line", [] { TGL_drawLine(0, 0, 63, 20, 9); }},
    {"filled circle", [] { TGL_drawCircle(30, 30, 9, 9, 1); }},
    {"circle outline", [] { TGL_drawCircle(30, 30, 9, 9, 0); }},
    {"text", [] { TGL_drawText("AB\nC", 1, 1, 9, 1); }},
    {"text, size 3", [] { TGL_drawText("W", 1, 1, 9, 3); }},
    {"plain image", [] { TGL_drawImage(kPlain, 5, 5, 0, 0); }},
    {"plain image, mirrored", [] { TGL_drawImage(kPlain, 5, 5, TGL_TRANSFORM_FLIP, 0); }},
    {"plain image, turned and scaled",
     [] { TGL_drawImage(kPlain, 5, 5, TGL_TRANSFORM_ROTATE_90 | TGL_TRANSFORM_SCALE_2, 0); }},
    {"compressed image", [] { TGL_drawImageCompressed(kCompressed, 5, 5, 0, 0); }},
    {"1-bit image with mask", [] { TGL_drawImage1Bit(kBits, 5, 5, kMask, 9, 10, 0); }},
    {"1-bit image, inverted",
     [] { TGL_drawImage1Bit(kBits, 5, 5, nullptr, 9, 10, TGL_TRANSFORM_INVERT); }},
};

// With pixel output off no drawing call reaches the pixel hook, the screen
// keeps its picture and the random state is untouched; output on again,
// the same call draws.
TEST_F(Draw, PixelOutputOffWritesNoPixel) {
  for (const DrawCall &call : kDrawCalls) {
    SCOPED_TRACE(call.name);
    TEST_resetLibrary();
    memset(TGL_FE_MEM_screen, 77, sizeof TGL_FE_MEM_screen);
    uint8_t random = TEST_RANDOM_STATE;
    TGL_FE_setPixelOutput(0);
    call.draw();
    EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, 0u);
    for (int i = 0; i < 64 * 64; i++) ASSERT_EQ(TGL_FE_MEM_screen[i], 77) << "pixel " << i;
    EXPECT_EQ(TEST_RANDOM_STATE, random);
    TGL_FE_setPixelOutput(1);
    call.draw();
    EXPECT_GT(TGL_FE_MEM_calls.drawPixel, 0u);
  }
}

// The pen of a text moves as it does with output on, wrapping in 8 bits.
TEST_F(Draw, TextReturnsTheSameXWithoutPixelOutput) {
  struct {
    const char *text;
    int8_t x;
    uint8_t size;
  } cases[] = {{"MAP 1", 18, 1},       {"AB\nCDE", 10, 2}, {"", -5, 1},
               {"WATER $100", 100, 3}, {"x", 0, 0},        {"~}\x7f", 60, 1}};
  for (const auto &c : cases) {
    int8_t on = TGL_drawText(c.text, c.x, 7, 1, c.size);
    TGL_FE_setPixelOutput(0);
    EXPECT_EQ(TGL_drawText(c.text, c.x, 7, 1, c.size), on) << c.text;
    TGL_FE_setPixelOutput(1);
  }
}

// Output is on at program start and after the console's reset.
TEST_F(Draw, ResetTurnsPixelOutputOn) {
  TGL_FE_setPixelOutput(0);
  TGL_FE_reset();
  TGL_drawPixel(1, 1, 5);
  EXPECT_EQ(TGL_FE_MEM_screen[64 + 1], 5);
}

}  // namespace
