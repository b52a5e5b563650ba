// Option repair, implied options, the help text, demo file opening and the
// extension hook.
#include <string>
#include <vector>

#include "gf_test_platform.h"

namespace {

// Parses args (argv[0] first) into the option table and repairs it.
void parseAndApply(std::vector<std::string> args) {
  // The reset comes first so that options parsed for one case cannot carry over into the next.
  TEST_GF_reset();
  // args was passed by value, so adding the program's name leaves the caller's case table as it
  // is.
  args.insert(args.begin(), "ramplet");
  std::vector<char *> argv;
  // The pointers are taken after the insert, because inserting moves the strings and would leave
  // earlier pointers dangling. args must stay unchanged while argv is in use.
  for (std::string &arg : args) argv.push_back(arg.data());
  TGL_FE_paramParse((int)argv.size(), argv.data(), TGL_FE_GF_parameters);
  // The repair works on what the parse left in the table, so it has to come second.
  TGL_FE_GF_applyOptions();
}

// One command line and the state expected after the repair.
struct OptionCase {
  std::vector<std::string> args;
  // These are the digit characters held in the table, not numbers: '4' and not 4.
  char scale, volume, speed;
  uint8_t play, rewind, record, paused;
};

TEST(Options, RepairAndImpliedOptions) {
  // A missing, unreadable or out-of-range value ends as the default: scale '4', volume '4', speed
  // '3'. -l turns on P, p and r, and -P turns on p. Any replay option cancels -S, so "-S -p" ends
  // with paused 0. In the last row "-sv4" and "--scale" are no options, so the scale stays at the
  // '2' that -s2 gave.
  const OptionCase cases[] = {
      {{}, '4', '4', '3', 0, 0, 0, 0},
      {{"-s"}, '4', '4', '3', 0, 0, 0, 0},
      {{"-s9"}, '4', '4', '3', 0, 0, 0, 0},
      {{"-sx"}, '4', '4', '3', 0, 0, 0, 0},
      {{"-s0"}, '0', '4', '3', 0, 0, 0, 0},
      {{"-s8"}, '8', '4', '3', 0, 0, 0, 0},
      {{"-v9"}, '4', '4', '3', 0, 0, 0, 0},
      {{"-v0"}, '4', '0', '3', 0, 0, 0, 0},
      {{"-v8"}, '4', '8', '3', 0, 0, 0, 0},
      {{"-v"}, '4', '4', '3', 0, 0, 0, 0},
      {{"-b0"}, '4', '4', '3', 0, 0, 0, 0},
      {{"-b6"}, '4', '4', '3', 0, 0, 0, 0},
      {{"-b1"}, '4', '4', '1', 0, 0, 0, 0},
      {{"-b5"}, '4', '4', '5', 0, 0, 0, 0},
      {{"-l"}, '4', '4', '3', 1, 1, 1, 0},
      {{"-P"}, '4', '4', '3', 1, 1, 0, 0},
      {{"-p"}, '4', '4', '3', 1, 0, 0, 0},
      {{"-r"}, '4', '4', '3', 0, 0, 1, 0},
      {{"-S"}, '4', '4', '3', 0, 0, 0, 1},
      {{"-S", "-p"}, '4', '4', '3', 1, 0, 0, 0},
      {{"-S", "-P"}, '4', '4', '3', 1, 1, 0, 0},
      {{"-S", "-l"}, '4', '4', '3', 1, 1, 1, 0},
      {{"-s2", "-v7", "-b4", "-sv4", "--scale"}, '2', '7', '4', 0, 0, 0, 0},
  };
  for (const OptionCase &c : cases) {
    std::string name;
    for (const std::string &a : c.args) name += a + " ";
    SCOPED_TRACE("args: " + name);
    parseAndApply(c.args);
    EXPECT_EQ(TGL_FE_GF_parameters['s'], c.scale);
    EXPECT_EQ(TGL_FE_GF_parameters['v'], c.volume);
    EXPECT_EQ(TGL_FE_GF_parameters['b'], c.speed);
    // Flags are compared as truth values, since the table may hold any nonzero value for one that
    // is on. paused below must be exactly 0 or 1.
    EXPECT_EQ(TGL_FE_GF_parameters['p'] != 0, c.play != 0);
    EXPECT_EQ(TGL_FE_GF_parameters['P'] != 0, c.rewind != 0);
    EXPECT_EQ(TGL_FE_GF_parameters['r'] != 0, c.record != 0);
    EXPECT_EQ(TGL_FE_GF_paused, c.paused);
  }
}

TEST(Options, HelpIsTheExactText) {
  TEST_GF_reset();
  // The text is compared byte for byte, so a change to the wording, the spacing or the version
  // line of the help needs the same change here.
  const char *expected =
      "ramplet\n"
      "  made with TGL (TinyGameLoom) library v. 0.1d\n"
      "  SDL2 (generic frontend)\n"
      "controls:\n"
      "  WSAD, arrows     direction buttons\n"
      "  JKL              A, B and C buttons\n"
      "  P                pause/resume\n"
      "  escape           quit\n"
      "  T                take screenshot\n"
      "  G                record a GIF (G again to stop)\n"
      "  U/I              volume -/+\n"
      "  N/M              speed -/+\n"
      "  F1               show the controls\n"
      "possible arguments (if supported):\n"
      "  -h               print help and quit\n"
      "  -sX              scale X times (0 = fullscreen)\n"
      "  -vX              set volume to X (0 to 8)\n"
      "  -bX              boost speed (1 to 5, 3 = normal)\n"
      "  -d               show debug info\n"
      "  -u               use pixel art scaling (scale2x)\n"
      "  -r               record inputs (demo, can be used for saves)\n"
      "  -p               play recorded inputs (demo)\n"
      "  -P               like -p but rewind to end (\"load state\")\n"
      "  -l               turns on -P and -r (save/load via demos)\n"
      "  -S               start paused\n"
      "  -H               run in $XDG_DATA_HOME/ramplet (desktop menu)\n";
  testing::internal::CaptureStdout();
  TGL_FE_GF_printHelp();
  std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(help, expected);

  // 26 lines; every entry line has its key in a 17-character field.
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text that ends in a newline counts as a line. Without the newline after the -H entry the
  // split would give 25 lines, and the count below would fail.
  for (size_t nl; (nl = help.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(help.substr(start, nl - start));
  ASSERT_EQ(lines.size(), 26u);
  for (size_t i : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(lines[i].substr(0, 2), "  ");
    // Two spaces of indent and the 17-character field fill columns 0 to 18, so the description
    // starts at 19. "WSAD, arrows" takes columns 2 to 13, and spaces fill 14 to 18.
    EXPECT_EQ(lines[i][18], ' ');
    EXPECT_NE(lines[i][19], ' ');
  }
}

// A web page's help names only what works in a page: no Escape, no SDL2,
// no window size, data directory or demo file of its own (the address's
// options are the page's arguments); the touch controls where the page has
// them.
TEST(Options, HelpOfAPageNamesOnlyItsKeys) {
  // The last line has no newline here, so that each case can end the text itself or go on with the
  // touch line.
  const char *page =
      "ramplet\n"
      "  made with TGL (TinyGameLoom) library v. 0.1d\n"
      "  web page (generic frontend)\n"
      "controls:\n"
      "  WSAD, arrows     direction buttons\n"
      "  JKL              A, B and C buttons\n"
      "  P                pause/resume\n"
      "  T                take screenshot\n"
      "  G                record a GIF (G again to stop)\n"
      "  U/I              volume -/+\n"
      "  N/M              speed -/+\n"
      "  F1               show the controls\n"
      "possible arguments (if supported):\n"
      "  -h               print help and quit\n"
      "  -vX              set volume to X (0 to 8)\n"
      "  -bX              boost speed (1 to 5, 3 = normal)\n"
      "  -d               show debug info\n"
      "  -u               use pixel art scaling (scale2x)\n"
      "  -S               start paused";
  // The touch bit changes nothing in the page's text and only adds one line at its end.
  const struct {
    uint8_t keys;
    std::string expected;
  } cases[] = {
      {TGL_FE_GF_KEYS_PAGE, std::string(page) + "\n"},
      {TGL_FE_GF_KEYS_PAGE | TGL_FE_GF_KEYS_TOUCH,
       std::string(page) + "\n  touch            the pad, A, B, C and pause beside the picture\n"},
  };
  for (const auto &c : cases) {
    TEST_GF_reset();
    TGL_FE_GF_setKeySet(c.keys);
    testing::internal::CaptureStdout();
    TGL_FE_GF_printHelp();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
  }
  // The key set is kept between calls, so this reset keeps the page's set from reaching a later
  // test.
  TEST_GF_reset();
}

TEST(Options, HelpOptionIsSeenBeforeAnythingElse) {
  // A character after -h does not stop it from being seen, and neither does an option before it.
  for (const char *arg : {"-h", "-hx"}) {
    parseAndApply({"-s2", arg});
    EXPECT_NE(TGL_FE_GF_parameters['h'], 0) << arg;
  }
}

// The messages about the command line: one line per argument that is no
// option or carries a bad value, nothing for good ones and for the
// program's name; every case also parses to the repaired defaults.
TEST(Options, EachBadArgumentIsNamedOnItsOwnLine) {
  // An option with one character too many is still recognised, so -Hx and -dx are bad values,
  // while the longer -sv4 is unknown. '/' is the character just below '0' and tests the lower edge
  // of the range. An empty argument is shown as "" to be visible. A name of 50 characters is cut
  // to 40 and "...", and the two bytes of a non-ASCII letter come out unchanged.
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"-s0", "-s8", "-v0", "-v8", "-b1", "-b5", "-d", "-u", "-r", "-p", "-P", "-l", "-S", "-H"},
       ""},
      {{"-Hx"}, "bad value -Hx: -H takes no value, read as -H\n"},
      {{"-s9"}, "bad value -s9: -s takes 0 to 8, default 4\n"},
      {{"-s"}, "bad value -s: -s takes 0 to 8, default 4\n"},
      {{"-v/"}, "bad value -v/: -v takes 0 to 8, default 4\n"},
      {{"-b0", "-b6"},
       "bad value -b0: -b takes 1 to 5, default 3\nbad value -b6: -b takes 1 to 5, default 3\n"},
      {{"-dx"}, "bad value -dx: -d takes no value, read as -d\n"},
      {{"-q", "-Q1", "-", "--", "--scale", "-sv4", "s2", ""},
       "unknown option -q, ignored\nunknown option -Q1, ignored\nunknown option -, ignored\n"
       "unknown option --, ignored\nunknown option --scale, ignored\nunknown option -sv4, "
       "ignored\nunknown option s2, ignored\nunknown option \"\", ignored\n"},
      {{"\xc3\xa9"}, "unknown option \xc3\xa9, ignored\n"},
      {{std::string(50, 'x')}, "unknown option " + std::string(40, 'x') + "..., ignored\n"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "-s9");  // the program's name is not an argument
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    TEST_GF_reset();
    testing::internal::CaptureStdout();
    // No parse runs before this: the report works from the arguments themselves.
    TGL_FE_GF_reportArguments((int)argv.size(), argv.data());
    // Naming the case by its first argument needs every case to have at least one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.args[0];
  }
}

// --help asks for the help text as -h does; other long forms do not.
TEST(Options, LongHelpSetsTheHelpEntry) {
  // Only the exact word --help counts. One letter more or less does not, nor does -help, which is
  // too long to be -h with a value.
  const struct {
    std::vector<std::string> args;
    uint8_t help;
  } cases[] = {{{"--help"}, 1}, {{"-s2", "--help"}, 1}, {{"--helpx"}, 0},
               {{"--hel"}, 0},  {{"-help"}, 0},         {{}, 0}};
  for (const auto &c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "ramplet");
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    TEST_GF_reset();
    TGL_FE_GF_parseArguments((int)argv.size(), argv.data());
    // back() on an empty vector is undefined, so the case without arguments gets an empty name.
    EXPECT_EQ(TGL_FE_GF_parameters['h'] != 0, c.help != 0) << (c.args.empty() ? "" : c.args.back());
  }
}

TEST(Options, ExtensionAnswersEmptyString) {
  for (const char *request : {"", "version", "anything at all"}) {
    const char *answer = TGL_extension(request);
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer, "");
    // The answer must be the shared empty string itself, not just another string that is empty.
    EXPECT_EQ(answer, TGL_FE_emptyString);
  }
}

using DemoOpen = TEST_GF_FileTest;

TEST_F(DemoOpen, LoadWithoutFileRecordsIntoNewEmptyFile) {
  // l alone does not start a replay or a recording: applyOptions turns it into p, P and r, which
  // demoStart acts on.
  TGL_FE_GF_setOption('l', 1);
  TGL_FE_GF_applyOptions();
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "couldn't open demo file for reading\n");
  EXPECT_EQ(TGL_FE_GF_parameters['p'], 0);
  EXPECT_EQ(TGL_FE_GF_parameters['P'], 0);
  EXPECT_NE(TGL_FE_GF_parameters['r'], 0);
  ASSERT_NE(TGL_FE_GF_recordFile, nullptr);
  // The recording is ended before the file is read. No frame ran, so nothing was recorded.
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), "");
}

// Open file descriptors of this process.
size_t openDescriptors(void) {
  // The directory iterator holds a descriptor of its own while it counts, so the result is one too
  // high each time. Only differences between two calls mean anything.
  size_t count = 0;
  for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    count++;
  }
  return count;
}

// A replay that ends during start-up with r on has already reopened the file
// for appending: start-up opens nothing more, so the handle is not lost and
// the file is not emptied.
TEST_F(DemoOpen, LoadWithReplayEndingAtStartAppendsThroughOneHandle) {
  // Neither content holds a usable record, so the replay is over before the first frame. "zz" is
  // skipped and counted.
  const struct {
    const char *content;
    const char *printed;
  } cases[] = {
      {"", "replaying inputs finished\n"},
      {"zz\n", "replaying inputs finished\nskipped 1 unreadable demo lines\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.content);
    TEST_GF_reset();
    TEST_GF_writeFile("ramplet.rec", c.content);
    TGL_FE_GF_setOption('l', 1);
    TGL_FE_GF_applyOptions();
    // Counted after the demo file is written and before demoStart, so the difference is what
    // start-up opened.
    size_t before = openDescriptors();
    testing::internal::CaptureStdout();
    TGL_FE_GF_demoStart();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(TGL_FE_GF_parameters['p'], 0);
    EXPECT_EQ(TGL_FE_GF_parameters['P'], 0);
    EXPECT_NE(TGL_FE_GF_parameters['r'], 0);
    EXPECT_EQ(TGL_FE_GF_demoNextFrame, TGL_FE_GF_DEMO_END);
    ASSERT_NE(TGL_FE_GF_recordFile, nullptr);
    // The demo file and the lock on the directory.
    EXPECT_EQ(openDescriptors(), before + 2);
    // A is held in frame 0; the record lands after what the file held.
    _TGL_frame = 1;
    // The frame counter is already 1, so the record names the frame before it, 0. The mask of A
    // alone is written as hexadecimal 10, which gives "00000000 10".
    TGL_FE_GF_demoAfterFrame(1 << TGL_BUTTON_A);
    // demoEnd is not called: this reset alone must give back both descriptors, and the record must
    // be in the file afterwards.
    TGL_FE_POSIX_reset();
    EXPECT_EQ(openDescriptors(), before);
    // The old content stays in front, even the unreadable line: the second case ends as "zz", then
    // the new record.
    EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), std::string(c.content) + "00000000 10\n");
  }
}

TEST_F(DemoOpen, PlayWithoutFileGoesOnLiveAndCreatesNothing) {
  // P brings p with it but not r, so a missing file ends the replay and no recording takes its
  // place.
  TGL_FE_GF_setOption('P', 1);
  TGL_FE_GF_applyOptions();
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "couldn't open demo file for reading\n");
  EXPECT_EQ(TGL_FE_GF_parameters['p'], 0);
  EXPECT_EQ(TGL_FE_GF_parameters['P'], 0);
  EXPECT_EQ(TGL_FE_GF_recordFile, nullptr);
  EXPECT_FALSE(TEST_GF_exists("ramplet.rec"));
}

TEST_F(DemoOpen, RecordEmptiesTheFileAndFailsCleanly) {
  // demoStart by itself empties an older demo. Keeping a copy of it belongs to the whole start-up,
  // which the resume tests run.
  TEST_GF_writeFile("ramplet.rec", "00000001 10\n");
  TGL_FE_GF_setOption('r', 1);
  TGL_FE_GF_demoStart();
  ASSERT_NE(TGL_FE_GF_recordFile, nullptr);
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), "");

  // A directory in the file's place is not a file to record into.
  remove("ramplet.rec");
  // Creating the directory needs the name to be free, hence the remove before it. r is still on
  // from the first half, so the next demoStart tries to record again.
  ASSERT_TRUE(std::filesystem::create_directory("ramplet.rec"));
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "demo file ramplet.rec is not a regular file: it is left as it is and nothing is "
            "replayed or recorded\n");
  EXPECT_TRUE(std::filesystem::is_directory("ramplet.rec"));
  // The refusal also turns r off, so the rest of the run does not take itself for a recording.
  EXPECT_EQ(TGL_FE_GF_parameters['r'], 0);
  EXPECT_EQ(TGL_FE_GF_recordFile, nullptr);
}

}  // namespace
