// The example game hello built outside the tree against the installed
// package, once with find_package(TGL) and once with pkg-config, run in a
// real window: it shows the first frame the in-memory front-end computes,
// A counts into the save file, the count is shown again at the next start,
// and a direction key moves the face.
#include <stdint.h>
#include <string.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "tgl.h"
#include "tgl_memory.h"

struct Build {
  const char *name;
  const char *exe;
};

// Names the build in test names and messages.
static void PrintTo(const Build &build, std::ostream *os) {
  *os << build.name;
}

class HelloWindow : public TEST_E2E, public ::testing::WithParamInterface<Build> {};

// The screen after the first frame of hello on a console whose save byte 0
// holds count.
static std::vector<uint8_t> firstFrame(uint8_t count) {
  TGL_FE_MEM_resetConsole();
  TGL_FE_MEM_saveMemory[0] = count;
  TGL_FE_init();
  TGL_FE_MEM_runFrames(1, 0);
  return std::vector<uint8_t>(TGL_FE_MEM_screen,
                              TGL_FE_MEM_screen + TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT);
}

// Left edge of the face: the leftmost column holding its yellow.
static int faceLeft(const std::vector<uint8_t> &screen) {
  for (int x = 0; x < TGL_SCREEN_WIDTH; x++)
    for (int y = 0; y < TGL_SCREEN_HEIGHT; y++)
      if (screen[y * TGL_SCREEN_WIDTH + x] == 252) return x;
  return -1;
}

TEST_P(HelloWindow, ShowsItsFirstFrameCountsAAndMoves) {
  const std::string exe = GetParam().exe;
  ASSERT_TRUE(TEST_fileExists(exe)) << exe;

  const std::vector<uint8_t> first = firstFrame(0);
  ASSERT_TRUE(launch(exe, {}));
  EXPECT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  std::vector<uint8_t> shown;
  EXPECT_TRUE(TEST_waitScreen(
      program.window, [&](const std::vector<uint8_t> &s) { return s == first; }, &shown))
      << "the window never showed the in-memory front-end's first frame";

  // A: the count 1 on the screen and in the save file.
  const std::vector<uint8_t> counted = firstFrame(1);
  ASSERT_TRUE(TEST_keyDown("j"));
  EXPECT_TRUE(
      TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) { return s == counted; }));
  ASSERT_TRUE(TEST_keyUp("j"));
  bool exists = false;
  EXPECT_TRUE(TEST_waitUntil([&] {
    return TEST_readFile(path("ramplet.sav"), &exists) == std::string("\x01") + std::string(31, 0);
  })) << "the save file holds the count";

  // Right held: the face walks right.
  ASSERT_TRUE(TEST_keyDown("d"));
  EXPECT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
    return faceLeft(s) > faceLeft(counted) + 4;
  }));
  ASSERT_TRUE(TEST_keyUp("d"));
  quit();

  // The next start shows the saved count in its first frame.
  reset();
  ASSERT_TRUE(launch(exe, {}));
  EXPECT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  EXPECT_TRUE(
      TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) { return s == counted; }));
  quit();
}

INSTANTIATE_TEST_SUITE_P(Installed, HelloWindow,
                         ::testing::Values(Build{"cmake", HELLO_CMAKE_EXE},
                                           Build{"pkgconfig", HELLO_PKGCONFIG_EXE}),
                         [](const ::testing::TestParamInfo<Build> &info) {
                           return std::string(info.param.name);
                         });
