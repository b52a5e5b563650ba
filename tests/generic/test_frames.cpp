// The frame loop of a due pass, its timing per speed level, pause and
// rewind, the debug lines, and the front-end keys.
#include <string>
#include <vector>

#include "gf_test_platform.h"
#include "test_client.h"

namespace {

std::vector<uint8_t> aCounters;  // TGL_buttonPressed(A) in each client frame
std::vector<uint32_t> clientFrames;

uint8_t recordingLoop(void) {
  aCounters.push_back(TGL_buttonPressed(TGL_BUTTON_A));
  clientFrames.push_back(TGL_frame());
  return 1;
}

// Marks one pixel per frame, (frame % 64, frame / 64), and clears nothing:
// the screen then shows which frames drew.
uint8_t markingLoop(void) {
  TGL_drawPixel((int8_t)(TGL_frame() % 64), (int8_t)(TGL_frame() / 64), 1);
  return 1;
}

void resetWithClient(void) {
  TEST_GF_reset();
  aCounters.clear();
  clientFrames.clear();
  TEST_clientLoop = recordingLoop;
}

TEST(FrameLoop, PeriodPerSpeedLevel) {
  const struct {
    char level;
    uint16_t period;
  } cases[] = {{'1', 160}, {'2', 80}, {'3', 40}, {'4', 20}, {'5', 10}};
  for (const auto &c : cases) {
    TEST_GF_reset();
    TGL_FE_GF_setOption('b', (uint8_t)c.level);
    EXPECT_EQ(TGL_FE_GF_framePeriod(), c.period) << c.level;
    // A pass due at time 0 after one second of stall runs the frames of
    // that second and the due one.
    uint32_t frames = TGL_FE_GF_runDueFrames(1000);
    EXPECT_EQ(frames, 1000u / c.period + 1) << c.level;
    EXPECT_EQ(_TGL_frame, frames);
    EXPECT_GT(TGL_FE_GF_nextFrameTime, 1000u);
    EXPECT_LE(TGL_FE_GF_nextFrameTime, 1000u + c.period);
  }
}

TEST(FrameLoop, OneFramePerPeriodWhenOnTime) {
  resetWithClient();
  for (uint32_t i = 0; i < 5; i++) {
    EXPECT_EQ(TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime), 1u);
    EXPECT_EQ(TGL_FE_GF_nextFrameTime, 40 * (i + 1));
  }
  EXPECT_EQ(clientFrames, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST(FrameLoop, ClientEndingStopsRunningAfterThePass) {
  TEST_GF_reset();
  TEST_clientLoop = [] { return (uint8_t)0; };
  TGL_FE_GF_runDueFrames(0);
  EXPECT_EQ(TGL_FE_GF_running, 0);
}

TEST(FrameLoop, PausedRunsNoFrameButMovesTheDueTime) {
  resetWithClient();
  TEST_GF_keys['j'] = 1;
  TGL_FE_GF_runDueFrames(0);  // frame 0 with A held
  TGL_FE_GF_setPaused(1);
  EXPECT_EQ(TGL_FE_GF_runDueFrames(1000), 25u);
  EXPECT_EQ(_TGL_frame, 1u);
  EXPECT_EQ(_TGL_buttonStates[TGL_BUTTON_A], 1);
  EXPECT_EQ(TEST_clientLoopCalls, 1u);
  EXPECT_EQ(TGL_FE_GF_nextFrameTime, 1040u);
  // On resume the next frame comes one period later, not in a burst.
  TGL_FE_GF_setPaused(0);
  EXPECT_EQ(TGL_FE_GF_runDueFrames(1040), 1u);
  EXPECT_EQ(_TGL_frame, 2u);
  EXPECT_EQ(_TGL_buttonStates[TGL_BUTTON_A], 2);
}

TEST(FrameLoop, HoldCountersFromKeys) {
  resetWithClient();
  TEST_GF_keys['j'] = 1;
  for (int i = 0; i < 300; i++) TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
  TEST_GF_keys['j'] = 0;
  TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
  ASSERT_EQ(aCounters.size(), 301u);
  EXPECT_EQ(aCounters[0], 1);
  EXPECT_EQ(aCounters[1], 2);
  EXPECT_EQ(aCounters[253], 254);
  EXPECT_EQ(aCounters[254], 255);
  EXPECT_EQ(aCounters[299], 255);
  EXPECT_EQ(aCounters[300], 0);
}

TEST(FrameLoop, DebugLines) {
  resetWithClient();
  TGL_FE_GF_setOption('d', 1);
  testing::internal::CaptureStdout();
  TGL_FE_GF_runDueFrames(40 * 63);  // frames 0..63
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(_TGL_frame, 64u);
  // The frame-time line comes when the frame counter reaches 64, then the
  // skipped-frames line once for the pass.
  EXPECT_EQ(out.rfind("frame 64      us/frame ", 0), 0u) << out;
  size_t newline = out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(out.substr(newline + 1), "skipped 63 frames\n");
  EXPECT_EQ(TGL_FE_GF_frameTimes, 0);

  // One iteration prints nothing; without -d nothing at all.
  testing::internal::CaptureStdout();
  TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
  TGL_FE_GF_setOption('d', 0);
  TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime + 40 * 200);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(DebugLines, FrameTimeLine) {
  const struct {
    uint32_t frame;
    int32_t frameTimes;
    const char *line;
  } cases[] = {
      {64, 128000, "frame 64      us/frame 2000"},
      {128, 0, "frame 128     us/frame 0"},
      {192, 1000, "frame 192     us/frame 15"},
      {256, -1000, "frame 256     us/frame -15"},
      {1234567, 100000, "frame 1234567 us/frame 1562"},
      {12345678, 64000, "frame 12345678 s/frame 1000"},
      {4294967232u, 64000, "frame 4294967232 frame 1000"},
      // Microseconds below one per frame, and times no millisecond clock
      // could tell apart.
      {320, 63, "frame 320     us/frame 0"},
      {384, 64 * 37, "frame 384     us/frame 37"},
      {448, 64 * 1501 + 63, "frame 448     us/frame 1501"},
  };
  for (const auto &c : cases) {
    char line[TGL_FE_GF_FRAME_LINE_SIZE];
    TGL_FE_GF_frameTimeLine(c.frame, c.frameTimes, line);
    EXPECT_STREQ(line, c.line) << c.frame;
  }
}

TEST(DebugLines, SkippedFramesLine) {
  const struct {
    uint32_t frames;
    const char *line;
  } cases[] = {{2, "skipped 1 frames"}, {26, "skipped 25 frames"}, {1001, "skipped 1000 frames"}};
  for (const auto &c : cases) {
    char line[TGL_FE_GF_SKIPPED_LINE_SIZE];
    TGL_FE_GF_skippedFramesLine(c.frames, line);
    EXPECT_STREQ(line, c.line);
  }
}

using Rewind = TEST_GF_FileTest;

// A demo whose last record is for frame 50.
const char *rewindDemo = "0000000a 10\n00000032 00\n";

TEST_F(Rewind, RunsTheWholeDemoInOnePass) {
  resetWithClient();
  TEST_GF_writeFile("ramplet.rec", rewindDemo);
  TGL_FE_GF_setOption('P', 1);
  TGL_FE_GF_applyOptions();
  testing::internal::CaptureStdout();
  TGL_FE_GF_demoStart();
  uint32_t frames = TGL_FE_GF_runDueFrames(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "replaying inputs finished\n");
  // Frames 0..50 back to back without moving the due time, then frame 51.
  EXPECT_EQ(frames, 52u);
  EXPECT_EQ(_TGL_frame, 52u);
  EXPECT_EQ(TGL_FE_GF_nextFrameTime, 40u);
  ASSERT_EQ(aCounters.size(), 52u);
  EXPECT_EQ(aCounters[9], 0);
  EXPECT_EQ(aCounters[10], 1);
  EXPECT_EQ(aCounters[49], 40);
  EXPECT_EQ(aCounters[50], 0);
}

// Of a rewind only the last frame, the one that reaches the end of the
// demo, draws; the frames after it draw again.
TEST_F(Rewind, OnlyItsLastFrameDraws) {
  for (uint8_t paused : {0, 1}) {
    SCOPED_TRACE(paused ? "start paused" : "not paused");
    TEST_GF_reset();
    TEST_clientLoop = markingLoop;
    TEST_GF_writeFile("ramplet.rec", rewindDemo);
    TGL_FE_GF_setOption('P', 1);
    TGL_FE_GF_setOption('S', paused);
    TGL_FE_GF_applyOptions();
    TGL_FE_GF_demoStart();
    testing::internal::CaptureStdout();
    // Frames 0..50, the last record's; then frame 51 unless paused.
    TGL_FE_GF_runDueFrames(0);
    testing::internal::GetCapturedStdout();
    std::vector<int> drawn;
    for (int i = 0; i < 64 * 64; i++)
      if (TGL_FE_GF_screen[i]) drawn.push_back(i);
    std::vector<int> expected = {50};
    if (!paused) expected.push_back(51);
    EXPECT_EQ(drawn, expected);
    TGL_FE_GF_setPaused(0);
    TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
    EXPECT_EQ(TGL_FE_GF_screen[_TGL_frame - 1], 1);
  }
}

TEST_F(Rewind, PausePressedBeforeTheRewindLetsItFinishAndHolds) {
  resetWithClient();
  TEST_GF_writeFile("ramplet.rec", rewindDemo);
  TGL_FE_GF_setOption('P', 1);
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_demoStart();
  TGL_FE_GF_setPaused(1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(TGL_FE_GF_runDueFrames(0), 52u);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(_TGL_frame, 51u);  // the rewind ran 0..50, then the pause holds
  EXPECT_EQ(TGL_FE_GF_paused, 1);
  EXPECT_EQ(TGL_FE_GF_demoNextFrame, TGL_FE_GF_DEMO_END);
  EXPECT_EQ(TGL_FE_GF_runDueFrames(1000), 25u);
  EXPECT_EQ(_TGL_frame, 51u);
}

TEST_F(Rewind, StartPausedPausesWhenTheReplayEnds) {
  resetWithClient();
  TEST_GF_writeFile("ramplet.rec", rewindDemo);
  TGL_FE_GF_setOption('l', 1);
  TGL_FE_GF_setOption('S', 1);
  TGL_FE_GF_applyOptions();
  EXPECT_EQ(TGL_FE_GF_paused, 0);
  TGL_FE_GF_demoStart();
  testing::internal::CaptureStdout();
  TGL_FE_GF_runDueFrames(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "replaying inputs finished\n");
  EXPECT_EQ(_TGL_frame, 51u);
  EXPECT_EQ(TGL_FE_GF_paused, 1);
  // Recording goes on in the same file after the replay.
  EXPECT_EQ(TGL_FE_GF_parameters['p'], 0);
  EXPECT_EQ(TGL_FE_GF_parameters['P'], 0);
  EXPECT_NE(TGL_FE_GF_parameters['r'], 0);
}

TEST_F(Rewind, LoadContinuesTheRecordingWhereItStopped) {
  resetWithClient();
  TEST_GF_writeFile("ramplet.rec", rewindDemo);
  TGL_FE_GF_setOption('l', 1);
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_demoStart();
  testing::internal::CaptureStdout();
  TGL_FE_GF_runDueFrames(0);  // frames 0..51
  testing::internal::GetCapturedStdout();
  // B from frame 52 to 54.
  TEST_GF_keys['k'] = 1;
  for (int i = 0; i < 3; i++) TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
  TEST_GF_keys['k'] = 0;
  for (int i = 0; i < 3; i++) TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
  // The end of the run marks frame 57, the last one run, with no button.
  TGL_FE_GF_demoEnd();
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"),
            std::string(rewindDemo) + "00000034 20\n00000037 00\n00000039 00\n");
}

struct FrontEndKeyCase {
  char key;
  uint8_t entry;
  char before, after;
  const char *message;
};

TEST(FrontEndKeys, VolumeAndSpeedStepWithinLimits) {
  const FrontEndKeyCase cases[] = {
      {'i', 'v', '4', '5', "volume +\n"}, {'i', 'v', '7', '8', "volume +\n"},
      {'i', 'v', '8', '8', ""},           {'u', 'v', '4', '3', "volume -\n"},
      {'u', 'v', '1', '0', "volume -\n"}, {'u', 'v', '0', '0', ""},
      {'m', 'b', '3', '4', "speed +\n"},  {'m', 'b', '5', '5', ""},
      {'n', 'b', '3', '2', "speed -\n"},  {'n', 'b', '2', '1', "speed -\n"},
      {'n', 'b', '1', '1', ""},
  };
  for (const FrontEndKeyCase &c : cases) {
    SCOPED_TRACE(std::string(1, (char)c.entry) + " from " + c.before);
    TEST_GF_reset();
    TGL_FE_GF_setOption((char)c.entry, (uint8_t)c.before);
    TEST_GF_keys[(uint8_t)c.key] = 1;
    testing::internal::CaptureStdout();
    TGL_FE_GF_handleFrontEndKeys();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(TGL_FE_GF_parameters[c.entry], (uint8_t)c.after);
    // Holding the key does nothing more.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; i++) TGL_FE_GF_handleFrontEndKeys();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(TGL_FE_GF_parameters[c.entry], (uint8_t)c.after);
  }
}

TEST(FrontEndKeys, RepeatedPressesClimbToTheLimit) {
  TEST_GF_reset();
  testing::internal::CaptureStdout();
  for (int i = 0; i < 10; i++) {
    TEST_GF_keys['i'] = 1;
    TGL_FE_GF_handleFrontEndKeys();
    TEST_GF_keys['i'] = 0;
    TGL_FE_GF_handleFrontEndKeys();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "volume +\nvolume +\nvolume +\nvolume +\n");
  EXPECT_EQ(TGL_FE_GF_parameters['v'], '8');
}

TEST(FrontEndKeys, PauseToggles) {
  TEST_GF_reset();
  testing::internal::CaptureStdout();
  TEST_GF_keys['p'] = 1;
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(TGL_FE_GF_paused, 1);
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(TGL_FE_GF_paused, 1);
  TEST_GF_keys['p'] = 0;
  TGL_FE_GF_handleFrontEndKeys();
  TEST_GF_keys['p'] = 1;
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(TGL_FE_GF_paused, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "paused\nresumed\n");
}

TEST(FrontEndKeys, AllPressedTogetherRunInTableOrder) {
  TEST_GF_reset();
  for (uint8_t key : {'i', 'u', 'm', 'n', 'p'}) TEST_GF_keys[key] = 1;
  testing::internal::CaptureStdout();
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "volume +\nvolume -\nspeed +\nspeed -\npaused\n");
  EXPECT_EQ(TGL_FE_GF_parameters['v'], '4');
  EXPECT_EQ(TGL_FE_GF_parameters['b'], '3');
}

}  // namespace
