// The four synthesised sound effects.
#include "test_support.h"
#include "tgl_internal.h"

namespace {

TEST(Sound, FirstSamplesOfEachEffect) {
  const int8_t expected[4][12] = {
      {3, 51, 92, 119, 127, 118, 90, 48, -3, -51, -92, -119},
      {0, 0, 0, 0, 2, 2, 0, 0, 4, 4, 1, 1},
      {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22},
      {36, 37, 38, 39, 32, 33, 34, 35, 45, 46, 47, 40},
  };
  for (uint8_t sound = 0; sound < 4; sound++)
    for (uint16_t n = 0; n < 12; n++)
      EXPECT_EQ(TGL_FE_getSoundSample(sound, n), expected[sound][n])
          << "sound " << +sound << " sample " << n;
}

// The ramp shows the wrap: its sample is 2 * n kept as a signed byte, so n = 63 gives 126, n = 64
// gives 128 read as -128, and n = 128 starts again at 0.
TEST(Sound, SamplesWhereTheLowByteWraps) {
  struct Case {
    uint8_t sound;
    uint16_t n;
    int8_t sample;
  };
  // For the tone the phase wraps: n = 12 is phase 192, the sine's minimum of -127, and n = 1023
  // gives 16368, whose low byte 240 yields -48.
  const Case cases[] = {
      {TGL_SOUND_TONE, 12, -127},  {TGL_SOUND_TONE, 1023, -48}, {TGL_SOUND_TICK, 1020, -2},
      {TGL_SOUND_TICK, 1023, 127}, {TGL_SOUND_TICK, 1022, 127}, {TGL_SOUND_TICK, 512, 0},
      {TGL_SOUND_RAMP, 63, 126},   {TGL_SOUND_RAMP, 64, -128},  {TGL_SOUND_RAMP, 127, -2},
      {TGL_SOUND_RAMP, 128, 0},    {TGL_SOUND_RAMP, 65535, -2}, {TGL_SOUND_NOISE, 8, 45},
      {TGL_SOUND_NOISE, 100, 84},  {TGL_SOUND_NOISE, 1023, 90}, {TGL_SOUND_NOISE, 65535, -38},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TGL_FE_getSoundSample(c.sound, c.n), c.sample)
        << "sound " << +c.sound << " sample " << c.n;
}

TEST(Sound, ToneRepeatsEvery16SamplesAndNeverCrossesZero) {
  for (uint32_t n = 0; n < TGL_SOUND_LENGTH; n++) {
    int8_t s = TGL_FE_getSoundSample(TGL_SOUND_TONE, (uint16_t)n);
    ASSERT_EQ(s, TGL_FE_getSoundSample(TGL_SOUND_TONE, (uint16_t)(n + 16))) << n;
    // Sixteen phases per sample make 16 samples one turn of 256. The tone inherits the sine's lack
    // of a zero.
    ASSERT_EQ(s, TGL_sin((uint8_t)(n * 16))) << n;
    ASSERT_NE(s, 0) << n;
  }
}

TEST(Sound, UnknownIdsAreSilent) {
  const uint8_t ids[] = {4, 5, 128, 255};
  // The sample counter is wider than the uint16_t argument because a 16-bit one would wrap at
  // 65535 and never end the loop.
  for (uint8_t id : ids)
    for (uint32_t n = 0; n <= 65535; n++)
      ASSERT_EQ(TGL_FE_getSoundSample(id, (uint16_t)n), 0) << "id " << +id << " sample " << n;
}

TEST(Sound, SamplesDoNotTouchTheRandomGenerator) {
  TEST_resetLibrary();
  for (uint8_t sound = 0; sound < 4; sound++) TGL_FE_getSoundSample(sound, 77);
  // The state must still be 0 after sampling all four effects, and the next draw must be the first
  // number of a run. A sample that drew from the shared generator would shift the client's
  // sequence.
  EXPECT_EQ(_TGL_currentRandom, 0);
  EXPECT_EQ(TGL_random(), 1);
}

}  // namespace
