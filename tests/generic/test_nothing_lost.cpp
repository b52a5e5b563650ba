// Nothing lost: what the game saw is what a recording says, every press is
// TEST_seen once, a failing device is said in one line and leaves whole files,
// files of others are never replaced or followed through links, and the
// program ends when it is asked to, also inside a rewind or across a clock
// wrap.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gf_test_platform.h"
#include "gf_watch.h"
#include "test_client.h"

namespace {

// The front-end with the watching client and the option letters set.
void start(const char *options) {
  TEST_GF_reset();
  TEST_watch(options);
}

// Sets a file size limit for the process (the limit a full disk puts on
// writes) and ignores the signal that a write beyond it raises; the old
// limit comes back when it goes out of scope.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous);
    oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = previous;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
  }
  struct rlimit previous;
  void (*oldHandler)(int);
};

// A file size limit that the first write past it lifts: that write fails
// and the ones after it succeed, as after a failure that passes.
struct PassingFileSizeLimit {
  explicit PassingFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous);
    struct sigaction lift;
    memset(&lift, 0, sizeof lift);
    lift.sa_handler = liftLimit;
    sigemptyset(&lift.sa_mask);
    sigaction(SIGXFSZ, &lift, &oldAction);
    struct rlimit limit = previous;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~PassingFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &oldAction, nullptr);
  }
  static void liftLimit(int) {
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  struct rlimit previous;
  struct sigaction oldAction;
};

uint32_t fileMode(const char *name) {
  struct stat st;
  return lstat(name, &st) == 0 ? (uint32_t)(st.st_mode & 07777) : 0xFFFFFFFFu;
}

// Live keys while a replay feeds a recording -----------------------------------

using ReplayKeys = TEST_GF_FileTest;

TEST_F(ReplayKeys, OnlyTheFilesButtonsDriveAReplayThatRecords) {
  // A from frame 10 to 19 in the file; B (and A) held live from the start
  // to frame 24, then nothing.
  const char *demo = "0000000a 10\n00000014 00\n";
  const struct {
    const char *options;
    bool liveDuringReplay;  // live keys reach the game before the replay ends
    const char *file;       // the file after the run (nullptr: unchanged)
  } cases[] = {
      // The recording continues from the file's buttons: B and A from the
      // first frame after the replay, released after frame 24.
      {"pr", false, "0000000a 10\n00000014 00\n00000015 30\n00000019 00\n0000001d 00\n"},
      {"l", false, "0000000a 10\n00000014 00\n00000015 30\n00000019 00\n0000001d 00\n"},
      // Without recording, live keys add to the replay, as designed.
      {"p", true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.options);
    start(c.options);
    TEST_GF_writeFile("ramplet.rec", demo);
    testing::internal::CaptureStdout();
    TGL_FE_GF_demoStart();
    TEST_GF_keys['k'] = 1;
    TEST_GF_keys['j'] = 1;
    while (_TGL_frame < 25) TEST_passes(1);
    TEST_GF_keys['k'] = 0;
    TEST_GF_keys['j'] = 0;
    TEST_passes(5);
    TGL_FE_GF_demoEnd();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(TEST_seen.size(), 30u);
    for (uint32_t f = 0; f <= 20; f++) {
      uint8_t fileA = f >= 10 && f < 20;
      uint8_t expected = (uint8_t)(fileA << TGL_BUTTON_A);
      if (c.liveDuringReplay) expected = (1 << TGL_BUTTON_A) | (1 << TGL_BUTTON_B);
      EXPECT_EQ(TEST_seen[f].buttons, expected) << "frame " << f;
    }
    for (uint32_t f = 21; f < 25; f++)
      EXPECT_EQ(TEST_seen[f].buttons, (1 << TGL_BUTTON_A) | (1 << TGL_BUTTON_B)) << "frame " << f;
    EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), c.file ? c.file : demo);
    TGL_FE_POSIX_reset();
  }
}

// The end record ---------------------------------------------------------------

using EndRecord = TEST_GF_FileTest;

TEST_F(EndRecord, SaysWhereTheRecordingEnded) {
  const struct {
    const char *name;
    uint32_t frames;      // frames run
    uint32_t heldFrom;    // A held from this frame on ...
    uint32_t heldBefore;  // ... up to this one (excluded)
    const char *file;
  } cases[] = {
      // No button at the end: the last frame run, 19.
      {"released", 20, 10, 15, "0000000a 10\n0000000f 00\n00000013 00\n"},
      // Held at the end: the frame after the last one run.
      {"held", 20, 10, 20, "0000000a 10\n00000014 00\n"},
      // Released in the last frame run: its record already says so.
      {"released in the last frame", 20, 10, 19, "0000000a 10\n00000013 00\n"},
      {"nothing pressed", 5, 0, 0, "00000004 00\n"},
      {"held throughout", 3, 0, 3, "00000000 10\n00000003 00\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start("r");
    TGL_FE_GF_demoStart();
    for (uint32_t f = 0; f < c.frames; f++) {
      TEST_GF_keys['j'] = f >= c.heldFrom && f < c.heldBefore;
      TEST_passes(1);
    }
    TGL_FE_GF_demoEnd();
    EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), c.file);
    TGL_FE_POSIX_reset();
  }
}

TEST_F(EndRecord, AReplayOfARunEndedWithAButtonHeldReleasesIt) {
  start("r");
  TGL_FE_GF_demoStart();
  TEST_GF_keys['d'] = 1;  // right, from frame 5 to the end
  for (uint32_t f = 0; f < 10; f++) {
    TEST_GF_keys['d'] = f >= 5;
    TEST_passes(1);
  }
  TGL_FE_GF_demoEnd();
  std::vector<TEST_Seen> live = TEST_seen;

  start("p");
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  TEST_passes(30);
  TGL_FE_GF_demoEnd();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(TEST_seen.size(), 30u);
  for (uint32_t f = 0; f < 10; f++) EXPECT_EQ(TEST_seen[f].buttons, live[f].buttons) << f;
  for (uint32_t f = 10; f < 30; f++) EXPECT_EQ(TEST_seen[f].buttons, 0) << f;
}

// A failing demo write -----------------------------------------------------------

using DemoWrite = TEST_GF_FileTest;

TEST_F(DemoWrite, AFailedWriteSaysSoStopsAndLeavesWholeLines) {
  // The file size limit stands for a full disk: a write beyond it fails,
  // the part of a record before it is written.
  const struct {
    const char *name;
    const char *options;
    const char *before;  // the file before the run, or nullptr
    rlim_t limit;
    const char *file;
  } cases[] = {
      {"first record", "r", nullptr, 6, ""},
      {"third record", "r", nullptr, 30, "00000001 10\n00000002 00\n"},
      {"fifth record", "r", nullptr, 48, "00000001 10\n00000002 00\n00000003 10\n00000004 00\n"},
      // A held in the last frame run, 7: only the end record does not fit,
      // and the press of frame 7 goes with it.
      {"end record", "r", nullptr, 84,
       "00000001 10\n00000002 00\n00000003 10\n00000004 00\n00000005 10\n00000006 00\n"},
      {"append after a load", "l", "00000000 00\n", 18, "00000000 00\n"},
      // The line feed that ends the file's open last line fits; the record
      // after it does not.
      {"open last line", "l", "00000000 00", 18, "00000000 00\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(c.options);
    // Each case starts from no demo (-r keeps one it finds).
    unlink("ramplet.rec");
    if (c.before) TEST_GF_writeFile("ramplet.rec", c.before);
    testing::internal::CaptureStdout();
    {
      FileSizeLimit limit(c.limit);
      TGL_FE_GF_demoStart();
      // A toggles every frame from frame 1 on: a record per frame.
      for (uint32_t f = 0; f < 8; f++) {
        TEST_GF_keys['j'] = f % 2 == 1;
        TEST_passes(1);
      }
      TGL_FE_GF_demoEnd();
    }
    std::string out = testing::internal::GetCapturedStdout();
    std::string expected = c.before ? "replaying inputs finished\n" : "";
    EXPECT_EQ(out, expected + "couldn't write demo file: recording stopped\n");
    EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), c.file);
    EXPECT_EQ(TGL_FE_GF_parameters['r'], 0);
    EXPECT_EQ(TGL_FE_GF_recordFile, nullptr);
    // The game ran on with the live keys.
    EXPECT_EQ(TEST_seen.size(), 8u + (c.before ? 1u : 0u));
    TGL_FE_POSIX_reset();
  }
}

// A recording stopped by a failed write never ends holding a button, or its
// replay would hold it for ever: an end record of no button is appended
// for the frame of the failed record, or, when that does not fit either,
// the file is cut back to its last record of no button.
TEST_F(DemoWrite, AStoppedRecordingEndsWithNoButtonHeld) {
  // The buttons of frames 0 to 7: A, release, A, A and B, B, release. The
  // whole recording is 1 10, 2 00, 3 10, 4 30, 5 20, 6 00 and the end
  // record 7 00.
  const char *const keys[8] = {"", "j", "", "j", "jk", "k", "", ""};
  const std::string upToRelease = "00000001 10\n00000002 00\n";
  const struct {
    const char *name;
    rlim_t limit;
    bool passing;  // only the first write past the limit fails
    std::string file;
  } cases[] = {
      {"a press while A is held, full disk", 36, false, upToRelease},
      {"a release while B is held, full disk", 60, false, upToRelease},
      {"a press while A is held, a failure that passes", 36, true,
       upToRelease + "00000003 10\n00000004 00\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start("r");
    unlink("ramplet.rec");
    auto record = [&]() {
      TGL_FE_GF_demoStart();
      for (const char *held : keys) {
        TEST_GF_keys['j'] = strchr(held, 'j') != nullptr;
        TEST_GF_keys['k'] = strchr(held, 'k') != nullptr;
        TEST_passes(1);
      }
      TGL_FE_GF_demoEnd();
    };
    testing::internal::CaptureStdout();
    if (c.passing) {
      PassingFileSizeLimit limit(c.limit);
      record();
    } else {
      FileSizeLimit limit(c.limit);
      record();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "couldn't write demo file: recording stopped\n");
    EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), c.file);
    TGL_FE_POSIX_reset();
  }
}

TEST_F(DemoWrite, AnAppendAfterAnOpenLastLineStartsANewLine) {
  start("l");
  TEST_GF_writeFile("ramplet.rec", "00000002 10\n00000003 00");
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  TEST_passes(1);  // frames 0..3, then frame 4
  TEST_GF_keys['k'] = 1;
  TEST_passes(1);  // frame 5
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "replaying inputs finished\n");
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"),
            "00000002 10\n00000003 00\n00000005 20\n00000006 00\n");
}

// The end mark and strict hex ------------------------------------------------------

struct ParseCase {
  std::string line;
  bool readable;
};

TEST(DemoRecordFormat, OnlyHexDigitsAndNoEndMark) {
  std::vector<ParseCase> cases = {
      {"ffffffff 10", false}, {"FFFFFFFF 00", false},  {"fFfFfFfF 7f", false},
      {"fffffffe 10", true},  {"7fffffff 01", true},   {"0000000a 1F", true},
      {"0000000g 10", false}, {"0000000G 10", false},  {"0000000/ 10", false},
      {"0000000: 10", false}, {"0000000@ 10", false},  {"0000000` 10", false},
      {"00000000 1g", false}, {"00000000 -1", false},  {"+0000000 10", false},
      {" 0000000 10", false}, {"00000000\t10", false},
  };
  // The bytes 0x10..0x19 (and the same with bit 7 set) are not digits in
  // any position.
  for (int b = 0x10; b <= 0x19; b++) {
    for (int pos : {0, 7, 9, 10}) {
      for (int high : {0, 0x80}) {
        std::string line = "00000000 10";
        line[pos] = (char)(b | high);
        cases.push_back({line, false});
      }
    }
  }
  for (int b = 0; b < 256; b++) {
    bool digit = (b >= '0' && b <= '9') || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F');
    std::string line = "00000000 10";
    line[3] = (char)b;
    cases.push_back({line, digit});
  }
  for (const ParseCase &c : cases) {
    uint32_t frame = 12345;
    uint8_t buttons = 99;
    uint8_t result =
        TGL_FE_GF_parseDemoRecord(c.line.data(), (uint16_t)c.line.size(), &frame, &buttons);
    std::string shown;
    for (char ch : c.line) shown += std::to_string((uint8_t)ch) + " ";
    EXPECT_EQ(result != 0, c.readable) << shown;
    if (!c.readable) {
      EXPECT_EQ(frame, 12345u) << shown;
      EXPECT_EQ(buttons, 99) << shown;
    }
  }
}

using EndMark = TEST_GF_FileTest;

TEST_F(EndMark, ARecordOfTheEndFrameIsSkippedAndALoadEnds) {
  start("l");
  TEST_GF_writeFile("ramplet.rec",
                    "00000002 10\nffffffff 20\n\x10\x10\x10\x10\x10\x10\x10\x10 10\n");
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  TEST_passes(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "replaying inputs finished\nskipped 2 unreadable demo lines\n");
  // The load ended at frame 2 (then frame 3 ran) and is recording.
  EXPECT_EQ(_TGL_frame, 4u);
  EXPECT_EQ(TGL_FE_GF_demoMode, TGL_FE_GF_DEMO_RECORD);
  ASSERT_EQ(TEST_seen.size(), 4u);
  EXPECT_EQ(TEST_seen[2].buttons, 1 << TGL_BUTTON_A);
  EXPECT_EQ(TEST_seen[3].buttons, 0);
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec").substr(36), "00000003 00\n");
}

// A record whose frame has passed (a repeated frame number, or one out of
// order) applies in the next frame, so a replay always comes to its end.
TEST_F(EndMark, ARecordOfAFrameThatHasPassedAppliesInTheNextFrame) {
  const uint8_t A = 1 << TGL_BUTTON_A, B = 1 << TGL_BUTTON_B;
  const struct {
    const char *file;
    std::vector<uint8_t> buttons;  // seen in frames 0, 1, ...
  } cases[] = {{"00000002 10\n00000002 20\n", {0, 0, A, B, B}},
               {"00000003 10\n00000001 20\n00000001 00\n", {0, 0, 0, A, B, 0, 0}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    start("P");
    // A replay that never ends is cut off at the first poll.
    TEST_GF_rewindPollAnswer = 0;
    TEST_GF_writeFile("ramplet.rec", c.file);
    TGL_FE_GF_demoStart();
    TEST_passes(1);
    EXPECT_EQ(TGL_FE_GF_running, 1);
    EXPECT_EQ(TGL_FE_GF_demoRewinding(), 0);
    std::vector<uint8_t> buttons;
    for (const TEST_Seen &f : TEST_seen) buttons.push_back(f.buttons);
    EXPECT_EQ(buttons, c.buttons);
  }
}

// A rewind polls the platform ------------------------------------------------------

using RewindPoll = TEST_GF_FileTest;

std::vector<uint32_t> pollFrames;
uint32_t quitAtPoll;

uint8_t scriptedPoll(void) {
  pollFrames.push_back(_TGL_frame);
  return (uint8_t)(TEST_GF_rewindPolls != quitAtPoll);
}

TEST_F(RewindPoll, EveryFewThousandFramesAndAQuitEndsTheRun) {
  const struct {
    const char *demo;
    uint32_t quitAt;  // the poll that asks to quit, 0: none
    std::vector<uint32_t> polls;
    uint32_t frames;  // iterations of the pass
  } cases[] = {
      // A rewind to frame 12288 ends by itself after three polls.
      {"00003000 10\n", 0, {4095, 8191, 12287}, 12290},
      {"00ffffff 10\n", 1, {4095}, 4096},
      {"fffffffe 10\n", 3, {4095, 8191, 12287}, 12288},
      // A rewind shorter than the poll's period is never polled.
      {"00000ffe 10\n", 0, {}, 4096},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.demo);
    start("P");
    pollFrames.clear();
    quitAtPoll = c.quitAt;
    TEST_GF_rewindPollHook = scriptedPoll;
    TEST_GF_writeFile("ramplet.rec", c.demo);
    testing::internal::CaptureStdout();
    TGL_FE_GF_demoStart();
    EXPECT_EQ(TGL_FE_GF_runDueFrames(0), c.frames);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(pollFrames, c.polls);
    EXPECT_EQ(TGL_FE_GF_running, c.quitAt ? 0 : 1);
    if (c.quitAt) {
      EXPECT_EQ(_TGL_frame, c.frames - 1);
    }
    TGL_FE_POSIX_reset();
  }
}

std::vector<uint16_t> pollProgress;

uint8_t yieldingPoll(void) {
  pollFrames.push_back(_TGL_frame);
  pollProgress.push_back(TGL_FE_GF_rewindProgress());
  return TGL_FE_GF_REWIND_YIELD;
}

// A poll that yields ends the pass; the next due pass goes on with the
// rewind, takes no front-end keys while it does (they are not lost: a key
// held goes on to act after the rewind), shows nothing until the rewind is
// complete, and the game sees exactly what a rewind in one pass gives it.
TEST_F(RewindPoll, AYieldEndsThePassAndTheNextPassGoesOn) {
  const char *demo = "00001000 10\n00002800 00\n";
  start("P");
  TEST_GF_writeFile("ramplet.rec", demo);
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  EXPECT_EQ(TGL_FE_GF_framePass(0), 1);
  testing::internal::GetCapturedStdout();
  std::vector<TEST_Seen> onePass = TEST_seen;
  uint32_t onePassFrame = _TGL_frame;
  ASSERT_EQ(onePassFrame, 0x2802u);

  start("P");
  pollFrames.clear();
  pollProgress.clear();
  TEST_GF_rewindPollHook = yieldingPoll;
  TEST_GF_writeFile("ramplet.rec", demo);
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  // Each pass ends at its first poll, after 4095 frames of its own.
  const uint32_t framesAfter[] = {4095, 8190};
  for (uint32_t frame : framesAfter) {
    EXPECT_EQ(TGL_FE_GF_framePass(0), 0);
    EXPECT_EQ(_TGL_frame, frame);
    EXPECT_EQ(TGL_FE_GF_running, 1);
    EXPECT_EQ(TGL_FE_GF_demoRewinding(), 1);
    // T held from here on: a pass that goes on with the rewind takes no
    // front-end keys.
    TEST_GF_keys['t'] = 1;
  }
  // No screenshot was taken while the rewind went on.
  EXPECT_EQ(TGL_FE_GF_framePass(0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "replaying inputs finished\n");
  EXPECT_EQ(TGL_FE_GF_demoRewinding(), 0);
  EXPECT_EQ(_TGL_frame, onePassFrame);
  auto buttons = [](const std::vector<TEST_Seen> &seen) {
    std::vector<uint8_t> b;
    for (const TEST_Seen &f : seen) b.push_back(f.buttons);
    return b;
  };
  EXPECT_EQ(buttons(TEST_seen), buttons(onePass));
  // The polls see the share of the 10241 frames run.
  EXPECT_EQ(pollFrames, (std::vector<uint32_t>{4095, 8190}));
  EXPECT_EQ(pollProgress, (std::vector<uint16_t>{399, 799}));
  // The next pass, no longer in the rewind, takes T.
  testing::internal::CaptureStdout();
  EXPECT_EQ(TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "screenshot taken\n");
}

// The save file ----------------------------------------------------------------------

using SaveKeep = TEST_GF_FileTest;

std::string saveBytes(uint8_t first) {
  std::string s(32, '\0');
  s[0] = (char)first;
  return s;
}

TEST_F(SaveKeep, AFileThatCannotBeReadOrWrittenIsNeverReplaced) {
  // As root every file can be read; one without write permission is kept
  // all the same.
  const char *unreadable =
      geteuid() == 0
          ? "save file ramplet.sav is read-only: it is left as it is and nothing is saved\n"
          : "couldn't read save file ramplet.sav: it is left as it is and nothing is saved\n";
  const char *readOnly =
      "save file ramplet.sav is read-only: it is left as it is and nothing is saved\n";
  const char *notAFile =
      "couldn't read save file ramplet.sav: it is left as it is and nothing is saved\n";
  const struct {
    const char *name;
    int kind;  // 0 file, 1 directory, 2 named pipe
    mode_t mode;
    const char *line;
    uint8_t firstByte;  // what the game reads of byte 0
  } cases[] = {
      {"mode 0000", 0, 0000, unreadable, (uint8_t)(geteuid() == 0 ? 9 : 0)},
      {"read-only", 0, 0444, readOnly, 9},
      {"read-only for the owner", 0, 0404, readOnly, 9},
      {"directory", 1, 0755, notAFile, 0},
      {"named pipe", 2, 0644, notAFile, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TEST_GF_reset();
    std::filesystem::remove_all("ramplet.sav");
    if (c.kind == 0) {
      TEST_GF_writeFile("ramplet.sav", saveBytes(9));
      ASSERT_EQ(chmod("ramplet.sav", c.mode), 0);
    } else if (c.kind == 1) {
      ASSERT_EQ(mkdir("ramplet.sav", c.mode), 0);
    } else {
      ASSERT_EQ(mkfifo("ramplet.sav", c.mode), 0);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(TGL_load(0), c.firstByte);
    // The memory works; the file is never written.
    TGL_save(0, 42);
    TGL_save(1, 43);
    EXPECT_EQ(TGL_load(0), 42);
    EXPECT_EQ(TGL_load(1), 43);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(fileMode("ramplet.sav"), (uint32_t)c.mode);
    if (c.kind == 0) {
      ASSERT_EQ(chmod("ramplet.sav", 0644), 0);
      EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), saveBytes(9));
    }
    EXPECT_FALSE(TEST_GF_exists("ramplet.sav.tmp"));
    TGL_FE_POSIX_reset();
  }
}

TEST_F(SaveKeep, AReplacedFileKeepsItsPermissionBits) {
  mode_t mask = umask(022);
  for (mode_t mode : {0600, 0640, 0662, 0604}) {
    SCOPED_TRACE(mode);
    TEST_GF_reset();
    TEST_GF_writeFile("ramplet.sav", saveBytes(1));
    ASSERT_EQ(chmod("ramplet.sav", mode), 0);
    testing::internal::CaptureStdout();
    TGL_save(0, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(fileMode("ramplet.sav"), (uint32_t)mode);
    ASSERT_EQ(chmod("ramplet.sav", 0600), 0);
    EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), saveBytes(2));
    TGL_FE_POSIX_reset();
  }
  // A new file gets the usual mode.
  TEST_GF_reset();
  std::filesystem::remove("ramplet.sav");
  TGL_save(0, 3);
  EXPECT_EQ(fileMode("ramplet.sav"), 0644u);
  umask(mask);
}

TEST_F(SaveKeep, AFailingWriteIsSaidOnceAndTheMemoryKeepsItsBytes) {
  const struct {
    const char *name;
    bool fullDisk;  // else a directory where the temporary file goes
  } cases[] = {{"full disk", true}, {"temporary name taken", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TEST_GF_reset();
    std::filesystem::remove_all("ramplet.sav.tmp");
    TEST_GF_writeFile("ramplet.sav", saveBytes(5));
    if (!c.fullDisk) {
      ASSERT_EQ(mkdir("ramplet.sav.tmp", 0755), 0);
    }
    testing::internal::CaptureStdout();
    {
      FileSizeLimit limit(c.fullDisk ? 16 : RLIM_INFINITY);
      for (uint8_t i = 0; i < 5; i++) TGL_save(i, (uint8_t)(10 + i));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "couldn't write save file ramplet.sav\n");
    for (uint8_t i = 0; i < 5; i++) EXPECT_EQ(TGL_load(i), 10 + i);
    EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), saveBytes(5));
    if (c.fullDisk) {
      EXPECT_FALSE(TEST_GF_exists("ramplet.sav.tmp"));
    }
    TGL_FE_POSIX_reset();
  }
}

// A demo name that is not a regular file ------------------------------------------------

using DemoKinds = TEST_GF_FileTest;

// A link (to a file of the player's, or dangling), a named pipe or a
// directory under the demo's name is never replayed or recorded into, and
// never waited on: one line, the demo options off, and the game runs on
// the live keys.
TEST_F(DemoKinds, ANameThatIsNotARegularFileIsLeftAlone) {
  const std::string line =
      "demo file ramplet.rec is not a regular file: it is left as it is and nothing is replayed "
      "or recorded\n";
  const std::string players = "00000001 20\n";  // B from frame 1
  enum Kind { LINK, DANGLING, PIPE, DIRECTORY };
  for (Kind kind : {LINK, DANGLING, PIPE, DIRECTORY}) {
    for (const char *options : {"r", "p", "P", "l"}) {
      SCOPED_TRACE(std::to_string(kind) + " -" + options);
      start(options);
      std::filesystem::remove_all("ramplet.rec");
      std::filesystem::remove("players");
      if (kind != DANGLING) TEST_GF_writeFile("players", players);
      if (kind == LINK || kind == DANGLING) {
        ASSERT_EQ(symlink("players", "ramplet.rec"), 0);
      } else if (kind == PIPE) {
        ASSERT_EQ(mkfifo("ramplet.rec", 0644), 0);
      } else {
        ASSERT_EQ(mkdir("ramplet.rec", 0755), 0);
      }
      struct stat before, after;
      ASSERT_EQ(lstat("ramplet.rec", &before), 0);
      testing::internal::CaptureStdout();
      TGL_FE_GF_demoStart();
      TEST_GF_keys['j'] = 1;
      TEST_passes(3);
      TGL_FE_GF_demoEnd();
      EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
      for (char option : {'p', 'P', 'r'}) EXPECT_EQ(TGL_FE_GF_parameters[(uint8_t)option], 0);
      EXPECT_EQ(TGL_FE_GF_recordFile, nullptr);
      ASSERT_EQ(TEST_seen.size(), 3u);
      for (const TEST_Seen &seen : TEST_seen) EXPECT_EQ(seen.buttons, 1u << TGL_BUTTON_A);
      ASSERT_EQ(lstat("ramplet.rec", &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      if (kind == DANGLING) {
        EXPECT_FALSE(TEST_GF_exists("players"));
      } else {
        EXPECT_EQ(TEST_GF_readFile("players"), players);
      }
      TGL_FE_POSIX_reset();
    }
  }
}

// Screenshots and planted links ---------------------------------------------------------

using Shots = TEST_GF_FileTest;

TEST_F(Shots, AFailedShotLeavesNoFileAndSaysSo) {
  const struct {
    const char *name;
    bool replace;  // a second shot of the same frame
  } cases[] = {{"new file", false}, {"second shot of a frame", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TEST_GF_reset();
    std::filesystem::remove("ramplet_0007.ppm");
    testing::internal::CaptureStdout();
    if (c.replace) TGL_FE_GF_takeScreenshot(7);
    {
      FileSizeLimit limit(1000);
      TGL_FE_GF_takeScreenshot(7);
    }
    std::string out = testing::internal::GetCapturedStdout();
    std::string expected = c.replace ? "screenshot taken\n" : "";
    EXPECT_EQ(out, expected + "couldn't write screenshot ramplet_0007.ppm\n");
    // The first shot is kept whole, or there is none.
    if (c.replace) {
      EXPECT_EQ(TEST_GF_readFile("ramplet_0007.ppm").size(), 12301u);
    } else {
      EXPECT_FALSE(TEST_GF_exists("ramplet_0007.ppm"));
    }
    // No temporary file or other name stays behind.
    size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
      EXPECT_EQ(entry.path().filename(), "ramplet_0007.ppm");
      files++;
    }
    EXPECT_EQ(files, c.replace ? 1u : 0u);
  }
}

// A shot is written under a temporary name and only then takes its own: no
// write ever goes to a file under the final name, so a partial shot (a
// full disk, a killed run) never bears it. The directory's events show it.
TEST_F(Shots, AShotTakesItsNameOnlyWhenItIsWhole) {
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(
      inotify_add_watch(watch, ".", IN_CREATE | IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
      0);
  testing::internal::CaptureStdout();
  TGL_FE_GF_takeScreenshot(9);  // a new name
  TGL_FE_GF_takeScreenshot(9);  // the run's own shot, replaced
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "screenshot taken\nscreenshot taken\n");
  std::vector<uint32_t> finalNameEvents;
  alignas(struct inotify_event) char events[16384];
  ssize_t n;
  while ((n = read(watch, events, sizeof events)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const struct inotify_event *e = (const struct inotify_event *)(events + at);
      if (e->len && strcmp(e->name, "ramplet_0009.ppm") == 0) finalNameEvents.push_back(e->mask);
      at += (ssize_t)(sizeof *e + e->len);
    }
  }
  close(watch);
  EXPECT_EQ(TEST_GF_readFile("ramplet_0009.ppm").size(), 12301u);
  // The name comes twice, each time whole: renamed onto it, or made as a
  // second name of the written file.
  ASSERT_EQ(finalNameEvents.size(), 2u);
  for (uint32_t mask : finalNameEvents)
    EXPECT_TRUE(mask == IN_MOVED_TO || mask == IN_CREATE) << std::hex << mask;
}

TEST_F(Shots, OtherFilesAreKeptAndThisRunsOwnShotIsReplaced) {
  TEST_GF_writeFile("ramplet_0000.ppm", "an older run's shot");
  TEST_GF_writeFile("ramplet_0000-2.ppm", "another one");
  testing::internal::CaptureStdout();
  TGL_FE_GF_screen[0] = 0xe0;
  TGL_FE_GF_takeScreenshot(0);
  TGL_FE_GF_takeScreenshot(0x10000);  // the same name
  TGL_FE_GF_screen[0] = 0x03;
  TGL_FE_GF_takeScreenshot(0);
  TGL_FE_GF_takeScreenshot(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "screenshot taken\nscreenshot taken\nscreenshot taken\nscreenshot taken\n");
  EXPECT_EQ(TEST_GF_readFile("ramplet_0000.ppm"), "an older run's shot");
  EXPECT_EQ(TEST_GF_readFile("ramplet_0000-2.ppm"), "another one");
  std::string own = TEST_GF_readFile("ramplet_0000-3.ppm");
  ASSERT_EQ(own.size(), 12301u);
  EXPECT_EQ((uint8_t)own[15], 255);  // the last shot's blue pixel
  EXPECT_FALSE(TEST_GF_exists("ramplet_0000-4.ppm"));
  EXPECT_EQ(TEST_GF_readFile("ramplet_0001.ppm").size(), 12301u);
  // A new run: this run's names are not its own.
  TEST_GF_reset();
  testing::internal::CaptureStdout();
  TGL_FE_GF_takeScreenshot(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "screenshot taken\n");
  EXPECT_EQ(TEST_GF_readFile("ramplet_0001-2.ppm").size(), 12301u);
}

TEST_F(Shots, PlantedLinksAreNeverFollowed) {
  const struct {
    const char *name;
    const char *link;   // the name the link is planted under
    bool dangling;      // pointing to a file that does not exist
    bool shotTwice;     // a shot of frame 5 before the link is planted
    const char *taken;  // the name the shot takes, or nullptr for a save
  } cases[] = {
      {"screenshot name", "ramplet_0005.ppm", false, false, "ramplet_0005-2.ppm"},
      {"dangling at a screenshot name", "ramplet_0005.ppm", true, false, "ramplet_0005-2.ppm"},
      {"replacement's temporary name", "ramplet_0005.ppm.tmp", false, true, "ramplet_0005.ppm"},
      {"save's temporary name", "ramplet.sav.tmp", false, false, nullptr},
      {"dangling at the save's temporary name", "ramplet.sav.tmp", true, false, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TEST_GF_reset();
    for (const char *name : {"victim", "ramplet_0005.ppm", "ramplet_0005-2.ppm",
                             "ramplet_0005.ppm.tmp", "ramplet.sav", "ramplet.sav.tmp"})
      std::filesystem::remove(name);
    TEST_GF_writeFile("victim", "the player's text");
    testing::internal::CaptureStdout();
    if (c.shotTwice) TGL_FE_GF_takeScreenshot(5);
    ASSERT_EQ(symlink(c.dangling ? "victim-new" : "victim", c.link), 0);
    if (c.taken) {
      TGL_FE_GF_takeScreenshot(5);
      EXPECT_EQ(TEST_GF_readFile(c.taken).size(), 12301u);
    } else {
      TGL_save(3, 3);
      EXPECT_EQ(TEST_GF_readFile("ramplet.sav"),
                std::string(3, '\0') + "\3" + std::string(28, '\0'));
      EXPECT_FALSE(TEST_GF_exists("ramplet.sav.tmp"));
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("couldn't"), std::string::npos) << out;
    EXPECT_EQ(TEST_GF_readFile("victim"), "the player's text");
    EXPECT_FALSE(TEST_GF_exists("victim-new"));
    TGL_FE_POSIX_reset();
  }
}

// Two copies in one directory ---------------------------------------------------------

using TwoCopies = TEST_GF_FileTest;

TEST_F(TwoCopies, ASecondCopyWritesNeitherFileAndSaysSoOnce) {
  // The other copy: a process that holds the directory's lock until told.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  fflush(stdout);
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    int fd = open(".", O_RDONLY | O_DIRECTORY);
    char byte = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    if (read(release[0], &byte, 1) < 0) _exit(1);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  start("r");
  TEST_GF_writeFile("ramplet.sav", saveBytes(4));
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  TEST_GF_keys['j'] = 1;
  TEST_passes(3);
  EXPECT_EQ(TGL_load(0), 4);
  TGL_save(0, 8);
  TGL_save(1, 9);
  EXPECT_EQ(TGL_load(0), 8);
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "another ramplet runs in this directory: not writing ramplet.sav or ramplet.rec\n");
  EXPECT_FALSE(TEST_GF_exists("ramplet.rec"));
  EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), saveBytes(4));
  // The game played on.
  EXPECT_EQ(TEST_seen.size(), 3u);

  // Without a save file the second copy creates none and says no more.
  start("");
  TEST_GF_clientName = "missing";
  testing::internal::CaptureStdout();
  TGL_save(2, 5);
  EXPECT_EQ(TGL_load(2), 5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "another missing runs in this directory: not writing missing.sav or missing.rec\n");
  EXPECT_FALSE(TEST_GF_exists("missing.sav"));
  TEST_GF_clientName = "ramplet";

  byte = 'x';
  EXPECT_EQ(write(release[1], &byte, 1), 1);
  int status = 0;
  EXPECT_EQ(waitpid(other, &status, 0), other);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
  // Once the other copy has gone, the next run writes both.
  start("r");
  TGL_FE_GF_demoStart();
  TGL_save(0, 8);
  TEST_passes(1);
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), saveBytes(8));
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), "00000000 00\n");
}

// The client's end request ----------------------------------------------------------------

using ClientEnd = TEST_GF_FileTest;

TEST_F(ClientEnd, NoFrameRunsAfterTheFrameThatAsksToEnd) {
  const struct {
    const char *name;
    const char *options;
    const char *demo;  // nullptr: no demo
    uint32_t time;     // the pass's clock: frames 0..time/40 are due
  } cases[] = {
      {"catch-up after a stall", "", nullptr, 40 * 10},
      {"first pass after a slow start", "", nullptr, 40 * 100},
      {"rewind", "P", "00000064 10\n", 0},
      {"load", "l", "00000064 10\n", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(c.options);
    if (c.demo) TEST_GF_writeFile("ramplet.rec", c.demo);
    testing::internal::CaptureStdout();
    TGL_FE_GF_demoStart();
    TEST_endInFrame = 3;
    TGL_FE_GF_runDueFrames(c.time);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(TEST_clientLoopCalls, 4u);
    EXPECT_EQ(_TGL_frame, 4u);
    EXPECT_EQ(TGL_FE_GF_running, 0);
    TGL_FE_POSIX_reset();
  }
}

// The clock's wrap -----------------------------------------------------------------------

TEST(ClockWrap, OneFramePerPeriodAndShortSleepsAcrossTheWrap) {
  const struct {
    uint32_t start;  // first due time and clock
    char speed;
  } cases[] = {{0xFFFFFF00u, '3'},
               {0xFFFFFFF0u, '3'},
               {0xFFFFFFFFu, '1'},
               {0xFFFFFC00u, '5'},
               {0x7FFFFF00u, '3'}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.start);
    TEST_GF_reset();
    TEST_watch("");
    TGL_FE_GF_setOption('b', (uint8_t)c.speed);
    uint16_t period = TGL_FE_GF_framePeriod();
    TGL_FE_GF_nextFrameTime = c.start;
    // A fake clock ticking by one millisecond over 2 seconds.
    std::vector<uint32_t> frameTimes;
    for (uint32_t t = 0; t < 2000; t++) {
      uint32_t now = c.start + t;
      uint32_t before = _TGL_frame;
      TGL_FE_GF_framePass(now);
      ASSERT_LE(_TGL_frame - before, 1u) << "at " << t;
      if (_TGL_frame != before) frameTimes.push_back(t);
      ASSERT_LE(TGL_FE_GF_sleepTime(now), period) << "at " << t;
    }
    ASSERT_EQ(frameTimes.size(), (2000u + period - 1) / period);
    for (size_t i = 0; i < frameTimes.size(); i++) EXPECT_EQ(frameTimes[i], i * period) << i;
    // A clock far behind the due time (it jumped back): never a sleep of
    // more than a period.
    for (uint32_t back : {1u, 1000u, 65536u, 0x7FFFFFFFu})
      EXPECT_LE(TGL_FE_GF_sleepTime(TGL_FE_GF_nextFrameTime - back), period) << back;
  }
}

// Taps shorter than a frame ---------------------------------------------------------------

using Taps = TEST_GF_FileTest;

TEST_F(Taps, AButtonTappedBetweenFramesCountsInExactlyOneFrame) {
  const struct {
    uint8_t keyChar;
    uint8_t button;
  } cases[] = {{'w', TGL_BUTTON_UP},    {'U', TGL_BUTTON_UP},    {'s', TGL_BUTTON_DOWN},
               {'D', TGL_BUTTON_DOWN},  {'a', TGL_BUTTON_LEFT},  {'L', TGL_BUTTON_LEFT},
               {'d', TGL_BUTTON_RIGHT}, {'R', TGL_BUTTON_RIGHT}, {'j', TGL_BUTTON_A},
               {'y', TGL_BUTTON_A},     {'z', TGL_BUTTON_A},     {'X', TGL_BUTTON_A},
               {'k', TGL_BUTTON_B},     {'x', TGL_BUTTON_B},     {'Y', TGL_BUTTON_B},
               {'l', TGL_BUTTON_C},     {'c', TGL_BUTTON_C},     {'Z', TGL_BUTTON_C}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keyChar);
    start("");
    TEST_passes(2);
    // Down and up again before the next frame: the key state shows nothing.
    TGL_FE_GF_keyWentDown(c.keyChar);
    // The next pass runs three frames (a catch-up): the tap counts in the
    // first only.
    TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime + 80);
    TEST_passes(1);
    ASSERT_EQ(TEST_seen.size(), 6u);
    for (uint32_t f = 0; f < 6; f++)
      EXPECT_EQ(TEST_seen[f].buttons, f == 2 ? 1 << c.button : 0) << "frame " << f;
  }
}

TEST_F(Taps, FrontEndKeysAndEscapeTappedCountOnce) {
  const struct {
    uint8_t keyChar;
    const char *line;
    const char *heldThenTapped;  // a press, then a tap while held (within the limits)
  } cases[] = {{'p', "paused\n", "resumed\npaused\n"},
               {'i', "volume +\n", "volume +\nvolume +\n"},
               {'u', "volume -\n", "volume -\nvolume -\n"},
               {'m', "speed +\n", "speed +\n"},
               {'n', "speed -\n", "speed -\n"},
               {'t', "screenshot taken\n", "screenshot taken\nscreenshot taken\n"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keyChar);
    start("");
    testing::internal::CaptureStdout();
    TGL_FE_GF_keyWentDown(c.keyChar);
    // A pass with no frame due does not read it; the next due pass does,
    // once.
    TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime - 1);
    TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime);
    TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    // A tap while the key is held is a second press.
    TEST_GF_keys[c.keyChar] = 1;
    testing::internal::CaptureStdout();
    TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime);
    TGL_FE_GF_keyWentDown(c.keyChar);
    TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime);
    TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.heldThenTapped);
  }
  start("");
  TGL_FE_GF_keyWentDown('E');
  EXPECT_EQ(TGL_FE_GF_escapePressed(), 1);
  EXPECT_EQ(TGL_FE_GF_escapePressed(), 0);
  // Escape's tap is kept across passes until it is checked.
  TGL_FE_GF_keyWentDown('E');
  TEST_passes(3);
  EXPECT_EQ(TGL_FE_GF_escapePressed(), 1);
}

TEST_F(Taps, ARecordingHoldsWhatTheGameSaw) {
  start("r");
  TGL_FE_GF_demoStart();
  TEST_passes(5);
  TGL_FE_GF_keyWentDown('j');
  TEST_passes(3);
  TGL_FE_GF_keyWentDown('k');
  TGL_FE_GF_keyWentDown('d');
  TEST_passes(2);
  TGL_FE_GF_demoEnd();
  std::vector<TEST_Seen> live = TEST_seen;
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"),
            "00000005 10\n00000006 00\n00000008 22\n00000009 00\n");
  start("p");
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  TEST_passes(10);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(TEST_seen.size(), live.size());
  for (size_t f = 0; f < TEST_seen.size(); f++) {
    EXPECT_EQ(TEST_seen[f].buttons, live[f].buttons) << f;
    EXPECT_EQ(TEST_seen[f].a, live[f].a) << f;
  }
}

// Start paused with a demo that cannot be read -----------------------------------------------

using StartPaused = TEST_GF_FileTest;

TEST_F(StartPaused, NoDemoFilePausesAtOnce) {
  const struct {
    const char *options;
    bool haveFile;
    bool pausedAtStart;
    uint32_t frames;  // frames run in three passes
  } cases[] = {{"S", false, true, 0},
               {"pS", false, true, 0},
               {"PS", false, true, 0},
               {"lS", false, true, 0},
               {"pS", true, false, 3},
               // The load runs its rewind, then pauses.
               {"lS", true, false, 17}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.options) + (c.haveFile ? " with a file" : " without a file"));
    start(c.options);
    std::filesystem::remove("ramplet.rec");
    if (c.haveFile) TEST_GF_writeFile("ramplet.rec", "00000010 10\n");
    testing::internal::CaptureStdout();
    TGL_FE_GF_demoStart();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(TGL_FE_GF_paused, c.pausedAtStart ? 1 : 0);
    if (!c.haveFile && c.options[0] != 'S') {
      EXPECT_EQ(out, "couldn't open demo file for reading\n");
    }
    // No frame runs while paused.
    testing::internal::CaptureStdout();
    TEST_passes(3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(TEST_seen.size(), c.frames);
    TGL_FE_POSIX_reset();
  }
}

}  // namespace
