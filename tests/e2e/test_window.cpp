// The window: its size for each scale option, full screen, the picture
// stretched over it, and the Scale2x picture of the upscaling option.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

class Window : public TEST_E2E {
 protected:
  // Pauses the run and takes a screenshot; returns the console screen it
  // holds, read back from its RGB values.
  std::vector<uint8_t> pauseAndScreenshot() {
    std::vector<uint8_t> screen;
    EXPECT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
    EXPECT_TRUE(TEST_waitFramesPass(program.window, 2));
    EXPECT_TRUE(TEST_keyDown("p"));
    EXPECT_TRUE(TEST_expectLines(&program, {"paused"}));
    EXPECT_TRUE(TEST_keyUp("p"));
    EXPECT_TRUE(TEST_keyDown("t"));
    EXPECT_TRUE(TEST_expectLines(&program, {"screenshot taken"}));
    EXPECT_TRUE(TEST_keyUp("t"));
    std::vector<std::string> shots = TEST_listDir(dir, "ramplet_");
    EXPECT_EQ(shots.size(), 1u);
    TEST_Picture ppm;
    if (shots.size() != 1 || !TEST_readPpm(path(shots[0]), &ppm)) {
      ADD_FAILURE() << "no readable screenshot";
      return screen;
    }
    for (size_t i = 0; i < 64 * 64; i++)
      screen.push_back(TEST_indexFromRgb(ppm.rgb[3 * i], ppm.rgb[3 * i + 1], ppm.rgb[3 * i + 2]));
    return screen;
  }
};

// The window is 64 times the repaired scale on each side, and the whole of
// it shows the running picture.
TEST_F(Window, SizeFollowsTheScaleOption) {
  struct Case {
    std::vector<std::string> args;
    int side;
  };
  const Case cases[] = {
      {{}, 256},          {{"-s1"}, 64},         {{"-s3"}, 192}, {{"-s8"}, 512},
      {{"-s"}, 256},      {{"-s9"}, 256},        {{"-sx"}, 256}, {{"-sv4"}, 256},
      {{"--scale"}, 256}, {{"-s2", "-s5"}, 320}, {{"s2"}, 256},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args[0]);
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, c.args));
    int width = 0, height = 0;
    ASSERT_TRUE(TEST_windowSize(program.window, &width, &height));
    EXPECT_EQ(width, c.side);
    EXPECT_EQ(height, c.side);
    // Frames advance in the picture read over the whole window.
    EXPECT_TRUE(TEST_waitFramesPass(program.window, 2));
    quit(false);
    TEST_stop(&program);
    program = TEST_Program();
  }
}

// Scale 0 is desktop full screen (it needs a window manager): the window
// takes the screen's size and the picture keeps square pixels, at the
// largest whole scale that fits (12 for 768 rows), centred.
TEST_F(Window, ScaleZeroIsFullScreen) {
  TEST_startWindowManager();
  int screenWidth, screenHeight;
  TEST_screenSize(&screenWidth, &screenHeight);
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-s0"}));
  // The switch to full screen comes after the window appears.
  int width = 0, height = 0;
  EXPECT_TRUE(TEST_waitUntil([&]() {
    return TEST_windowSize(program.window, &width, &height) && width == screenWidth &&
           height == screenHeight;
  }));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  // The picture is 768 x 768 from x = 128: the client's blue pixel in its
  // top-right corner becomes a 12 x 12 block, black beside it.
  TEST_Picture picture;
  ASSERT_TRUE(TEST_grabWindow(program.window, &picture));
  auto index = [&](int x, int y) {
    const uint8_t *c = &picture.rgb[((size_t)y * (size_t)picture.width + (size_t)x) * 3];
    return TEST_indexFromRgb(c[0], c[1], c[2]);
  };
  for (int y = 0; y < 12; y++)
    for (int x = 884; x < 896; x++)
      ASSERT_EQ(index(x, y), TEST_E2E_EXTENSION_COLOR) << x << "," << y;
  EXPECT_NE(index(883, 0), TEST_E2E_EXTENSION_COLOR);
  EXPECT_NE(index(895, 12), TEST_E2E_EXTENSION_COLOR);
  for (int x = 896; x < 1024; x++) ASSERT_EQ(index(x, 0), 0) << x;
  quit(false);
}

// The published Scale2x rule on a 64 x 64 screen into 128 x 128, with
// colour 0 beyond the edges.
std::vector<uint8_t> TEST_scale2x(const std::vector<uint8_t> &s) {
  std::vector<uint8_t> out(128 * 128);
  auto at = [&](int x, int y) -> uint8_t {
    return (x < 0 || y < 0 || x > 63 || y > 63) ? 0 : s[(size_t)(y * 64 + x)];
  };
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      uint8_t e = at(x, y), b = at(x, y - 1), d = at(x - 1, y), f = at(x + 1, y), h = at(x, y + 1);
      uint8_t *o = &out[(size_t)(2 * y * 128 + 2 * x)];
      o[0] = (d == b && b != f && d != h) ? d : e;
      o[1] = (b == f && b != d && f != h) ? f : e;
      o[128] = (d == h && d != b && h != f) ? d : e;
      o[129] = (h == f && d != h && b != f) ? f : e;
    }
  return out;
}

// With -u the window shows the Scale2x picture of the screen that the
// screenshot holds: compared pixel for pixel at scale 2 (1:1) and scale 4
// (each upscaled pixel a 2 x 2 block).
TEST_F(Window, UpscalingShowsTheScale2xPicture) {
  for (const char *scale : {"-s2", "-s4"}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-u", scale}));
    std::vector<uint8_t> screen = pauseAndScreenshot();
    ASSERT_EQ(screen.size(), 64u * 64u);
    std::vector<uint8_t> expected = TEST_scale2x(screen);
    // The test means something only if Scale2x differs from plain doubling.
    size_t smoothed = 0;
    for (int y = 0; y < 128; y++)
      for (int x = 0; x < 128; x++)
        smoothed += expected[(size_t)(y * 128 + x)] != screen[(size_t)(y / 2 * 64 + x / 2)];
    EXPECT_GT(smoothed, 10u);

    std::vector<uint8_t> shown;
    bool same = TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &) {
      TEST_Picture picture;
      if (!TEST_grabWindow(program.window, &picture)) return false;
      // The rows above the paused mark.
      shown.assign(128 * 128, 0);
      for (int y = 0; y < 2 * TEST_UNCOVERED_ROWS; y++)
        for (int x = 0; x < 128; x++) {
          int px = (2 * x + 1) * picture.width / 256, py = (2 * y + 1) * picture.height / 256;
          const uint8_t *c = &picture.rgb[((size_t)py * (size_t)picture.width + (size_t)px) * 3];
          shown[(size_t)(y * 128 + x)] = TEST_indexFromRgb(c[0], c[1], c[2]);
        }
      return std::equal(shown.begin(), shown.begin() + 2 * TEST_UNCOVERED_ROWS * 128,
                        expected.begin());
    });
    size_t differ = 0;
    for (size_t i = 0; i < 2 * TEST_UNCOVERED_ROWS * 128u && i < expected.size(); i++)
      differ += shown[i] != expected[i];
    EXPECT_TRUE(same) << differ << " of 16384 upscaled pixels differ";
    quit(false);
    TEST_stop(&program);
    program = TEST_Program();
    for (const std::string &shot : TEST_listDir(dir, "ramplet_")) remove(path(shot).c_str());
  }
}

// With -u and scale 1 the 128 x 128 picture is shrunk into a 64 x 64 window.
TEST_F(Window, UpscalingAtScaleOneKeepsTheSmallWindow) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-u", "-s1"}));
  int width = 0, height = 0;
  ASSERT_TRUE(TEST_windowSize(program.window, &width, &height));
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  quit(false);
}

// Without upscaling, the window shows exactly the screen the screenshot
// holds, each console pixel a block of the scale's size; with the default
// renderer and with SDL2's software renderer.
TEST_F(Window, WindowShowsTheScreenshotPicture) {
  for (const char *renderer : {"", "software"}) {
    SCOPED_TRACE(renderer);
    std::vector<std::string> env;
    if (*renderer) env.push_back(std::string("SDL_RENDER_DRIVER=") + renderer);
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-s3"}, env));
    std::vector<uint8_t> screen = pauseAndScreenshot();
    ASSERT_EQ(screen.size(), 64u * 64u);
    std::vector<uint8_t> shown;
    // Above the paused mark.
    EXPECT_TRUE(TEST_waitScreen(
        program.window,
        [&](const std::vector<uint8_t> &s) { return TEST_topRows(s) == TEST_topRows(screen); },
        &shown));
    // Every pixel of each 3 x 3 block has the block's colour.
    TEST_Picture picture;
    ASSERT_TRUE(TEST_grabWindow(program.window, &picture));
    size_t differ = 0;
    for (int y = 0; y < 3 * TEST_UNCOVERED_ROWS; y++)
      for (int x = 0; x < 192; x++) {
        const uint8_t *c = &picture.rgb[((size_t)y * 192 + (size_t)x) * 3];
        differ += TEST_indexFromRgb(c[0], c[1], c[2]) != screen[(size_t)(y / 3 * 64 + x / 3)];
      }
    EXPECT_EQ(differ, 0u);
    quit(false);
    TEST_stop(&program);
    program = TEST_Program();
    for (const std::string &shot : TEST_listDir(dir, "ramplet_")) remove(path(shot).c_str());
  }
}

}  // namespace
