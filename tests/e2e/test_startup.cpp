// Start-up and shut-down of the real executables: the help text, the
// status lines, the ways a run ends, the debug lines and the failures that
// end or degrade a run.
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

const std::vector<std::string> TEST_helpText = {
    "ramplet",
    "  made with TGL (TinyGameLoom) library v. 0.1d",
    "  SDL2 (generic frontend)",
    "controls:",
    "  WSAD, arrows     direction buttons",
    "  JKL              A, B and C buttons",
    "  P                pause/resume",
    "  escape           quit",
    "  T                take screenshot",
    "  G                record a GIF (G again to stop)",
    "  U/I              volume -/+",
    "  N/M              speed -/+",
    "  F1               show the controls",
    "possible arguments (if supported):",
    "  -h               print help and quit",
    "  -sX              scale X times (0 = fullscreen)",
    "  -vX              set volume to X (0 to 8)",
    "  -bX              boost speed (1 to 5, 3 = normal)",
    "  -d               show debug info",
    "  -u               use pixel art scaling (scale2x)",
    "  -r               record inputs (demo, can be used for saves)",
    "  -p               play recorded inputs (demo)",
    "  -P               like -p but rewind to end (\"load state\")",
    "  -l               turns on -P and -r (save/load via demos)",
    "  -S               start paused",
    "  -H               run in $XDG_DATA_HOME/ramplet (desktop menu)",
};

const std::vector<std::string> TEST_startLines = {"starting ramplet", "run with -h for help"};

std::vector<std::string> TEST_executables(void) {
  std::vector<std::string> exes = {TEST_CLIENT_EXE};
#ifdef TEST_RAMPLET_EXE
  exes.push_back(TEST_RAMPLET_EXE);
#endif
  return exes;
}

class Startup : public TEST_E2E {};

// Help goes out alone and ends the run before anything is set up: it works
// without a display, and -h wins over any other option.
TEST_F(Startup, HelpPrintsTheTextAndExitsWithoutWindow) {
  const std::vector<std::vector<std::string>> argumentLists = {
      {"-h"}, {"-hx"}, {"-s2", "-h", "-r"}};
  for (const std::string &exe : TEST_executables())
    for (const std::vector<std::string> &args : argumentLists) {
      SCOPED_TRACE(exe + " " + args[0]);
      TEST_Launch settings;
      settings.dir = dir;
      settings.display = false;
      ASSERT_TRUE(TEST_start(&program, exe, args, settings));
      EXPECT_EQ(TEST_waitExit(&program), 0);
      EXPECT_EQ(TEST_remainingLines(&program), TEST_helpText);
      // No demo file or anything else was created.
      EXPECT_TRUE(TEST_listDir(dir, "").empty());
      TEST_stop(&program);
      program = TEST_Program();
    }
}

// Without an X display there is no window to run in: one line says so and
// the run ends with status 1, whether SDL2 picks its video driver itself
// (it would fall back to an invisible off-screen window) or is held to X11.
TEST_F(Startup, WithoutDisplayOneLineAndStatusOne) {
  for (const char *driver : {"", "x11"}) {
    SCOPED_TRACE(driver);
    TEST_Launch settings;
    settings.dir = dir;
    settings.display = false;
    if (*driver) settings.env = {std::string("SDL_VIDEODRIVER=") + driver};
    ASSERT_TRUE(TEST_start(&program, TEST_CLIENT_EXE, {}, settings));
    EXPECT_EQ(TEST_waitExit(&program), 1);
    std::vector<std::string> lines = TEST_remainingLines(&program);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "starting ramplet");
    EXPECT_EQ(lines[1], "run with -h for help");
    EXPECT_EQ(lines[2].rfind("SDL: could not ", 0), 0u) << lines[2];
    TEST_stop(&program);
    program = TEST_Program();
  }
}

// The three user-side ends of a run, each with the closing line, status 0
// and nothing else printed.
TEST_F(Startup, EscapeAndCloseButtonEndTheRun) {
  struct Case {
    const char *name;
    std::vector<std::string> args;
    bool close;  // the window's close button, else Escape
  };
  const Case cases[] = {
      {"escape", {}, false},
      {"escape while paused", {"-S"}, false},
      {"close button", {}, true},
      {"close button while paused", {"-S"}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, c.args));
    ASSERT_TRUE(TEST_expectLines(&program, TEST_startLines));
    if (c.args.empty()) {
      ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
    }
    if (c.close) {
      ASSERT_TRUE(TEST_closeWindow(program.window));
    } else {
      ASSERT_TRUE(TEST_keyDown("Escape"));
    }
    EXPECT_EQ(TEST_waitExit(&program), 0);
    if (!c.close) TEST_keyUp("Escape");
    EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
    TEST_stop(&program);
    program = TEST_Program();
  }
}

// The client ends the run by returning 0 in the frame in which C has been
// held TEST_E2E_END_HOLD frames: with either of C's keys held live, and
// exactly at that count in a replayed demo (one frame less goes on).
TEST_F(Startup, ClientEndsTheRun) {
  for (const char *key : {"l", "c"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
    ASSERT_TRUE(TEST_expectLines(&program, TEST_startLines));
    ASSERT_TRUE(TEST_keyDown(key));
    EXPECT_EQ(TEST_waitExit(&program), 0);
    ASSERT_TRUE(TEST_keyUp(key));
    EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
    TEST_stop(&program);
    program = TEST_Program();
  }
  for (uint32_t frames : {TEST_E2E_END_HOLD - 1, TEST_E2E_END_HOLD}) {
    SCOPED_TRACE(frames);
    // C held from frame 2 for the given number of frames.
    TEST_writeFile(dir + "/ramplet.rec", TEST_demoLine(2, 0x40) + TEST_demoLine(2 + frames, 0));
    // The run that ends by itself may be gone before its window is found.
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-p"}, {}, frames != TEST_E2E_END_HOLD));
    ASSERT_TRUE(TEST_expectLines(&program, TEST_startLines));
    if (frames == TEST_E2E_END_HOLD) {
      EXPECT_EQ(TEST_waitExit(&program), 0);
      EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
    } else {
      ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
      ASSERT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
        return TEST_e2eFrame(s) >= 20 && TEST_e2eButton(s, TGL_BUTTON_C) == 0;
      }));
      ASSERT_TRUE(TEST_keyDown("Escape"));
      EXPECT_EQ(TEST_waitExit(&program), 0);
      TEST_keyUp("Escape");
      EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
    }
    TEST_stop(&program);
    program = TEST_Program();
  }
}

// True when line is a frame-time line for frame: "frame", the number from
// index 6, spaces, "us/frame " from index 14, a count of microseconds.
bool TEST_isFrameTimeLine(const std::string &line, uint32_t frame) {
  std::string number = std::to_string(frame);
  if (line.compare(0, 6, "frame ") != 0 || line.compare(6, number.size(), number) != 0)
    return false;
  for (size_t i = 6 + number.size(); i < 14; i++)
    if (line[i] != ' ') return false;
  if (line.compare(14, 9, "us/frame ") != 0 || line.size() <= 23) return false;
  for (size_t i = 23; i < line.size(); i++)
    if (!isdigit((unsigned char)line[i])) return false;
  return true;
}

bool TEST_isSkippedLine(const std::string &line) {
  if (line.rfind("skipped ", 0) != 0 || line.size() < 16) return false;
  std::string number = line.substr(8, line.size() - 8 - 7);
  if (line.compare(line.size() - 7, 7, " frames") != 0 || number.empty()) return false;
  for (char ch : number)
    if (!isdigit((unsigned char)ch)) return false;
  return atol(number.c_str()) >= 1;
}

// The lines -d adds while the game runs.
bool TEST_isDebugLine(const std::string &line) {
  return TEST_isSkippedLine(line) || line.rfind("frame ", 0) == 0;
}

// -d adds a line before and after the SDL2 set-up and a frame-time line
// every 64 frames (skipped-frames lines may come between them).
TEST_F(Startup, DebugLines) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-d", "-b5"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help",
                                          "initializing frontend", "initializing client program"}));
  for (uint32_t frame = 64; frame <= 192; frame += 64) {
    std::string line;
    do {
      ASSERT_TRUE(TEST_nextLine(&program, &line));
    } while (TEST_isSkippedLine(line));
    EXPECT_TRUE(TEST_isFrameTimeLine(line, frame)) << line;
  }
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  std::vector<std::string> rest = TEST_remainingLines(&program);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "ending ramplet");
  for (size_t i = 0; i + 1 < rest.size(); i++) EXPECT_TRUE(TEST_isDebugLine(rest[i])) << rest[i];
}

// An audio device that cannot be opened is reported once, between the two
// debug lines, and the run goes on silent.
TEST_F(Startup, MissingAudioDeviceIsReportedAndTheRunGoesOn) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-d"}, {"SDL_AUDIODRIVER=no-such-driver"}));
  ASSERT_TRUE(TEST_expectLines(&program,
                               {"starting ramplet", "run with -h for help", "initializing frontend",
                                "SDL: could not initialize audio", "initializing client program"}));
  // Sounds started without a device change nothing visible.
  ASSERT_TRUE(TEST_keyDown("Up"));
  ASSERT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
    return TEST_e2eButton(s, TGL_BUTTON_UP) >= 2;
  }));
  ASSERT_TRUE(TEST_keyUp("Up"));
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  std::vector<std::string> rest = TEST_remainingLines(&program);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "ending ramplet");
  for (size_t i = 0; i + 1 < rest.size(); i++) EXPECT_TRUE(TEST_isDebugLine(rest[i])) << rest[i];
}

}  // namespace
