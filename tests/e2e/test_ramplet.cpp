// The front-end around the real game: status lines, window sizes, the ways
// a run ends, screenshots of what the window shows, and a live game
// reproduced by replaying its recording.
//
// A pass of the main loop is proven by a volume step (TEST_E2E_Game).
#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"

namespace {

class Ramplet : public TEST_E2E_Game {
 protected:
  void start(const std::vector<std::string> &args) {
    ASSERT_TRUE(launch(TEST_RAMPLET_EXE, args));
    ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  }
  std::string screenshot() {
    std::vector<std::string> before = TEST_listDir(dir, "ramplet_");
    EXPECT_TRUE(TEST_keyDown("t"));
    EXPECT_TRUE(TEST_expectLines(&program, {"screenshot taken"}));
    EXPECT_TRUE(TEST_keyUp("t"));
    pass();
    for (const std::string &name : TEST_listDir(dir, "ramplet_"))
      if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    return before.empty() ? "" : before.back();
  }
};

// The window's size for the scale options, and Escape or the close button
// ending the run with its closing line and status 0.
TEST_F(Ramplet, WindowSizesAndTheEndOfTheRun) {
  struct Case {
    std::vector<std::string> args;
    int side;
    bool close;
  };
  const Case cases[] = {
      {{}, 256, false}, {{"-s1"}, 64, true}, {{"-s3"}, 192, false}, {{"-s8", "-S"}, 512, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args[0]);
    start(c.args);
    int width = 0, height = 0;
    ASSERT_TRUE(TEST_windowSize(program.window, &width, &height));
    EXPECT_EQ(width, c.side);
    EXPECT_EQ(height, c.side);
    pass();
    if (c.close) {
      ASSERT_TRUE(TEST_closeWindow(program.window));
      EXPECT_EQ(TEST_waitExit(&program), 0);
      EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
    } else {
      quit();
    }
    reset();
  }
}

// A screenshot holds exactly the picture the window shows (read while
// paused), the game's title screen is not blank, and the file is the
// 12301-byte PPM named after the frame counter.
TEST_F(Ramplet, ScreenshotIsWhatTheWindowShows) {
  start({"-s2"});
  pass();
  pass();
  pause("paused");
  std::string name = screenshot();
  std::string bytes = TEST_readFile(path(name));
  ASSERT_EQ(bytes.size(), 12301u);
  EXPECT_EQ(bytes.substr(0, 13), "P6 64 64 255\n");
  EXPECT_EQ(name.substr(0, 8), "ramplet_");
  TEST_Picture ppm;
  ASSERT_TRUE(TEST_readPpm(path(name), &ppm));
  std::vector<uint8_t> screen;
  for (size_t i = 0; i < 64 * 64; i++)
    screen.push_back(TEST_indexFromRgb(ppm.rgb[3 * i], ppm.rgb[3 * i + 1], ppm.rgb[3 * i + 2]));
  std::vector<uint8_t> colours(screen);
  std::sort(colours.begin(), colours.end());
  EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 2);
  std::vector<uint8_t> shown;
  // Above the paused mark.
  EXPECT_TRUE(TEST_waitScreen(
      program.window,
      [&](const std::vector<uint8_t> &s) { return TEST_topRows(s) == TEST_topRows(screen); },
      &shown));
  // Paused, a second screenshot is the same file with the same bytes.
  EXPECT_EQ(screenshot(), name);
  EXPECT_EQ(TEST_readFile(path(name)), bytes);
  quit();
}

// A live game recorded with -r and photographed while paused; the recording,
// whose end record names the photographed frame, replayed at once with
// -P -S in a fresh directory and photographed: the same name and the same
// picture. The
// live game leaves the title screen (it loads a map and opens its menu), so
// the replay has to follow it there.
TEST_F(Ramplet, LiveGameReproducedByItsReplay) {
  start({"-r"});
  pass();
  std::string title = screenshot();
  for (const char *key : {"d", "j", "s", "Right", "Right", "Down", "j", "d", "d", "k"}) press(key);
  pass();
  pause("paused");
  std::string live = screenshot();
  quit();
  reset();
  std::string titleBytes = TEST_readFile(path(title));
  std::string liveBytes = TEST_readFile(path(live));
  EXPECT_NE(liveBytes, titleBytes);
  uint32_t counter = (uint32_t)strtoul(live.substr(8, 4).c_str(), nullptr, 16);
  std::string demo = TEST_readFile(path("ramplet.rec"));
  // Twenty changes, and the end record: no button in the last frame run,
  // the one before the photographed counter.
  ASSERT_EQ(demo.size(), 12u * 21);
  uint32_t last = (uint32_t)strtoul(demo.substr(demo.size() - 24, 8).c_str(), nullptr, 16);
  ASSERT_LT(last, counter - 1);
  EXPECT_EQ(demo.substr(demo.size() - 12), TEST_demoLine(counter - 1, 0));

  dir = TEST_makeDir();
  TEST_writeFile(path("ramplet.rec"), demo);
  start({"-P", "-S"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  std::string replayed = screenshot();
  EXPECT_EQ(replayed, live);
  EXPECT_TRUE(TEST_readFile(path(replayed)) == liveBytes) << "the pictures differ";
  quit();
}

// A saved game whose last record presses A in frame 48 (MAP 1 opens in that
// frame). Loaded with -l -S again and again, each load shows exactly what
// the file replays to with -P -S, and leaves the same save bytes; a load
// ended at once adds at most the release of A and then changes nothing,
// and a load that runs on is restored where it was left.
TEST_F(Ramplet, EveryLoadRestoresWhatTheFileReplaysTo) {
  const std::string runDir = dir;
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(0x30, 0x10));
  for (int cycle = 0; cycle < 5; cycle++) {
    SCOPED_TRACE(cycle);
    bool runOn = cycle >= 3;
    bool saveExists = false;
    std::string file = TEST_readFile(path("ramplet.rec"));
    std::string save = TEST_readFile(path("ramplet.sav"), &saveExists);
    // The file's replay, in a directory of its own.
    dir = TEST_makeDir();
    TEST_writeFile(path("ramplet.rec"), file);
    if (saveExists) TEST_writeFile(path("ramplet.sav"), save);
    start({"-P", "-S"});
    ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
    std::string replayed = screenshot();
    std::string replayedBytes = TEST_readFile(path(replayed));
    quit();
    reset();
    bool replayedSaveExists = false;
    std::string replayedSave = TEST_readFile(path("ramplet.sav"), &replayedSaveExists);

    dir = runDir;
    for (const std::string &name : TEST_listDir(dir, "ramplet_")) remove(path(name).c_str());
    start({"-l", "-S"});
    ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
    std::string loaded = screenshot();
    EXPECT_EQ(loaded, replayed);
    EXPECT_TRUE(TEST_readFile(path(loaded)) == replayedBytes) << "the pictures differ";
    if (runOn) {
      pause("resumed");
      for (int i = 0; i < 4; i++) pass();
    }
    quit();
    reset();
    bool loadedSaveExists = false;
    EXPECT_EQ(TEST_readFile(path("ramplet.sav"), &loadedSaveExists), replayedSave);
    EXPECT_EQ(loadedSaveExists, replayedSaveExists);
    std::string now = TEST_readFile(path("ramplet.rec"));
    if (cycle == 0) {
      EXPECT_EQ(now, file + TEST_demoLine(0x31, 0));
    } else if (!runOn) {
      EXPECT_EQ(now, file);
    } else {
      EXPECT_EQ(now.substr(0, file.size()), file);
      EXPECT_EQ(now.size(), file.size() + 12);
    }
  }
}

}  // namespace
