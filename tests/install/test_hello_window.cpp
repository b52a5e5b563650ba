// The example game hello built outside the tree against the installed
// package, once with find_package(TGL) and once with pkg-config, run in a
// real window: it plays as "hello" (its window's title, its lines), shows
// the first frame the in-memory front-end computes, A counts into its own
// save file hello.sav, the count is shown again at the next start, and a
// direction key moves the face. It never reads or writes ramplet's files,
// also in its own data directory with -H, where its demo and screenshots
// go too.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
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

class HelloWindow : public TEST_E2E, public ::testing::WithParamInterface<Build> {
 protected:
  void SetUp() override {
    TEST_E2E::SetUp();
    game = "hello";
    // ramplet's best rounds beside it: hello must see none of them.
    TEST_writeFile(path("ramplet.sav"), rampletSave);
  }
  const std::string rampletSave = std::string("\x05") + std::string(31, 0);
};

// The names in dir, sorted.
static std::vector<std::string> namesIn(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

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
  // The window is found by its title, "hello".
  ASSERT_TRUE(launch(exe, {}));
  EXPECT_TRUE(TEST_expectLines(&program, {"starting hello", "run with -h for help"}));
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
    return TEST_readFile(path("hello.sav"), &exists) == std::string("\x01") + std::string(31, 0);
  })) << "the save file hello.sav holds the count";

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
  EXPECT_TRUE(TEST_expectLines(&program, {"starting hello", "run with -h for help"}));
  EXPECT_TRUE(
      TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) { return s == counted; }));
  quit();
  exists = false;
  EXPECT_EQ(TEST_readFile(path("ramplet.sav"), &exists), rampletSave) << "ramplet's save untouched";
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"hello.sav", "ramplet.sav"}));
}

// -H: hello plays in its own data directory ($HOME/.local/share/hello),
// where its save file, its demo, the snapshot that keeps its game and its
// screenshot go; ramplet's data directory beside it, and the working
// directory, stay as they were.
TEST_P(HelloWindow, PlaysInItsOwnDataDirectory) {
  const std::string exe = GetParam().exe;
  ASSERT_TRUE(TEST_fileExists(exe)) << exe;
  const std::string home = path("home");
  const std::string share = home + "/.local/share";
  std::filesystem::create_directories(share + "/ramplet");
  TEST_writeFile(share + "/ramplet/ramplet.sav", rampletSave);
  // The variables go into this process's environment, which the program
  // inherits.
  const char *oldHome = getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  const char *oldXdg = getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");

  const std::vector<uint8_t> first = firstFrame(0);
  const std::vector<uint8_t> counted = firstFrame(1);
  bool launched = launch(exe, {"-H", "-r"});
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  ASSERT_TRUE(launched);
  EXPECT_TRUE(TEST_expectLines(&program, {"starting hello", "run with -h for help"}));
  EXPECT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
    return s == first;
  })) << "hello started from ramplet's count";
  ASSERT_TRUE(TEST_keyDown("j"));
  EXPECT_TRUE(
      TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) { return s == counted; }));
  ASSERT_TRUE(TEST_keyUp("j"));
  ASSERT_TRUE(TEST_tapKey("t"));
  std::string line;
  EXPECT_TRUE(TEST_nextLine(&program, &line)) << "no line after T";
  EXPECT_EQ(line, "screenshot taken");
  quit();

  bool exists = false;
  const std::string own = share + "/hello";
  EXPECT_EQ(TEST_readFile(own + "/hello.sav", &exists), std::string("\x01") + std::string(31, 0));
  std::vector<std::string> files = namesIn(own);
  ASSERT_EQ(files.size(), 4u) << "hello.rec, hello.sav, hello.state and one screenshot";
  EXPECT_EQ(files[0], "hello.rec");
  EXPECT_EQ(files[1], "hello.sav");
  EXPECT_EQ(files[2], "hello.state");
  EXPECT_EQ(files[3].rfind("hello_", 0), 0u) << files[3];
  EXPECT_EQ(files[3].substr(files[3].size() - 4), ".ppm") << files[3];
  EXPECT_NE(TEST_readFile(own + "/hello.rec", &exists), "") << "the A press recorded";
  EXPECT_EQ(namesIn(share + "/ramplet"), std::vector<std::string>{"ramplet.sav"});
  EXPECT_EQ(TEST_readFile(share + "/ramplet/ramplet.sav", &exists), rampletSave);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"home", "ramplet.sav"}));
}

INSTANTIATE_TEST_SUITE_P(Installed, HelloWindow,
                         ::testing::Values(Build{"cmake", HELLO_CMAKE_EXE},
                                           Build{"pkgconfig", HELLO_PKGCONFIG_EXE}),
                         [](const ::testing::TestParamInfo<Build> &info) {
                           return std::string(info.param.name);
                         });
