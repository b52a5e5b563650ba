// The layer's life cycle on its platform table: the game's name and what is
// derived from it, the order of start-up, pass and shut-down, each
// member's default on a platform that has none, the audio lock around a
// sound start, the title that follows the pause, and one refusal of
// mayWrite said once.
#include <string.h>

#include <string>
#include <vector>

#include "gf_test_platform.h"
#include "test_client.h"

namespace {

// What the recording platform below was asked, in order.
std::vector<std::string> TEST_calls;
// What TEST_start returns; 0 makes the start-up fail.
uint8_t TEST_startAnswer = 1;
// What TEST_mayWrite returns; 0 stands for another copy running in the same directory.
uint8_t TEST_mayWriteAnswer = 1;
// Set by the lock and cleared by the unlock, so it reads 0 after a sound start only if the lock
// was given back.
uint8_t TEST_audioLocked;

void TEST_log(const std::string &call) {
  TEST_calls.push_back(call);
}

// Options are stored as characters, so the scale is logged as the character itself: -s2 gives
// "start scale 2".
uint8_t TEST_start(const uint8_t *parameters) {
  TEST_log(std::string("start scale ") + (char)parameters['s']);
  return TEST_startAnswer;
}
void TEST_icon(const uint8_t *pixels, uint8_t side) {
  (void)pixels;
  TEST_log("icon " + std::to_string(side));
}
void TEST_end(void) {
  TEST_log("end");
}
uint8_t TEST_enterDataHome(const char *name) {
  TEST_log(std::string("data home ") + name);
  return 1;
}
void TEST_present(const uint8_t *screen) {
  (void)screen;
  TEST_log("present");
}
void TEST_setTitle(const char *title) {
  TEST_log(std::string("title ") + title);
}
void TEST_printLine(const char *line) {
  TEST_log(std::string("line ") + line);
}
void TEST_lockAudio(void) {
  TEST_audioLocked = 1;
  TEST_log("lock");
}
// Logs the sound state at the moment of unlocking, which shows that the sound and its position
// were already set while the lock was held.
void TEST_unlockAudio(void) {
  TEST_log("unlock sound " + std::to_string(SDL_currentSound) + " at " +
           std::to_string(SDL_soundPosition));
  TEST_audioLocked = 0;
}
uint8_t TEST_mayWrite(void) {
  TEST_log("may write");
  return TEST_mayWriteAnswer;
}
// Leaves the buffer untouched and reports no save file, so each run on this table looks like a
// first start.
uint8_t TEST_saveFileRead(const char *name, uint8_t *bytes, uint8_t size) {
  (void)bytes;
  (void)size;
  TEST_log(std::string("read ") + name);
  return TGL_FE_GF_SAVE_MISSING;
}
// Only the first byte is logged, the one at save address 0. A value saved at another address shows
// that a write happened but not what it stored.
uint8_t TEST_saveFileWrite(const char *name, const uint8_t *bytes, uint8_t size) {
  (void)size;
  TEST_log(std::string("write ") + name + " " + std::to_string(bytes[0]));
  return TGL_FE_GF_FILE_OK;
}
// The two answers drive different paths: a missing file on reading lets the start-up go on to
// recording, and a failed open for writing brings up the line that the demo file couldn't be
// opened.
uint8_t TEST_demoFileOpen(const char *name, uint8_t mode) {
  TEST_log(std::string("demo ") + name + " mode " + std::to_string(mode));
  // There is none to read; none can be written.
  return mode == TGL_FE_GF_FILE_READ ? TGL_FE_GF_FILE_MISSING : TGL_FE_GF_FILE_FAILED;
}

// Every member that logs, and the keys of the test platform.
TGL_FE_GF_Platform TEST_recording(void) {
  // Starts from a copy of the test platform's table, so members not replaced below keep working,
  // among them the keys the tests press through TEST_GF_keys. The caller owns the returned table
  // and must keep it alive while the layer uses it.
  TGL_FE_GF_Platform p = *TEST_GF_platform();
  p.start = TEST_start;
  p.icon = TEST_icon;
  p.end = TEST_end;
  p.enterDataHome = TEST_enterDataHome;
  p.present = TEST_present;
  p.setTitle = TEST_setTitle;
  p.printLine = TEST_printLine;
  p.lockAudio = TEST_lockAudio;
  p.unlockAudio = TEST_unlockAudio;
  p.mayWrite = TEST_mayWrite;
  p.saveFileRead = TEST_saveFileRead;
  p.saveFileWrite = TEST_saveFileWrite;
  p.demoFileOpen = TEST_demoFileOpen;
  return p;
}

// A command line: the program's name, then args.
struct TEST_CommandLine {
  // Owns the text that argv points into. A copy of this object would still point at the strings of
  // the first one, so pass the object itself around.
  std::vector<std::string> words;
  std::vector<char *> argv;
  explicit TEST_CommandLine(std::vector<std::string> args) : words(std::move(args)) {
    // The program's name goes in before any pointer is taken, because inserting moves the strings
    // and would leave earlier pointers stale. argv has no closing null entry, so argc() is its
    // only bound.
    words.insert(words.begin(), "game");
    for (std::string &w : words) argv.push_back(w.data());
  }
  int argc() const { return (int)argv.size(); }
};

class Lifecycle : public TEST_GF_FileTest {
 protected:
  // The log and the answers are globals that outlive a test, and some tests set an answer to 0, so
  // each test starts by putting them back.
  void SetUp() override {
    TEST_GF_FileTest::SetUp();
    TEST_calls.clear();
    TEST_startAnswer = 1;
    TEST_mayWriteAnswer = 1;
    TEST_audioLocked = 0;
  }
  // The tests' tables are their own locals, gone by now: the layer's reset
  // must not call into them.
  void TearDown() override {
    TGL_FE_GF_setPlatform(nullptr);
    TEST_GF_FileTest::TearDown();
  }
};

// The calls logged from the first one that starts with first.
std::vector<std::string> TEST_from(const std::string &first) {
  // Matches the start of a call, not the whole of it. Without a match the result is empty, which
  // fails a comparison with any expected list that has entries.
  for (size_t i = 0; i < TEST_calls.size(); i++)
    if (TEST_calls[i].rfind(first, 0) == 0)
      return std::vector<std::string>(TEST_calls.begin() + (long)i, TEST_calls.end());
  return {};
}

}  // namespace

TEST(Names, OnlyASafeNameIsTaken) {
  // The length limit is tried on both sides: a to x is 24 letters and passes, a to y is 25 and
  // does not. A null, an empty name, capitals, spaces, dots, slashes, control characters and bytes
  // above ASCII are refused too.
  const struct {
    const char *name;
    uint8_t safe;
  } cases[] = {{"ramplet", 1},
               {"hello", 1},
               {"a", 1},
               {"tgl-game", 1},
               {"my_game-2", 1},
               {"abcdefghijklmnopqrstuvwx", 1},
               {"abcdefghijklmnopqrstuvwxy", 0},
               {"", 0},
               {nullptr, 0},
               {"Ramplet", 0},
               {"two words", 0},
               {"../up", 0},
               {"a/b", 0},
               {".hidden", 0},
               {"a.b", 0},
               {"line\n", 0},
               {"caf\xc3\xa9", 0},
               {"-", 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(TGL_FE_GF_safeName(c.name), c.safe) << (c.name ? c.name : "(null)");
    TEST_GF_reset();
    TEST_GF_clientName = c.name;
    // A refused name is replaced as a whole, never trimmed or repaired, and the save file, the
    // demo file and both titles all follow the name taken.
    const char *taken = c.safe ? c.name : TGL_CLIENT_NAME_DEFAULT;
    EXPECT_STREQ(TGL_FE_GF_name(), taken);
    EXPECT_EQ(std::string(TGL_FE_GF_saveFileName()), std::string(taken) + ".sav");
    EXPECT_EQ(std::string(TGL_FE_GF_demoFileName()), std::string(taken) + ".rec");
    EXPECT_STREQ(TGL_FE_GF_title(0), taken);
    EXPECT_EQ(std::string(TGL_FE_GF_title(1)), std::string(taken) + " (paused)");
  }
}

TEST_F(Lifecycle, StartPassAndEndInOrderOnTheTable) {
  TEST_GF_clientName = "hello";
  TGL_FE_GF_Platform p = TEST_recording();
  TEST_CommandLine line({"-d", "-s2", "-H", "-q"});
  ASSERT_EQ(TGL_FE_GF_startUp(line.argc(), line.argv.data(), &p), TGL_FE_GF_START_RUN);
  EXPECT_EQ(TEST_clientInitCalls, 1u);
  // The data home is entered before any file is opened, since the files go by bare names such as
  // hello.rec. The unknown -q is reported and the start goes on.
  const std::vector<std::string> start = {
      "line starting hello", "line run with -h for help", "line unknown option -q, ignored",
      "data home hello", "line initializing frontend", "start scale 2", "title hello", "icon 32",
      "line initializing client program",
      // -H alone resumes the game of the demo, which the first run records.
      "demo hello.rec mode 0", "may write", "demo hello.rec mode 1",
      "line couldn't open demo file for writing",
      // Whether it is the first start (no save file): the hint of F1.
      "read hello.sav"};
  EXPECT_EQ(TEST_calls, start);

  // A due pass runs the frame and presents it; the P key pauses it and the
  // title says so; a pass that is not due shows nothing.
  TEST_calls.clear();
  // Traced at the default 40 ms period: the pass at 0 runs frame 0, the pass at 40 is paused but
  // still presents and moves the due time to 80, and the pass at 79 is early and returns 0. That
  // is why the client's loop ran only once.
  EXPECT_EQ(TGL_FE_GF_pass(0), 1);
  TEST_GF_keys['p'] = 1;
  EXPECT_EQ(TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime), 1);
  EXPECT_EQ(TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime - 1), 0);
  const std::vector<std::string> passes = {"present", "line paused", "present",
                                           "title hello (paused)"};
  EXPECT_EQ(TEST_calls, passes);
  EXPECT_EQ(TEST_clientLoopCalls, 1u);

  TEST_calls.clear();
  TGL_FE_GF_shutDown();
  const std::vector<std::string> end = {"line ending hello", "end"};
  EXPECT_EQ(TEST_calls, end);
  EXPECT_EQ(TGL_FE_GF_running, 0);
}

TEST_F(Lifecycle, EscapeEndsTheRunInAPassThatIsNotDue) {
  TGL_FE_GF_Platform p = TEST_recording();
  TEST_CommandLine line({});
  ASSERT_EQ(TGL_FE_GF_startUp(line.argc(), line.argv.data(), &p), TGL_FE_GF_START_RUN);
  EXPECT_EQ(TGL_FE_GF_pass(0), 1);
  // The next frame is due at 40, so the pass at 1 runs no frame, yet it still looks at the keys
  // and ends the run at once.
  TEST_GF_keys['E'] = 1;
  EXPECT_EQ(TGL_FE_GF_pass(1), 0);
  EXPECT_EQ(TGL_FE_GF_running, 0);
  EXPECT_EQ(TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime), 0) << "no pass after the end";
  EXPECT_EQ(TEST_clientLoopCalls, 1u);
}

TEST_F(Lifecycle, HelpAndAFailedStartEndTheStartUp) {
  TGL_FE_GF_Platform p = TEST_recording();
  TEST_GF_clientName = "hello";
  TEST_CommandLine help({"--help"});
  ASSERT_EQ(TGL_FE_GF_startUp(help.argc(), help.argv.data(), &p), TGL_FE_GF_START_HELP);
  // The whole help text is one printLine call with newlines inside it, and nothing else on the
  // platform is called, not even start.
  ASSERT_EQ(TEST_calls.size(), 1u);
  EXPECT_EQ(TEST_calls[0].rfind("line hello\n  made with TGL", 0), 0u) << TEST_calls[0];
  EXPECT_NE(TEST_calls[0].find("\n  -H               run in $XDG_DATA_HOME/hello (desktop menu)"),
            std::string::npos);
  EXPECT_EQ(TGL_FE_GF_running, 0);
  EXPECT_EQ(TEST_clientInitCalls, 0u);

  TEST_GF_reset();
  TEST_calls.clear();
  // A failed start must be the last call logged: no title, no icon, and no end either.
  TEST_startAnswer = 0;
  TEST_CommandLine line({});
  ASSERT_EQ(TGL_FE_GF_startUp(line.argc(), line.argv.data(), &p), TGL_FE_GF_START_FAILED);
  EXPECT_EQ(TEST_clientInitCalls, 0u) << "the client never starts without a platform";
  EXPECT_EQ(TGL_FE_GF_running, 0);
  EXPECT_EQ(TEST_calls.back(), "start scale 4");
}

TEST_F(Lifecycle, AnUnsafeNameIsSaidAndPlaysAsTheDefault) {
  TGL_FE_GF_Platform p = TEST_recording();
  // Both the capitals and the space break the rule. The warning comes first, and the line after it
  // already uses the default name.
  TEST_GF_clientName = "My Game";
  TEST_CommandLine line({});
  ASSERT_EQ(TGL_FE_GF_startUp(line.argc(), line.argv.data(), &p), TGL_FE_GF_START_RUN);
  ASSERT_GE(TEST_calls.size(), 2u);
  EXPECT_EQ(TEST_calls[0],
            "line the game's name is not 1 to 24 lower-case letters, digits, - or _: it plays as "
            "tgl-game");
  EXPECT_EQ(TEST_calls[1], "line starting tgl-game");
}

TEST_F(Lifecycle, WithoutACommandLineNoLinesAndTheOptionsAsSet) {
  TGL_FE_GF_Platform p = TEST_recording();
  // Options set before the start-up survive it when there is no command line. The volume character
  // '7' reaches the sound code as the number 7, while the scale, never set, is filled in as '4'.
  TGL_FE_GF_setOption('v', '7');
  TGL_FE_GF_setOption('d', 1);
  ASSERT_EQ(TGL_FE_GF_startUp(0, nullptr, &p), TGL_FE_GF_START_RUN);
  EXPECT_EQ(TGL_FE_GF_parameters['v'], '7');
  EXPECT_EQ(TGL_FE_GF_parameters['s'], '4') << "repaired";
  EXPECT_EQ(SDL_volume, 7);
  const std::vector<std::string> start = {
      "line initializing frontend",       "start scale 4", "title ramplet",   "icon 32",
      "line initializing client program", "may write",     "read ramplet.sav"};
  EXPECT_EQ(TEST_calls, start);
  TEST_calls.clear();
  // Without a command line the "ending" line is left out as well, so end is the only call.
  TGL_FE_GF_shutDown();
  EXPECT_EQ(TEST_calls, std::vector<std::string>{"end"});
}

TEST_F(Lifecycle, TheFilesAreNamedAfterTheGame) {
  TGL_FE_GF_Platform p = TEST_recording();
  TEST_GF_clientName = "hello";
  TEST_CommandLine line({"-r"});
  ASSERT_EQ(TGL_FE_GF_startUp(line.argc(), line.argv.data(), &p), TGL_FE_GF_START_RUN);
  // The 9 goes to address 3, so the first byte of the write, which is what gets logged, stays 0.
  // The permission to write is asked once, at the start, and serves both the demo and the save
  // file.
  TGL_save(3, 9);
  EXPECT_EQ(TEST_from("may write"),
            (std::vector<std::string>{"may write", "demo hello.rec mode 1",
                                      "line couldn't open demo file for writing", "read hello.sav",
                                      "write hello.sav 0"}));
}

TEST_F(Lifecycle, AnotherCopyIsSaidOnceAndNothingIsWritten) {
  TGL_FE_GF_Platform p = TEST_recording();
  TEST_mayWriteAnswer = 0;
  TEST_CommandLine line({"-r"});
  ASSERT_EQ(TGL_FE_GF_startUp(line.argc(), line.argv.data(), &p), TGL_FE_GF_START_RUN);
  // Two saves follow the refused recording, yet the platform is asked once and the line appears
  // once. The saved value can still be loaded, because the save memory works without its file.
  TGL_save(3, 9);
  TGL_save(4, 9);
  EXPECT_EQ(TGL_load(3), 9);
  EXPECT_EQ(TEST_from("may write"),
            (std::vector<std::string>{
                "may write",
                "line another ramplet runs in this directory: not writing ramplet.sav or "
                "ramplet.rec",
                "read ramplet.sav"}));
}

TEST_F(Lifecycle, ASoundStartsUnderThePlatformsLock) {
  TGL_FE_GF_Platform p = TEST_recording();
  ASSERT_EQ(TGL_FE_GF_startUp(0, nullptr, &p), TGL_FE_GF_START_RUN);
  TEST_calls.clear();
  // A position other than 0 makes the rewind to the sound's beginning visible in the unlock entry.
  SDL_soundPosition = 500;
  TGL_playSound(TGL_SOUND_RAMP);
  EXPECT_EQ(TEST_calls, (std::vector<std::string>{"lock", "unlock sound 2 at 0"}));
  EXPECT_EQ(TEST_audioLocked, 0);
  // TGL_SOUND_COUNT is no sound, so not even the lock is taken and the log keeps its two entries.
  TGL_playSound(TGL_SOUND_COUNT);
  EXPECT_EQ(TEST_calls.size(), 2u) << "an unknown sound starts nothing";
}

TEST_F(Lifecycle, APlatformWithNoMembersRunsTheGameOnTheDefaults) {
  // The empty braces make every member null, so each call has to fall back on the layer's own
  // default.
  static const TGL_FE_GF_Platform none = {};
  TEST_CommandLine line({"-p", "-S"});
  testing::internal::CaptureStdout();
  ASSERT_EQ(TGL_FE_GF_startUp(line.argc(), line.argv.data(), &none), TGL_FE_GF_START_RUN);
  // No demo file: the replay is off and the game starts paused.
  EXPECT_EQ(TGL_FE_GF_parameters['p'], 0);
  EXPECT_EQ(TGL_FE_GF_paused, 1);
  TGL_FE_GF_setPaused(0);
  // Passes at 0, 40 and 80 each fall exactly on a due time of the 40 ms period, so each runs one
  // frame.
  for (uint32_t i = 0; i < 3; i++) EXPECT_EQ(TGL_FE_GF_pass(i * 40), 1);
  EXPECT_EQ(TEST_clientLoopCalls, 3u);
  // The save memory is the platform's: kept in memory, nothing written.
  TGL_save(1, 5);
  EXPECT_EQ(TGL_load(1), 5);
  EXPECT_EQ(_TGL_FE_saveMemory[1], 5);
  TGL_FE_GF_takeScreenshot(0);
  TGL_FE_GF_shutDown();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no line goes anywhere";
  EXPECT_FALSE(TEST_GF_exists("ramplet.sav"));
  EXPECT_FALSE(TEST_GF_exists("ramplet_0000.ppm"));
}

TEST_F(Lifecycle, AStepRunsOneFrameAndDrawsIt) {
  // The byte 10 is bit 4, button A: it is held from frame 2 and released in frame 3, the last
  // record.
  TEST_GF_writeFile("ramplet.rec", "00000002 10\n00000003 00\n");
  TGL_FE_GF_setOption('P', 1);
  ASSERT_EQ(TGL_FE_GF_startUp(0, nullptr, TEST_GF_platform()), TGL_FE_GF_START_RUN);
  uint32_t drawn = 0;
  TEST_clientLoop = [] {
    // The pixel holds the frame number plus one. A frame that did not draw would leave the
    // previous value behind, and the blank screen's 0 matches no frame.
    TGL_drawPixel(0, 0, (uint8_t)(TGL_frame() + 1));
    return (uint8_t)1;
  };
  for (uint32_t frame = 0; frame < 4; frame++) {
    EXPECT_EQ(TGL_FE_GF_step(), 1);
    EXPECT_EQ(TGL_frame(), frame + 1);
    // Every frame of a rewind is drawn when the platform steps it.
    if (TGL_FE_GF_screen[0] == frame + 1) drawn++;
    EXPECT_EQ(TGL_buttonPressed(TGL_BUTTON_A) != 0, frame == 2) << frame;
  }
  EXPECT_EQ(drawn, 4u);
  // Frame 3 applied the last record, so after four steps the replay has ended and its final
  // buttons stay in force.
  EXPECT_EQ(TGL_FE_GF_demoMode, TGL_FE_GF_DEMO_HELD);
}
