// Demo file: hex helpers, the recording step, and reading records back,
// including lines that are not in the exact form.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "gf_test_platform.h"
#include "test_client.h"

namespace {

TEST(Hex, ByteToHex) {
  const struct {
    uint8_t b;
    const char *hex;
  } cases[] = {{0x00, "00"}, {0x09, "09"}, {0x0a, "0a"}, {0x7f, "7f"}, {0xa5, "a5"}, {0xff, "ff"}};
  for (const auto &c : cases) {
    char s[3] = {'x', 'x', 'x'};
    EXPECT_EQ(TGL_FE_GF_byteToHex(c.b, s), s);
    EXPECT_STREQ(s, c.hex);
  }
}

TEST(Hex, ByteFromHexReadsBothCases) {
  const struct {
    const char *hex;
    uint8_t b;
  } cases[] = {{"00", 0x00}, {"09", 0x09}, {"0a", 0x0a}, {"7f", 0x7f}, {"a5", 0xa5},
               {"ff", 0xff}, {"FF", 0xff}, {"Ab", 0xab}, {"C0", 0xc0}, {"0D", 0x0d}};
  for (const auto &c : cases) EXPECT_EQ(TGL_FE_GF_byteFromHex(c.hex), c.b) << c.hex;
  for (int b = 0; b < 256; b++) {
    char s[3];
    EXPECT_EQ(TGL_FE_GF_byteFromHex(TGL_FE_GF_byteToHex((uint8_t)b, s)), b);
  }
}

using Recording = TEST_GF_FileTest;

// Runs frames 0..count-1 through the frame loop, holding J in the frames
// for which held(frame) is true.
template <typename Held>
void runRecorded(uint32_t count, Held held) {
  for (uint32_t f = 0; f < count; f++) {
    TEST_GF_keys['j'] = held(f) ? 1 : 0;
    TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
  }
}

TEST_F(Recording, AHeldInFrames10To14ThenTheEndOfTheRun) {
  TGL_FE_GF_setOption('r', 1);
  TGL_FE_GF_demoStart();
  runRecorded(20, [](uint32_t f) { return f >= 10 && f <= 14; });
  TGL_FE_GF_demoEnd();
  std::string file = TEST_GF_readFile("ramplet.rec");
  // The last record marks frame 19, the last one run: a replay runs exactly
  // the frames that ran.
  EXPECT_EQ(file, "0000000a 10\n0000000f 00\n00000013 00\n");
  EXPECT_EQ(file.size(), 36u);
}

TEST_F(Recording, NoPressesLeaveOnlyTheEndRecord) {
  TGL_FE_GF_setOption('r', 1);
  TGL_FE_GF_demoStart();
  runRecorded(30, [](uint32_t) { return false; });
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), "0000001d 00\n");
}

TEST_F(Recording, ButtonBytesAndFrameNumbers) {
  const struct {
    std::vector<uint8_t> held;
    const char *line;
  } cases[] = {
      {{TGL_BUTTON_UP, TGL_BUTTON_RIGHT}, "12345678 03\n"},
      {{TGL_BUTTON_DOWN, TGL_BUTTON_LEFT}, "12345678 0c\n"},
      {{0, 1, 2, 3, 4, 5, 6}, "12345678 7f\n"},
      {{TGL_BUTTON_C}, "12345678 40\n"},
  };
  for (const auto &c : cases) {
    TEST_GF_reset();
    TGL_FE_GF_setOption('r', 1);
    TGL_FE_GF_demoStart();
    ASSERT_NE(TGL_FE_GF_recordFile, nullptr);
    uint8_t held = 0;
    for (uint8_t b : c.held) held = (uint8_t)(held | (1 << b));
    // Frame 0x12345678 has just run with these buttons.
    _TGL_frame = 0x12345679;
    TGL_FE_GF_demoAfterFrame(held);
    // Each record is on disk as soon as it is written.
    EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), c.line);
    // The same buttons again write nothing.
    _TGL_frame++;
    TGL_FE_GF_demoAfterFrame(held);
    EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), c.line);
    TGL_FE_POSIX_reset();
  }
}

using Replay = TEST_GF_FileTest;

// Opens content as the demo file for a replay (p, plus extra options) and
// returns what the first read printed.
std::string openReplay(const std::string &content, const char *options = "") {
  TEST_GF_writeFile("ramplet.rec", content);
  TGL_FE_GF_setOption('p', 1);
  for (const char *o = options; *o; o++) TGL_FE_GF_setOption(*o, 1);
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  return testing::internal::GetCapturedStdout();
}

struct Record {
  uint32_t frame;
  uint8_t buttons;
};

// Reads the records that remain and returns them with what was printed.
std::vector<Record> readAll(std::string *out) {
  std::vector<Record> records;
  testing::internal::CaptureStdout();
  while (TGL_FE_GF_demoNextFrame != TGL_FE_GF_DEMO_END && records.size() < 100) {
    records.push_back({TGL_FE_GF_demoNextFrame, TGL_FE_GF_demoNextButtons});
    TGL_FE_GF_readNextDemoRecord();
  }
  *out = testing::internal::GetCapturedStdout();
  return records;
}

TEST_F(Replay, ReproducesTheRecordedCounters) {
  std::vector<uint8_t> counters;
  static std::vector<uint8_t> *sink;
  sink = &counters;
  TEST_clientLoop = [] {
    sink->push_back(TGL_buttonPressed(TGL_BUTTON_A));
    return (uint8_t)1;
  };
  EXPECT_EQ(openReplay("0000000a 10\n0000000f 00\n"), "");
  testing::internal::CaptureStdout();
  for (int f = 0; f < 20; f++) TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "replaying inputs finished\n");
  ASSERT_EQ(counters.size(), 20u);
  EXPECT_EQ(counters[9], 0);
  EXPECT_EQ(counters[10], 1);
  EXPECT_EQ(counters[14], 5);
  EXPECT_EQ(counters[15], 0);
  EXPECT_EQ(TGL_FE_GF_recordFile, nullptr);
  EXPECT_NE(TGL_FE_GF_parameters['p'], 0);
}

TEST_F(Replay, LastRecordStaysInForceAfterTheEnd) {
  openReplay("00000002 20\n");
  std::string out;
  std::vector<Record> records = readAll(&out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(out, "replaying inputs finished\n");
  EXPECT_EQ(TGL_FE_GF_buttonStates, 0x20);
  EXPECT_NE(TGL_FE_buttonPressed(TGL_BUTTON_B), 0);
  EXPECT_EQ(TGL_FE_GF_paused, 0);
}

TEST_F(Replay, EndWithRecordSwitchesToAppending) {
  openReplay("00000002 20\n", "rP");
  std::string out;
  readAll(&out);
  EXPECT_EQ(TGL_FE_GF_parameters['p'], 0);
  EXPECT_EQ(TGL_FE_GF_parameters['P'], 0);
  EXPECT_NE(TGL_FE_GF_parameters['r'], 0);
  ASSERT_NE(TGL_FE_GF_recordFile, nullptr);
  // Recording compares against the byte just applied: B still held writes
  // nothing, a release appends.
  _TGL_frame = 4;
  TGL_FE_GF_demoAfterFrame(1 << TGL_BUTTON_B);
  _TGL_frame = 5;
  TGL_FE_GF_demoAfterFrame(0);
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), "00000002 20\n00000004 00\n");
}

TEST_F(Replay, EndWithStartPausedPauses) {
  openReplay("00000002 20\n", "S");
  std::string out;
  readAll(&out);
  EXPECT_EQ(TGL_FE_GF_paused, 1);
}

TEST_F(Replay, EmptyFileEndsAtOnce) {
  EXPECT_EQ(openReplay(""), "replaying inputs finished\n");
  EXPECT_EQ(TGL_FE_GF_demoNextFrame, TGL_FE_GF_DEMO_END);
  EXPECT_EQ(TGL_FE_GF_recordFile, nullptr);
}

struct LineCase {
  const char *name;
  std::string content;
  std::vector<Record> records;
  uint32_t skipped;
};

// Files of every kind of line, with the records the reader finds in them.
std::vector<LineCase> lineCases() {
  std::string longLine =
      "00000005 01" + std::string(52, 'x') + "00000009 7f" + std::string(126, 'y');
  static const char withNul[] =
      "0000\0"
      "000 01\n00000003 04\n00000008 05\0tail\n";
  static const char onlyNul[] = "\0\0\0\0\0\0\0\0\0\0\0\0\n";
  return {
      {"well formed", "00000001 02\n000000ff 7f\n", {{1, 0x02}, {255, 0x7f}}, 0},
      {"upper case", "0000ABCD 1F\n", {{0xabcd, 0x1f}}, 0},
      {"no trailing newline", "00000001 02\n00000007 03", {{1, 2}, {7, 3}}, 0},
      {"carriage return", "00000007 03\r\n", {{7, 3}}, 0},
      {"unreadable lines",
       "short\n\n0000000g 10\n000000001 10\n0000000a 1z\n00000014 02\n",
       {{20, 2}},
       5},
      {"only unreadable", "zz\n0000000\n", {}, 2},
      {"200-character line", longLine + "\n00000006 02\n", {{5, 1}, {6, 2}}, 0},
      {"NUL bytes", std::string(withNul, sizeof withNul - 1), {{3, 4}, {8, 5}}, 1},
      {"NUL only", std::string(onlyNul, sizeof onlyNul - 1), {}, 1},
  };
}

TEST_F(Replay, LinesNotInTheExactForm) {
  for (const LineCase &c : lineCases()) {
    SCOPED_TRACE(c.name);
    TEST_GF_reset();
    std::string out = openReplay(c.content);
    std::string rest;
    std::vector<Record> records = readAll(&rest);
    out += rest;
    ASSERT_EQ(records.size(), c.records.size());
    for (size_t i = 0; i < records.size(); i++) {
      EXPECT_EQ(records[i].frame, c.records[i].frame) << i;
      EXPECT_EQ(records[i].buttons, c.records[i].buttons) << i;
    }
    std::string expected = "replaying inputs finished\n";
    if (c.skipped) expected += "skipped " + std::to_string(c.skipped) + " unreadable demo lines\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(TGL_FE_GF_recordFile, nullptr);
  }
}

// A rewind reads its file once when it starts and counts the frames it will
// run: up to the frame in which the reader applies the last record it can
// read, a record of a frame already passed applying one frame later. The
// rewind then ends exactly there.
TEST_F(Replay, ARewindCountsTheFramesTheReaderRuns) {
  std::vector<LineCase> cases = lineCases();
  cases.push_back({"repeated frame", "00000002 10\n00000002 20\n", {{2, 0x10}, {2, 0x20}}, 0});
  cases.push_back(
      {"frame that has passed", "00002fff 10\n00000005 20\nzz\n", {{0x2fff, 0x10}, {5, 0x20}}, 1});
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.name);
    TEST_GF_reset();
    // The frame in which each record applies: its own, or the one after the
    // record before it.
    uint64_t frames = 0;
    for (size_t i = 0; i < c.records.size(); i++)
      frames = i > 0 && c.records[i].frame <= frames - 1 ? frames + 1 : c.records[i].frame + 1;
    openReplay(c.content, "PS");
    EXPECT_EQ(TGL_FE_GF_demoRewindFrames, frames);
    EXPECT_EQ(TGL_FE_GF_rewindProgress(), 0);
    testing::internal::CaptureStdout();
    TGL_FE_GF_runDueFrames(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(TGL_FE_GF_demoRewinding(), 0);
    EXPECT_EQ(_TGL_frame, frames);
    if (frames) {
      EXPECT_EQ(TGL_FE_GF_rewindProgress(), 1000);
    }
  }
  // Records past the 32-bit frames still count one frame each.
  TEST_GF_reset();
  openReplay("fffffffe 10\nfffffffe 20\n", "P");
  EXPECT_EQ(TGL_FE_GF_demoRewindFrames, 0x100000000ull);
}

// A demo file that cannot be read twice (a pipe, which a tool may read) is
// replayed as before, without a count: its progress stays 0.
TEST_F(Replay, ARewindFromAPipeRunsWithoutACount) {
  ASSERT_EQ(mkfifo("ramplet.rec", 0600), 0);
  TGL_FE_POSIX_demoAnyKind = 1;
  std::thread writer([] {
    int fd = open("ramplet.rec", O_WRONLY);
    if (fd < 0) return;
    const char demo[] = "00000010 10\n00000020 00\n";
    ssize_t written = write(fd, demo, sizeof demo - 1);
    (void)written;
    close(fd);
  });
  TGL_FE_GF_setOption('p', 1);
  TGL_FE_GF_setOption('P', 1);
  TGL_FE_GF_setOption('S', 1);
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  writer.join();
  EXPECT_EQ(TGL_FE_GF_demoRewindFrames, 0u);
  TGL_FE_GF_runDueFrames(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "replaying inputs finished\n");
  EXPECT_EQ(_TGL_frame, 0x21u);
  EXPECT_EQ(TGL_FE_GF_rewindProgress(), 0);
  TGL_FE_POSIX_demoAnyKind = 0;
}

}  // namespace
