// How a run ends and what it hears: a rewind of a huge demo shows that it
// is loading and still ends on Escape, the window's close or SIGTERM; the
// client's end request ends the run although its pass runs more frames;
// taps far shorter than a frame are seen; -S with a missing demo file
// pauses at once.
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

const std::vector<std::string> TEST_startLines = {"starting ramplet", "run with -h for help"};

// Demo button bits.
const uint8_t TEST_A = 0x10, TEST_C = 0x40;

class Ending : public TEST_E2E {
 protected:
  void start(const std::string &exe, const std::vector<std::string> &args) {
    ASSERT_TRUE(launch(exe, args));
    ASSERT_TRUE(TEST_expectLines(&program, TEST_startLines));
  }
  // Waits until the client shows a frame at least this one.
  void waitFrame(uint32_t frame) {
    ASSERT_TRUE(TEST_waitScreen(
        program.window, [&](const std::vector<uint8_t> &s) { return TEST_e2eFrame(s) >= frame; }))
        << "no frame " << frame;
  }
  // Waits for the end of the run: status 0 and "ending ramplet" last.
  void expectEnd() {
    EXPECT_EQ(TEST_waitExit(&program), 0);
    std::vector<std::string> rest = TEST_remainingLines(&program);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), "ending ramplet");
  }
};

// A corrupted frame number makes the rewind run 16 million frames in one
// pass. After half a second the window shows a loading bar over the last
// picture, filled to the share of those frames run (far from full), and
// the run still ends when asked: by Escape, by the window's close, by
// SIGTERM (SDL2 turns it into the quit event).
TEST_F(Ending, HugeRewindShowsLoadingAndEndsWhenAsked) {
  enum { ESCAPE, CLOSE, TERM };
  for (int how : {ESCAPE, CLOSE, TERM}) {
    SCOPED_TRACE(how == ESCAPE ? "Escape" : how == CLOSE ? "close" : "SIGTERM");
    TEST_writeFile(path("ramplet.rec"), TEST_demoLine(0x00ffffff, TEST_A));
    start(TEST_RAMPLET_EXE, {"-P"});
    int share = -1;
    ASSERT_TRUE(TEST_waitUntil([&]() {
      TEST_Picture p;
      return TEST_grabWindow(program.window, &p) && (share = TEST_loadingBarShare(p)) >= 0;
    })) << "no loading bar";
    EXPECT_LT(share, 500);
    if (how == ESCAPE) {
      ASSERT_TRUE(TEST_keyDown("Escape"));
    }
    if (how == CLOSE) {
      ASSERT_TRUE(TEST_closeWindow(program.window));
    }
    if (how == TERM) {
      ASSERT_EQ(kill(program.pid, SIGTERM), 0);
    }
    EXPECT_EQ(TEST_waitExit(&program), 0);
    if (how == ESCAPE) TEST_keyUp("Escape");
    // The replay did not get to its end.
    EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
    reset();
  }
}

// The client ends the run in the 10th frame C is held. A pass that runs
// more frames after it (a rewind, or the catch-up after a SIGSTOP at the
// lowest speed) ends the run there instead of running on.
TEST_F(Ending, ClientEndRequestEndsAPassOfManyFrames) {
  // C held from frame 0 to 100: -P runs them all in one pass.
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(0, TEST_C) + TEST_demoLine(100, 0));
  // The run may be gone before its window is found.
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-P"}, {}, false));
  ASSERT_TRUE(TEST_expectLines(&program, TEST_startLines));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
  reset();

  // C held from frame 20 on; stopped before that frame, the program finds
  // more than ten frames due when it goes on.
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(20, TEST_C) + TEST_demoLine(100, 0));
  start(TEST_CLIENT_EXE, {"-p", "-b1", "-d"});
  std::vector<uint8_t> s;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &x) { return TEST_e2eFrame(x) >= 1; }, &s));
  ASSERT_EQ(kill(program.pid, SIGSTOP), 0);
  // Read once stopped: the frame it stands at.
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &) { return true; }, &s));
  bool beforeC = TEST_e2eFrame(s) < 20;
  // 25 frame periods at 160 ms.
  struct timespec stopped = {4, 0};
  nanosleep(&stopped, nullptr);
  ASSERT_EQ(kill(program.pid, SIGCONT), 0);
  EXPECT_EQ(TEST_waitExit(&program), 0);
  std::vector<std::string> rest = TEST_remainingLines(&program);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "ending ramplet");
  if (beforeC) {
    EXPECT_TRUE(std::any_of(rest.begin(), rest.end(), [](const std::string &l) {
      return l.rfind("skipped ", 0) == 0;
    })) << "no catch-up pass";
  }
}

// At the lowest speed (160 ms a frame) a tap of a few microseconds comes
// and goes between two frames: every one counts once. Escape ends the run;
// A presses are counted by the client (save byte 0) and recorded as a
// press and a release; a front-end key acts once per tap.
TEST_F(Ending, ShortTapsAreSeen) {
  for (int run = 0; run < 3; run++) {
    SCOPED_TRACE(run);
    start(TEST_CLIENT_EXE, {"-b1"});
    waitFrame(1);
    ASSERT_TRUE(TEST_tapKey("Escape"));
    expectEnd();
    reset();
  }

  start(TEST_CLIENT_EXE, {"-b1", "-r"});
  waitFrame(1);
  for (uint8_t taps = 1; taps <= 4; taps++) {
    ASSERT_TRUE(TEST_tapKey("j"));
    // Seen, and released again: a tap in the very next frame would only
    // make the press one frame longer.
    ASSERT_TRUE(TEST_waitScreen(program.window,
                                [&](const std::vector<uint8_t> &s) {
                                  return TEST_e2eSaveByte(s, 0) == taps &&
                                         TEST_e2eButton(s, TGL_BUTTON_A) == 0;
                                }))
        << "tap " << (int)taps << " of A was lost";
  }
  for (const char *line : {"volume +", "volume +", "volume -"}) {
    ASSERT_TRUE(TEST_tapKey(line[7] == '+' ? "i" : "u"));
    ASSERT_TRUE(TEST_expectLines(&program, {line}));
  }
  ASSERT_TRUE(TEST_tapKey("p"));
  ASSERT_TRUE(TEST_expectLines(&program, {"paused"}));
  ASSERT_TRUE(TEST_tapKey("p"));
  ASSERT_TRUE(TEST_expectLines(&program, {"resumed"}));
  ASSERT_TRUE(TEST_tapKey("Escape"));
  expectEnd();
  // Four presses of A, each released, and the end record.
  std::string demo = TEST_readFile(path("ramplet.rec"));
  ASSERT_EQ(demo.size(), 12u * 9) << demo;
  for (size_t i = 0; i < 8; i++)
    EXPECT_EQ(demo.substr(i * 12 + 9, 3), i % 2 ? "00\n" : "10\n") << "record " << i;
}

// -S with a replay pauses when the replay ends; when there is no demo file
// to replay, it pauses at once, as -S alone does: no frame runs until P.
TEST_F(Ending, StartPausedWithoutDemoFilePausesAtOnce) {
  for (const char *option : {"-p", "-P", "-l"}) {
    SCOPED_TRACE(option);
    start(TEST_CLIENT_EXE, {option, "-S"});
    ASSERT_TRUE(TEST_expectLines(&program, {"couldn't open demo file for reading"}));
    // A due pass has run: the volume step says so; no frame has.
    ASSERT_TRUE(TEST_keyDown("i"));
    ASSERT_TRUE(TEST_expectLines(&program, {"volume +"}));
    ASSERT_TRUE(TEST_keyUp("i"));
    ASSERT_TRUE(TEST_keyDown("t"));
    ASSERT_TRUE(TEST_expectLines(&program, {"screenshot taken"}));
    ASSERT_TRUE(TEST_keyUp("t"));
    EXPECT_EQ(TEST_listDir(dir, "ramplet_"), std::vector<std::string>{TEST_screenshotName(0)});
    ASSERT_TRUE(TEST_keyDown("p"));
    ASSERT_TRUE(TEST_expectLines(&program, {"resumed"}));
    ASSERT_TRUE(TEST_keyUp("p"));
    waitFrame(2);
    quit();
    reset();
    remove(path(TEST_screenshotName(0)).c_str());
    remove(path("ramplet.rec").c_str());
  }
}

}  // namespace
