// Demos: recording the held buttons to "ramplet.rec", replaying them at the
// frame rate or all at once, continuing a file, pausing at the end of a
// replay, and a replay reproducing a live run's picture exactly.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

// Demo button bits: up, right, down, left (clockwise), A, B, C.
const uint8_t TEST_UP = 0x01, TEST_RIGHT = 0x02, TEST_DOWN = 0x04, TEST_LEFT = 0x08, TEST_A = 0x10,
              TEST_B = 0x20, TEST_C = 0x40;

struct TEST_Record {
  uint32_t frame;
  uint8_t buttons;
};

// Splits a demo file into records; fails on any line that is not exactly
// 8 lower-case hex digits, a space, 2 lower-case hex digits and a line feed.
// The oracle of the files the executable writes: independent of the
// front-end's reader and of tgl_files.h.
::testing::AssertionResult TEST_parseDemo(const std::string &bytes,
                                          std::vector<TEST_Record> *records) {
  records->clear();
  if (bytes.size() % 12 != 0)
    return ::testing::AssertionFailure() << "demo file of " << bytes.size() << " bytes";
  for (size_t at = 0; at < bytes.size(); at += 12) {
    std::string line = bytes.substr(at, 12);
    for (size_t i = 0; i < 11; i++) {
      bool hex = (line[i] >= '0' && line[i] <= '9') || (line[i] >= 'a' && line[i] <= 'f');
      if (i == 8 ? line[i] != ' ' : !hex)
        return ::testing::AssertionFailure() << "bad demo line \"" << line << "\"";
    }
    if (line[11] != '\n') return ::testing::AssertionFailure() << "line without line feed";
    records->push_back({(uint32_t)strtoul(line.substr(0, 8).c_str(), nullptr, 16),
                        (uint8_t)strtoul(line.substr(9, 2).c_str(), nullptr, 16)});
  }
  return ::testing::AssertionSuccess();
}

class Demo : public TEST_E2E {
 protected:
  // Starts the client and reads the start-up lines.
  void start(const std::vector<std::string> &args) {
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, args));
    ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  }
  // Holds key until the client shows button counted at least twice and
  // returns the frame in which the press began.
  uint32_t hold(const char *key, uint8_t button) {
    EXPECT_TRUE(TEST_keyDown(key));
    std::vector<uint8_t> s;
    EXPECT_TRUE(TEST_waitScreen(
        program.window,
        [&](const std::vector<uint8_t> &x) { return TEST_e2eButton(x, button) >= 2; }, &s));
    return TEST_e2eFrame(s) - TEST_e2eButton(s, button) + 1;
  }
  // Releases key, waits until the client shows button released, then two
  // frames more, so that the next change comes in a later frame.
  void release(const char *key, uint8_t button) {
    EXPECT_TRUE(TEST_keyUp(key));
    EXPECT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &x) {
      return TEST_e2eButton(x, button) == 0;
    }));
    EXPECT_TRUE(TEST_waitFramesPass(program.window, 2));
  }
  std::string screenshot() {
    std::vector<std::string> before = TEST_listDir(dir, "ramplet_");
    EXPECT_TRUE(TEST_keyDown("t"));
    // With -d, a pass that comes late (a loaded machine) prints a
    // skipped-frames line, also while paused; only those may come first.
    std::string line;
    while (TEST_nextLine(&program, &line) && line.rfind("skipped ", 0) == 0) {
    }
    EXPECT_EQ(line, "screenshot taken");
    EXPECT_TRUE(TEST_keyUp("t"));
    for (const std::string &name : TEST_listDir(dir, "ramplet_"))
      if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    return before.empty() ? "" : before.back();
  }
  // The console screen of a screenshot file.
  std::vector<uint8_t> screenOf(const std::string &name) {
    TEST_Picture ppm;
    std::vector<uint8_t> screen;
    EXPECT_TRUE(TEST_readPpm(path(name), &ppm)) << name;
    for (size_t i = 0; i + 2 < ppm.rgb.size(); i += 3)
      screen.push_back(TEST_indexFromRgb(ppm.rgb[i], ppm.rgb[i + 1], ppm.rgb[i + 2]));
    screen.resize(64 * 64);
    return screen;
  }
};

// Every change of the held buttons is one record, for the first frame of
// the new set, in rising frame order; the frame is the one the client's
// picture gives for the press. The end of the run adds a record of no
// button for the last frame run.
TEST_F(Demo, RecordingWritesOneRecordPerChangeAndOneAtTheEnd) {
  start({"-r", "-b4"});
  uint32_t pressA = hold("j", TGL_BUTTON_A);
  release("j", TGL_BUTTON_A);
  uint32_t pressUp = hold("Up", TGL_BUTTON_UP);
  uint32_t pressRight = hold("Right", TGL_BUTTON_RIGHT);
  release("Up", TGL_BUTTON_UP);
  release("Right", TGL_BUTTON_RIGHT);
  uint32_t pressDown = hold("s", TGL_BUTTON_DOWN);
  hold("a", TGL_BUTTON_LEFT);
  release("s", TGL_BUTTON_DOWN);
  release("a", TGL_BUTTON_LEFT);
  uint32_t pressB = hold("k", TGL_BUTTON_B);
  release("k", TGL_BUTTON_B);
  std::vector<uint8_t> shown;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &) { return true; }, &shown));
  quit();

  std::vector<TEST_Record> records;
  ASSERT_TRUE(TEST_parseDemo(TEST_readFile(path("ramplet.rec")), &records));
  const uint8_t expected[] = {TEST_A,     0, TEST_UP,   TEST_UP | TEST_RIGHT,
                              TEST_RIGHT, 0, TEST_DOWN, TEST_DOWN | TEST_LEFT,
                              TEST_LEFT,  0, TEST_B,    0,
                              0};
  ASSERT_EQ(records.size(), sizeof expected);
  for (size_t i = 0; i < records.size(); i++) {
    EXPECT_EQ(records[i].buttons, expected[i]) << "record " << i;
    if (i > 0) {
      EXPECT_GT(records[i].frame, records[i - 1].frame) << "record " << i;
    }
  }
  EXPECT_EQ(records[0].frame, pressA);
  EXPECT_EQ(records[2].frame, pressUp);
  EXPECT_EQ(records[3].frame, pressRight);
  EXPECT_EQ(records[6].frame, pressDown);
  EXPECT_EQ(records[10].frame, pressB);
  EXPECT_GE(records[12].frame, TEST_e2eFrame(shown));
}

// A run with no button pressed records only its end: no button in the last
// frame run.
TEST_F(Demo, RecordingWithoutButtonsWritesOnlyTheEnd) {
  start({"-r"});
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 3));
  std::vector<uint8_t> shown;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &) { return true; }, &shown));
  quit();
  std::vector<TEST_Record> records;
  ASSERT_TRUE(TEST_parseDemo(TEST_readFile(path("ramplet.rec")), &records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_GE(records[0].frame, TEST_e2eFrame(shown));
  EXPECT_EQ(records[0].buttons, 0);
}

// Each bit of a record's button byte presses its own button: a one-record
// demo applied in frame 2, then paused there by -S.
TEST_F(Demo, ButtonByteBits) {
  struct Case {
    uint8_t bits;
    std::vector<uint8_t> buttons;
  };
  const Case cases[] = {
      {TEST_UP, {TGL_BUTTON_UP}},
      {TEST_RIGHT, {TGL_BUTTON_RIGHT}},
      {TEST_DOWN, {TGL_BUTTON_DOWN}},
      {TEST_LEFT, {TGL_BUTTON_LEFT}},
      {TEST_A, {TGL_BUTTON_A}},
      {TEST_B, {TGL_BUTTON_B}},
      {TEST_C, {TGL_BUTTON_C}},
      {0x03, {TGL_BUTTON_UP, TGL_BUTTON_RIGHT}},
      {0x0c, {TGL_BUTTON_DOWN, TGL_BUTTON_LEFT}},
      {0x7f, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(TEST_demoLine(2, c.bits));
    TEST_writeFile(path("ramplet.rec"), TEST_demoLine(2, c.bits));
    start({"-p", "-S"});
    ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
    std::string shot = screenshot();
    EXPECT_EQ(shot, TEST_screenshotName(3));
    std::vector<uint8_t> screen = screenOf(shot);
    EXPECT_EQ(TEST_e2eFrame(screen), 2u);
    for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) {
      bool held = std::find(c.buttons.begin(), c.buttons.end(), b) != c.buttons.end();
      EXPECT_EQ(TEST_e2eButton(screen, b), held ? 1 : 0) << "button " << (int)b;
    }
    quit();
    reset();
    remove(path(shot).c_str());
  }
}

// A hand-written demo gives the client its buttons in exactly the frames
// given: the hold counters, the presses (save byte 0 counts A's presses)
// and the frame in which -S pauses at the end.
TEST_F(Demo, ReplayGivesTheButtonsOfEachFrame) {
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(3, TEST_A) + TEST_demoLine(5, 0) +
                                          TEST_demoLine(10, TEST_A | TEST_UP) +
                                          TEST_demoLine(13, TEST_UP) + TEST_demoLine(20, TEST_B));
  start({"-p", "-S"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  std::string shot = screenshot();
  EXPECT_EQ(shot, TEST_screenshotName(21));
  std::vector<uint8_t> screen = screenOf(shot);
  EXPECT_EQ(TEST_e2eFrame(screen), 20u);
  EXPECT_EQ(TEST_e2eButton(screen, TGL_BUTTON_B), 1);
  EXPECT_EQ(TEST_e2eButton(screen, TGL_BUTTON_A), 0);
  EXPECT_EQ(TEST_e2eButton(screen, TGL_BUTTON_UP), 0);
  EXPECT_EQ(TEST_e2eSaveByte(screen, 0), 2);
  std::string save = TEST_readFile(path("ramplet.sav"));
  EXPECT_EQ(save, std::string(1, '\x02') + std::string(31, '\0'));
  // Resumed, the last record's buttons stay in force.
  ASSERT_TRUE(TEST_keyDown("p"));
  ASSERT_TRUE(TEST_expectLines(&program, {"resumed"}));
  ASSERT_TRUE(TEST_keyUp("p"));
  EXPECT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
    return TEST_e2eFrame(s) >= 25 && TEST_e2eButton(s, TGL_BUTTON_B) == TEST_e2eFrame(s) - 19;
  }));
  quit();
}

// Without -S the replay ends and the last record's buttons stay held: the
// counter climbs with the frames and stops at 255. Live keys add to them.
TEST_F(Demo, LastRecordStaysInForce) {
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(2, TEST_B));
  start({"-p", "-b5"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  std::vector<uint8_t> s;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &x) { return TEST_e2eFrame(x) >= 3; }, &s));
  if (TEST_e2eFrame(s) <= 256) {
    EXPECT_EQ(TEST_e2eButton(s, TGL_BUTTON_B), TEST_e2eFrame(s) - 1);
  }
  uint32_t pressA = hold("j", TGL_BUTTON_A);
  EXPECT_GT(pressA, 2u);
  release("j", TGL_BUTTON_A);
  EXPECT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &x) {
    return TEST_e2eFrame(x) >= 300 && TEST_e2eButton(x, TGL_BUTTON_B) == 255;
  }));
  quit();
}

// -P runs the whole demo inside the first main-loop pass: the frame-time
// lines of frames 64 to 960 and the end of the replay come before the
// first skipped-frames line, which counts at least the 999 frames after the
// first.
TEST_F(Demo, RewindRunsTheDemoInOnePass) {
  TEST_writeFile(path("ramplet.rec"),
                 TEST_demoLine(0, TEST_A) + TEST_demoLine(1, 0) + TEST_demoLine(999, TEST_B));
  start({"-P", "-S", "-d"});
  std::vector<std::string> expected = {"initializing frontend", "initializing client program"};
  ASSERT_TRUE(TEST_expectLines(&program, expected));
  for (uint32_t frame = 64; frame <= 960; frame += 64) {
    std::string line;
    ASSERT_TRUE(TEST_nextLine(&program, &line));
    EXPECT_EQ(line.rfind("frame " + std::to_string(frame) + " ", 0), 0u) << line;
  }
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  std::string line;
  ASSERT_TRUE(TEST_nextLine(&program, &line));
  ASSERT_EQ(line.rfind("skipped ", 0), 0u) << line;
  EXPECT_GE(atol(line.c_str() + 8), 999) << line;

  std::string shot = screenshot();
  EXPECT_EQ(shot, TEST_screenshotName(1000));
  std::vector<uint8_t> screen = screenOf(shot);
  EXPECT_EQ(TEST_e2eFrame(screen), 999u);
  EXPECT_EQ(TEST_e2eButton(screen, TGL_BUTTON_B), 1);
  EXPECT_EQ(TEST_e2eSaveByte(screen, 0), 1);
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  std::vector<std::string> rest = TEST_remainingLines(&program);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "ending ramplet");
}

// A missing demo file: the replay is dropped with a message; with -l the run
// records into a new file instead.
TEST_F(Demo, MissingDemoFile) {
  struct Case {
    const char *option;
    bool recorded;
  };
  for (const Case &c : {Case{"-p", false}, Case{"-P", false}, Case{"-l", true}}) {
    SCOPED_TRACE(c.option);
    start({c.option});
    ASSERT_TRUE(TEST_expectLines(&program, {"couldn't open demo file for reading"}));
    // The run goes on live.
    uint32_t press = hold("j", TGL_BUTTON_A);
    release("j", TGL_BUTTON_A);
    quit();
    reset();
    bool exists = false;
    std::string bytes = TEST_readFile(path("ramplet.rec"), &exists);
    EXPECT_EQ(exists, c.recorded);
    if (c.recorded) {
      EXPECT_EQ(bytes.substr(0, 12), TEST_demoLine(press, TEST_A));
    }
    remove(path("ramplet.rec").c_str());
    remove(path("ramplet.sav").c_str());
  }
}

// -l with an empty file ends the replay during start-up and records from
// the first frame, up to the end record.
TEST_F(Demo, LoadWithEmptyFileRecordsFromTheStart) {
  TEST_writeFile(path("ramplet.rec"), "");
  start({"-l"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  uint32_t press = hold("k", TGL_BUTTON_B);
  release("k", TGL_BUTTON_B);
  quit();
  std::vector<TEST_Record> records;
  ASSERT_TRUE(TEST_parseDemo(TEST_readFile(path("ramplet.rec")), &records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].frame, press);
  EXPECT_EQ(records[0].buttons, TEST_B);
  EXPECT_EQ(records[1].buttons, 0);
  EXPECT_GT(records[2].frame, records[1].frame);
  EXPECT_EQ(records[2].buttons, 0);
}

// -l replays the file at once and goes on recording at its end, in the same
// file: the last record's buttons act in its own frame, the next frame
// (the keys alone count from then on) releases them, then come the run's
// own presses and its end record; a second run replays all of that and
// appends after it.
TEST_F(Demo, LoadContinuesTheFile) {
  const std::string demo = TEST_demoLine(20, TEST_A);
  TEST_writeFile(path("ramplet.rec"), demo);
  start({"-l"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  uint32_t pressA = hold("j", TGL_BUTTON_A);
  release("j", TGL_BUTTON_A);
  quit();
  reset();
  std::string first = TEST_readFile(path("ramplet.rec"));
  std::vector<TEST_Record> records;
  ASSERT_TRUE(TEST_parseDemo(first, &records));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(first.substr(0, 24), demo + TEST_demoLine(21, 0));
  EXPECT_EQ(records[2].frame, pressA);
  EXPECT_EQ(records[2].buttons, TEST_A);
  EXPECT_GT(records[3].frame, records[2].frame);
  EXPECT_EQ(records[3].buttons, 0);
  EXPECT_GT(records[4].frame, records[3].frame);
  EXPECT_EQ(records[4].buttons, 0);

  start({"-l"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  // The first frame shown (a frame number other than 0) is past the file.
  std::vector<uint8_t> s;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &x) { return TEST_e2eFrame(x) >= 1; }, &s));
  EXPECT_GT(TEST_e2eFrame(s), records[4].frame);
  uint32_t pressRight = hold("Right", TGL_BUTTON_RIGHT);
  release("Right", TGL_BUTTON_RIGHT);
  quit();
  std::string second = TEST_readFile(path("ramplet.rec"));
  ASSERT_EQ(second.substr(0, first.size()), first);
  ASSERT_TRUE(TEST_parseDemo(second.substr(first.size()), &records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].frame, pressRight);
  EXPECT_EQ(records[0].buttons, TEST_RIGHT);
  EXPECT_EQ(records[1].buttons, 0);
  EXPECT_EQ(records[2].buttons, 0);
}

// The replay check: a live run recorded with -r and photographed while
// paused; the demo, which ends at the photographed frame, replayed with
// -P -S in a fresh directory and photographed again: same file name, same
// bytes, and the same save file.
TEST_F(Demo, ReplayReproducesTheLiveRun) {
  start({"-r"});
  hold("j", TGL_BUTTON_A);
  release("j", TGL_BUTTON_A);
  hold("Up", TGL_BUTTON_UP);
  hold("d", TGL_BUTTON_RIGHT);
  release("Up", TGL_BUTTON_UP);
  release("d", TGL_BUTTON_RIGHT);
  hold("y", TGL_BUTTON_A);
  release("y", TGL_BUTTON_A);
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 5));
  ASSERT_TRUE(TEST_keyDown("p"));
  ASSERT_TRUE(TEST_expectLines(&program, {"paused"}));
  ASSERT_TRUE(TEST_keyUp("p"));
  std::string live = screenshot();
  quit();
  reset();
  uint32_t counter = (uint32_t)strtoul(live.substr(8, 4).c_str(), nullptr, 16);
  std::string liveBytes = TEST_readFile(path(live));
  std::string liveSave = TEST_readFile(path("ramplet.sav"));
  std::string demo = TEST_readFile(path("ramplet.rec"));
  std::vector<TEST_Record> records;
  ASSERT_TRUE(TEST_parseDemo(demo, &records));
  // Eight changes, and the end record: no button in the last frame run,
  // the one before the photographed counter. The replay pauses after it.
  ASSERT_EQ(records.size(), 9u);
  EXPECT_EQ(demo.substr(demo.size() - 12), TEST_demoLine(counter - 1, 0));
  EXPECT_LT(records[7].frame, counter - 1);

  dir = TEST_makeDir();
  TEST_writeFile(path("ramplet.rec"), demo);
  start({"-P", "-S"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  std::string replayed = screenshot();
  EXPECT_EQ(replayed, live);
  EXPECT_TRUE(TEST_readFile(path(replayed)) == liveBytes) << "the pictures differ";
  EXPECT_EQ(TEST_readFile(path("ramplet.sav")), liveSave);
  EXPECT_EQ(TEST_e2eSaveByte(screenOf(replayed), 0), 2);
  quit();
}

// Escape right after a change: the change is in the file, and so is the
// end (no button, in the frame after the last one run), so that a replay
// does not keep the button held for ever.
TEST_F(Demo, EscapeRightAfterAChangeKeepsTheChangeAndTheEnd) {
  start({"-r", "-b1"});
  ASSERT_TRUE(TEST_keyDown("j"));
  std::vector<uint8_t> s;
  ASSERT_TRUE(TEST_waitScreen(
      program.window,
      [](const std::vector<uint8_t> &x) { return TEST_e2eButton(x, TGL_BUTTON_A) >= 1; }, &s));
  uint32_t press = TEST_e2eFrame(s) - TEST_e2eButton(s, TGL_BUTTON_A) + 1;
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  TEST_keyUp("j");
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
  reset();
  std::string demo = TEST_readFile(path("ramplet.rec"));
  std::vector<TEST_Record> records;
  ASSERT_TRUE(TEST_parseDemo(demo, &records));
  ASSERT_EQ(records.size(), 2u) << demo;
  EXPECT_EQ(records[0].frame, press);
  EXPECT_EQ(records[0].buttons, TEST_A);
  EXPECT_GT(records[1].frame, press);
  EXPECT_EQ(records[1].buttons, 0);

  // Replayed, A was pressed once and is up in the frame the replay ends in.
  dir = TEST_makeDir();
  TEST_writeFile(path("ramplet.rec"), demo);
  start({"-P", "-S"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  std::string shot = screenshot();
  EXPECT_EQ(shot, TEST_screenshotName(records[1].frame + 1));
  std::vector<uint8_t> screen = screenOf(shot);
  EXPECT_EQ(TEST_e2eButton(screen, TGL_BUTTON_A), 0);
  EXPECT_EQ(TEST_e2eSaveByte(screen, 0), 1);
  quit();
}

// While a replay feeds a recording (-p -r), only the file's buttons drive
// the game: A held live from the start is neither seen nor written until
// the replay has ended (frame 51); from the next frame on it counts and is
// recorded.
TEST_F(Demo, LiveKeysWaitForTheEndOfAReplayThatRecords) {
  const std::string demo = TEST_demoLine(50, TEST_B) + TEST_demoLine(51, 0);
  TEST_writeFile(path("ramplet.rec"), demo);
  start({"-p", "-r"});
  ASSERT_TRUE(TEST_keyDown("j"));
  bool seenDuringReplay = false;
  std::vector<uint8_t> s;
  ASSERT_TRUE(TEST_waitScreen(
      program.window,
      [&](const std::vector<uint8_t> &x) {
        uint32_t frame = TEST_e2eFrame(x);
        if (frame <= 51 && TEST_e2eButton(x, TGL_BUTTON_A) > 0) seenDuringReplay = true;
        return frame >= 53 && TEST_e2eButton(x, TGL_BUTTON_A) >= 1;
      },
      &s));
  EXPECT_FALSE(seenDuringReplay);
  EXPECT_EQ(TEST_e2eButton(s, TGL_BUTTON_A), TEST_e2eFrame(s) - 51);
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  release("j", TGL_BUTTON_A);
  quit();
  std::string after = TEST_readFile(path("ramplet.rec"));
  ASSERT_EQ(after.substr(0, demo.size()), demo);
  std::vector<TEST_Record> records;
  ASSERT_TRUE(TEST_parseDemo(after.substr(demo.size()), &records));
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].frame, 52u);
  EXPECT_EQ(records[0].buttons, TEST_A);
  EXPECT_EQ(records[1].buttons, 0);
}

}  // namespace
