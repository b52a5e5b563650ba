// A rewind without pixel output: the committed demos, replayed in memory
// with output off for every frame but the last, run exactly as with output
// on. After every frame the random state, the sounds started and the save
// memory agree; the frames without output call the pixel hook not once;
// and the last frame leaves the very screen of the full replay.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "play.h"
#include "test_support.h"
#include "tgl_memory.h"

namespace {

// What a front-end sees of a frame besides its pixels.
struct TEST_FrameTrace {
  uint8_t random;
  uint32_t sounds;
  int16_t lastSound;
  uint32_t saves;
  std::string saveMemory;
  bool operator==(const TEST_FrameTrace &o) const {
    return random == o.random && sounds == o.sounds && lastSound == o.lastSound &&
           saves == o.saves && saveMemory == o.saveMemory;
  }
};

struct TEST_Replay {
  std::vector<TEST_FrameTrace> frames;
  std::string screen;
  uint32_t pixelCallsWithoutOutput = 0;
  uint32_t pixelCallsOfTheLastFrame = 0;
};

// Replays the records from program start as the front-end does (see
// TEST_replayInMemory); a rewind turns pixel output off before the first
// frame and on again for the last.
TEST_Replay TEST_run(const std::vector<TGL_FILES_DemoRecord> &records, bool rewind) {
  TEST_Replay replay;
  uint32_t frames = records.back().frame + 1;
  TEST_startGame();
  size_t next = 0;
  uint8_t demo = 0;
  for (uint32_t f = 0; f < frames; f++) {
    if (rewind) TGL_FE_setPixelOutput(f + 1 == frames ? 1 : 0);
    if (next < records.size() && records[next].frame <= f) demo = records[next++].buttons;
    uint32_t calls = TGL_FE_MEM_calls.drawPixel;
    TGL_FE_MEM_runFrames(1, TGL_FE_GF_buttonsFromDemoByte(demo));
    calls = TGL_FE_MEM_calls.drawPixel - calls;
    if (f + 1 == frames)
      replay.pixelCallsOfTheLastFrame = calls;
    else if (rewind)
      replay.pixelCallsWithoutOutput += calls;
    replay.frames.push_back({TEST_RANDOM_STATE, TGL_FE_MEM_soundCount, TGL_FE_MEM_lastSound,
                             TGL_FE_MEM_calls.save,
                             std::string((const char *)TGL_FE_MEM_saveMemory, TGL_SAVE_SIZE)});
  }
  replay.screen.assign((const char *)TGL_FE_MEM_screen, sizeof TGL_FE_MEM_screen);
  return replay;
}

class RewindWithoutPixels : public ::testing::TestWithParam<const char *> {};

TEST_P(RewindWithoutPixels, RunsAsTheFullReplay) {
  std::vector<TGL_FILES_DemoRecord> records = TEST_committedDemo(GetParam());
  ASSERT_FALSE(records.empty());
  TEST_Replay full = TEST_run(records, false);
  TEST_Replay rewind = TEST_run(records, true);
  ASSERT_EQ(rewind.frames.size(), full.frames.size());
  for (size_t f = 0; f < full.frames.size(); f++)
    ASSERT_TRUE(rewind.frames[f] == full.frames[f]) << "frame " << f;
  // The demos do start sounds and draw random numbers, so the comparison
  // above has something to compare.
  EXPECT_GT(full.frames.back().sounds, 0u);
  EXPECT_NE(full.frames.back().random, 0);
  EXPECT_EQ(rewind.pixelCallsWithoutOutput, 0u);
  EXPECT_EQ(rewind.pixelCallsOfTheLastFrame, full.pixelCallsOfTheLastFrame);
  EXPECT_EQ(rewind.screen, full.screen);
}

INSTANTIATE_TEST_SUITE_P(Demos, RewindWithoutPixels,
                         ::testing::Values("map1_guard_cannon_ice", "map4_water_fire",
                                           "map5_electr_sniper_magic"));

}  // namespace
