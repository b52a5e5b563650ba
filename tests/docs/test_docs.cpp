// docs/font.png: what docs_font_picture makes now (so it cannot go stale),
// and in it every glyph of the font, pixel for pixel, where the chart's
// layout puts it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "font_chart.h"
#include "test_support.h"
#include "tgl.h"
#include "tgl_files.h"

namespace {

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

bool readPicture(const std::string &path, Picture *picture) {
  return TGL_FILES_readPng(path.c_str(), &picture->width, &picture->height, &picture->rgb);
}

// The colour index at a chart pixel (before the picture's enlargement),
// read at the centre of its square.
uint8_t chartPixel(const Picture &picture, int x, int y) {
  size_t px = (size_t)x * TGL_FONT_CHART_SCALE + TGL_FONT_CHART_SCALE / 2;
  size_t py = (size_t)y * TGL_FONT_CHART_SCALE + TGL_FONT_CHART_SCALE / 2;
  const uint8_t *rgb = &picture.rgb[3 * (py * picture.width + px)];
  return TGL_colorFromRGB(rgb[0], rgb[1], rgb[2]);
}

TEST(DocsFont, CommittedPictureIsWhatTheToolDraws) {
  const std::string dir = std::string(TEST_OUTPUT_DIR) + "/docs";
  mkdir(TEST_OUTPUT_DIR, 0755);
  mkdir(dir.c_str(), 0755);
  const std::string made = dir + "/font.png";
  remove(made.c_str());
  ASSERT_EQ(system((std::string(TEST_FONT_CHART_EXE) + " " + made).c_str()), 0);

  Picture drawn, committed;
  ASSERT_TRUE(readPicture(made, &drawn));
  ASSERT_TRUE(readPicture(std::string(TEST_DOCS_DIR) + "/font.png", &committed));
  EXPECT_EQ(committed.width, drawn.width);
  EXPECT_EQ(committed.height, drawn.height);
  EXPECT_TRUE(committed.rgb == drawn.rgb)
      << "docs/font.png is stale: cmake --build BUILD --target docs_font_picture";
}

TEST(DocsFont, ShowsEveryGlyphInItsCell) {
  Picture chart;
  ASSERT_TRUE(readPicture(std::string(TEST_DOCS_DIR) + "/font.png", &chart));
  ASSERT_EQ(chart.width, (uint32_t)TGL_FONT_CHART_WIDTH * TGL_FONT_CHART_SCALE);
  ASSERT_EQ(chart.height, (uint32_t)TGL_FONT_CHART_HEIGHT * TGL_FONT_CHART_SCALE);
  for (int code = TGL_FONT_CHART_FIRST; code < TGL_FONT_CHART_FIRST + 96; code++) {
    int cell = code - TGL_FONT_CHART_FIRST;
    int left = TGL_FONT_CHART_LEFT + cell % TGL_FONT_CHART_COLUMNS * TGL_FONT_CHART_PITCH;
    int top = TGL_FONT_CHART_TOP + cell / TGL_FONT_CHART_COLUMNS * TGL_FONT_CHART_PITCH;
    uint8_t glyph[2];
    TGL_getFontCharacter((uint8_t)code, glyph);
    int wrong = 0, ink = 0;
    // The whole inside of the cell: ink exactly on the glyph's set bits.
    for (int y = 1; y < TGL_FONT_CHART_PITCH; y++)
      for (int x = 1; x < TGL_FONT_CHART_PITCH; x++) {
        int gx = (x - TGL_FONT_CHART_GLYPH_AT) / TGL_FONT_CHART_GLYPH_SIZE;
        int gy = (y - TGL_FONT_CHART_GLYPH_AT) / TGL_FONT_CHART_GLYPH_SIZE;
        bool inGlyph =
            x >= TGL_FONT_CHART_GLYPH_AT && y >= TGL_FONT_CHART_GLYPH_AT && gx < 4 && gy < 4;
        int bit = gy * 4 + gx;
        bool set = inGlyph && code <= TGL_FONT_CHART_LAST && (glyph[bit / 8] >> (bit % 8)) & 1;
        bool isInk = chartPixel(chart, left + x, top + y) == TGL_FONT_CHART_INK;
        wrong += set != isInk;
        ink += isInk;
      }
    EXPECT_EQ(wrong, 0) << "code " << code;
    if (code != ' ' && code <= TGL_FONT_CHART_LAST) {
      EXPECT_GT(ink, 0) << "code " << code;
    }
  }
}

}  // namespace
