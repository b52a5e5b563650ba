// The pixel hook, the screenshot's bytes, names and files, and the T key.
#include <string>

#include "gf_test_platform.h"

namespace {

TEST(PixelHook, StoresAtRowMajorIndex) {
  TEST_GF_reset();
  const struct {
    // The four corners and one inner point, each in its own colour, so swapped coordinates would
    // show: (63, 0) is index 63, (0, 63) is 4032, (63, 63) is 4095 and (5, 7) is 7 * 64 + 5 = 453.
    uint8_t x, y, color;
  } cases[] = {{0, 0, 1}, {63, 0, 2}, {0, 63, 3}, {63, 63, 4}, {5, 7, 0xe0}};
  for (const auto &c : cases) {
    TGL_FE_drawPixel(c.x, c.y, c.color);
    EXPECT_EQ(TGL_FE_GF_screen[c.y * 64 + c.x], c.color);
  }
  EXPECT_EQ(TGL_FE_GF_getScreenPointer(), TGL_FE_GF_screen);
  // The library's clear goes through the hook to every byte.
  TGL_clearScreen(0x92);
  for (int i = 0; i < 4096; i++) ASSERT_EQ(TGL_FE_GF_screen[i], 0x92) << i;
}

TEST(ScreenshotBytes, HeaderAndColours) {
  // A colour byte holds three bits of red, three of green and two of blue. 0x25 is 001 001 01 and
  // gives 36, 36, 72; 0x92 is 100 100 10 and gives 144 three times. The highest value of a channel
  // gives 255.
  const struct {
    uint8_t color, r, g, b;
  } cases[] = {{0xff, 255, 255, 255}, {0x92, 144, 144, 144}, {0x00, 0, 0, 0},
               {0xe0, 255, 0, 0},     {0x1c, 0, 255, 0},     {0x03, 0, 0, 255},
               {0x49, 72, 72, 72},    {0x25, 36, 36, 72}};
  for (const auto &c : cases) {
    uint8_t screen[4096];
    memset(screen, c.color, sizeof screen);
    // One byte more than the screenshot needs, preset to 0xaa, so a write past the end changes it.
    std::vector<uint8_t> out(TGL_FE_GF_SCREENSHOT_SIZE + 1, 0xaa);
    TGL_FE_GF_screenshotBytes(screen, out.data());
    EXPECT_EQ(std::string(out.begin(), out.begin() + 13), "P6 64 64 255\n");
    // The header takes 13 bytes, so the red, green and blue of pixel i are at 13 + 3 * i and the
    // two bytes after it.
    for (int i = 0; i < 4096; i++) {
      ASSERT_EQ(out[13 + 3 * i], c.r) << int(c.color) << " pixel " << i;
      ASSERT_EQ(out[14 + 3 * i], c.g) << int(c.color) << " pixel " << i;
      ASSERT_EQ(out[15 + 3 * i], c.b) << int(c.color) << " pixel " << i;
    }
    EXPECT_EQ(out[TGL_FE_GF_SCREENSHOT_SIZE], 0xaa);  // nothing written past the end
  }
}

TEST(ScreenshotBytes, PixelsInRowOrder) {
  uint8_t screen[4096] = {0};
  screen[1] = 0xe0;     // (1, 0) red
  screen[64] = 0x03;    // (0, 1) blue
  screen[4095] = 0x1c;  // (63, 63) green
  uint8_t out[TGL_FE_GF_SCREENSHOT_SIZE];
  TGL_FE_GF_screenshotBytes(screen, out);
  // Each check reads the one channel its pixel sets: red of pixel 1, blue of pixel 64, green of
  // pixel 4095. The last line confirms that the green pixel has no red.
  EXPECT_EQ(out[13 + 3], 255);
  EXPECT_EQ(out[13 + 3 * 64 + 2], 255);
  EXPECT_EQ(out[13 + 3 * 4095 + 1], 255);
  EXPECT_EQ(out[13 + 3 * 4095], 0);
}

using ScreenshotFile = TEST_GF_FileTest;

TEST_F(ScreenshotFile, WritesTheCurrentScreen) {
  TGL_FE_GF_screen[100] = 0x92;
  // Longer than a screenshot, so an old tail left in the file would show in the size below.
  TEST_GF_writeFile("shot.ppm", std::string(20000, 'z'));  // replaced whole
  testing::internal::CaptureStdout();
  EXPECT_EQ(TGL_FE_GF_saveScreenshot("shot.ppm", 1), TGL_FE_GF_FILE_OK);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "screenshot taken\n");
  std::string file = TEST_GF_readFile("shot.ppm");
  // 13 header bytes and 3 * 4096 colour bytes.
  ASSERT_EQ(file.size(), 12301u);
  uint8_t expected[TGL_FE_GF_SCREENSHOT_SIZE];
  TGL_FE_GF_screenshotBytes(TGL_FE_GF_screen, expected);
  EXPECT_EQ(file, std::string((const char *)expected, sizeof expected));
  // Pixel 100 starts 300 bytes after the header. The cast is needed because a signed char would
  // make 144 negative.
  EXPECT_EQ((uint8_t)file[13 + 300], 144);
}

TEST_F(ScreenshotFile, UncreatableFileSaysSoInOneLine) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(TGL_FE_GF_saveScreenshot("no-such-dir/shot.ppm", 0), TGL_FE_GF_FILE_FAILED);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "couldn't write screenshot no-such-dir/shot.ppm\n");
  EXPECT_FALSE(TEST_GF_exists("no-such-dir"));
}

// 4779 is 0x12ab, and 0x10000 wraps to 0000. Suffix 1 adds nothing to the name, higher ones add
// "-2" to "-255".
TEST(Screenshot, NameFromTheGameAndTheLow16BitsOfFrame) {
  const struct {
    const char *game;
    uint32_t frame;
    uint16_t suffix;
    const char *name;
  } cases[] = {{"ramplet", 0, 1, "ramplet_0000.ppm"},
               {"ramplet", 4779, 1, "ramplet_12ab.ppm"},
               {"ramplet", 0xffff, 1, "ramplet_ffff.ppm"},
               {"ramplet", 0x10000, 1, "ramplet_0000.ppm"},
               {"ramplet", 0xdeadbeef, 1, "ramplet_beef.ppm"},
               {"ramplet", 4779, 2, "ramplet_12ab-2.ppm"},
               {"hello", 4779, 1, "hello_12ab.ppm"},
               {"x", 0, 255, "x_0000-255.ppm"},
               {"abcdefghijklmnopqrstuvwx", 0xffff, 255, "abcdefghijklmnopqrstuvwx_ffff-255.ppm"}};
  for (const auto &c : cases) {
    // Filled with 'z' and larger than the name may be, so a missing terminator or a name that is
    // too long is seen here.
    char name[TGL_FE_GF_SCREENSHOT_NAME_SIZE + 8];
    memset(name, 'z', sizeof name);
    TGL_FE_GF_screenshotName(c.game, c.frame, c.suffix, name);
    EXPECT_STREQ(name, c.name) << c.frame;
    EXPECT_LT(strlen(name), (size_t)TGL_FE_GF_SCREENSHOT_NAME_SIZE) << name;
  }
}

using ScreenshotKey = TEST_GF_FileTest;

TEST_F(ScreenshotKey, TWritesTheFileNamedAfterTheFrameOnce) {
  // Only the low 16 bits, 12ab, reach the file name.
  _TGL_frame = 0x10012ab;
  TGL_FE_GF_screen[0] = 0xff;
  // The key stays down over both calls below, and the second must not take another screenshot.
  TEST_GF_keys['t'] = 1;
  testing::internal::CaptureStdout();
  TGL_FE_GF_handleFrontEndKeys();
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "screenshot taken\n");
  std::string bytes = TEST_GF_readFile("ramplet_12ab.ppm");
  ASSERT_EQ(bytes.size(), (size_t)TGL_FE_GF_SCREENSHOT_SIZE);
  // The first 16 bytes are the header and pixel 0, which is white.
  EXPECT_EQ(bytes.substr(0, 16), std::string("P6 64 64 255\n\xff\xff\xff"));
}

}  // namespace
