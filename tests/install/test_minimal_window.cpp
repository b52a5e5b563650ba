// The minimal game (TGL_init and TGL_loop only) built outside the tree
// against the installed libtgl_sdl2, once with find_package(TGL) and once
// with pkg-config, run in a real window: it plays under the default name,
// the window's icon is the library's default, drawn as this process draws
// it, the window shows the first frame the in-memory front-end computes,
// and Right moves the square.
#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "tgl.h"
#include "tgl_memory.h"

namespace {

struct Build {
  const char *name;
  const char *exe;
};

void PrintTo(const Build &build, std::ostream *os) {
  *os << build.name;
}

class MinimalWindow : public TEST_E2E, public ::testing::WithParamInterface<Build> {};

// The left edge of the square: the leftmost column holding its orange.
int squareLeft(const std::vector<uint8_t> &screen) {
  for (int x = 0; x < TGL_SCREEN_WIDTH; x++)
    for (int y = 0; y < TGL_SCREEN_HEIGHT; y++)
      if (screen[y * TGL_SCREEN_WIDTH + x] == TGL_COLOR(7, 4, 0)) return x;
  return -1;
}

TEST_P(MinimalWindow, HasTheDefaultIconShowsItsFramesAndMoves) {
  const std::string exe = GetParam().exe;
  ASSERT_TRUE(TEST_fileExists(exe)) << exe;

  // The default icon and the first frame, from this process's library.
  TGL_FE_MEM_resetConsole();
  const uint8_t side = TGL_clientIcon();
  ASSERT_EQ(side, 32);
  std::vector<uint8_t> expectedIcon;
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++)
      expectedIcon.push_back(TGL_FE_MEM_screen[y * TGL_SCREEN_WIDTH + x]);
  TGL_FE_MEM_resetConsole();
  TGL_FE_init();
  TGL_FE_MEM_runFrames(1, 0);
  const std::vector<uint8_t> first(TGL_FE_MEM_screen,
                                   TGL_FE_MEM_screen + TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT);

  // Without a name of its own, the game plays under the default one: its
  // window's title and its lines.
  game = TGL_CLIENT_NAME_DEFAULT;
  ASSERT_TRUE(launch(exe, {}));
  EXPECT_TRUE(TEST_expectLines(&program, {"starting tgl-game", "run with -h for help"}));
  int width = 0, height = 0;
  std::vector<uint8_t> icon;
  EXPECT_TRUE(TEST_waitUntil([&] {
    return TEST_windowIcon(program.window, &width, &height, &icon);
  })) << "the window has no icon";
  EXPECT_EQ(width, side);
  EXPECT_EQ(height, side);
  EXPECT_TRUE(icon == expectedIcon) << "the window's icon is not the library's default";

  EXPECT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
    return s == first;
  })) << "the window never showed the in-memory front-end's first frame";
  ASSERT_TRUE(TEST_keyDown("d"));
  EXPECT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
    return squareLeft(s) > squareLeft(first) + 4;
  }));
  ASSERT_TRUE(TEST_keyUp("d"));
  quit();
}

INSTANTIATE_TEST_SUITE_P(Installed, MinimalWindow,
                         ::testing::Values(Build{"cmake", MINIMAL_CMAKE_EXE},
                                           Build{"pkgconfig", MINIMAL_PKGCONFIG_EXE}),
                         [](const ::testing::TestParamInfo<Build> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
