// The sample player: samples per volume level, the sound's length, and a
// sound across several buffers.
#include <vector>

#include "gf_test_platform.h"

namespace {

// Fills count 16-bit samples as a front-end's audio output does.
std::vector<int16_t> fill(size_t count) {
  // The preset is not zero, so samples the player leaves unwritten don't pass for silence.
  std::vector<int16_t> out(count, 0x5555);
  TEST_GF_fillSamples(out.data(), (uint32_t)count);
  return out;
}

TEST(SamplePlayer, EachVolumeLevelScalesLinearlyToFullRange) {
  // s * 256 * level / 8: level 8 is s * 256, the full 16-bit range.
  const int32_t factor[9] = {0, 32, 64, 96, 128, 160, 192, 224, 256};
  for (uint8_t sound = 0; sound < 4; sound++) {
    for (uint8_t level = 0; level <= 8; level++) {
      TEST_GF_reset();
      // The option takes the level as a digit character, '0' to '8'.
      TGL_FE_GF_setOption('v', (uint8_t)('0' + level));
      TGL_playSound(sound);
      std::vector<int16_t> out = fill(1024);
      uint32_t nonZero = 0;
      for (uint16_t i = 0; i < 1024; i++) {
        int8_t s = TGL_FE_getSoundSample(sound, i);
        // A silent sound would match at every level, since 0 times any factor is 0, so the samples
        // that aren't zero are counted too.
        nonZero += s != 0;
        ASSERT_EQ(out[i], s * factor[level])
            << "sound " << int(sound) << " level " << int(level) << " sample " << i;
      }
      EXPECT_GT(nonZero, 100u) << "sound " << int(sound);
    }
  }
}

TEST(SamplePlayer, SoundLasts1024SamplesThenZerosInTheSameBuffer) {
  TEST_GF_reset();
  TGL_FE_GF_setOption('v', '8');
  TGL_playSound(TGL_SOUND_RAMP);
  // 76 samples more than the sound has; they must be written as zeros.
  std::vector<int16_t> out = fill(1100);
  for (uint16_t i = 0; i < 1024; i++)
    ASSERT_EQ(out[i], TGL_FE_getSoundSample(TGL_SOUND_RAMP, i) * 256) << i;
  for (size_t i = 1024; i < 1100; i++) ASSERT_EQ(out[i], 0) << i;
  // At its end the sound is cleared to -1 and the position returns to 0.
  EXPECT_EQ(SDL_currentSound, -1);
  EXPECT_EQ(SDL_soundPosition, 0);
}

TEST(SamplePlayer, SoundAcrossDeviceSizedBuffers) {
  TEST_GF_reset();
  TGL_playSound(TGL_SOUND_NOISE);
  std::vector<int16_t> all;
  // Four buffers of 256 hold the 1024 samples exactly, so the fifth starts after the end and must
  // be all zeros.
  for (int b = 0; b < 5; b++) {
    std::vector<int16_t> part = fill(256);
    all.insert(all.end(), part.begin(), part.end());
  }
  // No volume is set in this test: the factor 128 is that of level 4, which applies after a reset.
  for (uint16_t i = 0; i < 1024; i++)
    ASSERT_EQ(all[i], TGL_FE_getSoundSample(TGL_SOUND_NOISE, i) * 128) << i;
  for (size_t i = 1024; i < all.size(); i++) ASSERT_EQ(all[i], 0) << i;
}

}  // namespace
