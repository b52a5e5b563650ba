// The audio callback: samples per volume level, sound length, restarts and
// odd buffer sizes. No device is opened.
#include <vector>

#include "sdl_test_support.h"

namespace {

// Fills count 16-bit samples through the callback.
std::vector<int16_t> fill(size_t count) {
  std::vector<int16_t> out(count, 0x5555);
  TGL_SDL_audioFillCallback(NULL, (uint8_t *)out.data(), (int)(count * 2));
  return out;
}

TEST(AudioCallback, SilentBeforeAnySound) {
  TEST_SDL_reset();
  for (int16_t s : fill(512)) ASSERT_EQ(s, 0);
}

TEST(AudioCallback, EachVolumeLevelScalesLinearlyToFullRange) {
  // s * 256 * level / 8: level 8 is s * 256, the full 16-bit range.
  const int32_t factor[9] = {0, 32, 64, 96, 128, 160, 192, 224, 256};
  for (uint8_t sound = 0; sound < 4; sound++) {
    for (uint8_t level = 0; level <= 8; level++) {
      TEST_SDL_reset();
      TGL_FE_GF_parameters['v'] = (uint8_t)('0' + level);
      TGL_playSound(sound);
      std::vector<int16_t> out = fill(1024);
      uint32_t nonZero = 0;
      for (uint16_t i = 0; i < 1024; i++) {
        int8_t s = TGL_FE_getSoundSample(sound, i);
        nonZero += s != 0;
        ASSERT_EQ(out[i], s * factor[level])
            << "sound " << int(sound) << " level " << int(level) << " sample " << i;
      }
      EXPECT_GT(nonZero, 100u) << "sound " << int(sound);
    }
  }
}

TEST(AudioCallback, SoundLasts1024SamplesThenZerosInTheSameBuffer) {
  TEST_SDL_reset();
  TGL_FE_GF_parameters['v'] = '8';
  TGL_playSound(TGL_SOUND_RAMP);
  std::vector<int16_t> out = fill(1100);
  for (uint16_t i = 0; i < 1024; i++)
    ASSERT_EQ(out[i], TGL_FE_getSoundSample(TGL_SOUND_RAMP, i) * 256) << i;
  for (size_t i = 1024; i < 1100; i++) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(SDL_currentSound, -1);
  EXPECT_EQ(SDL_soundPosition, 0);
}

TEST(AudioCallback, SoundAcrossDeviceSizedBuffers) {
  TEST_SDL_reset();
  TGL_playSound(TGL_SOUND_NOISE);
  std::vector<int16_t> all;
  for (int b = 0; b < 5; b++) {
    std::vector<int16_t> part = fill(256);
    all.insert(all.end(), part.begin(), part.end());
  }
  for (uint16_t i = 0; i < 1024; i++)
    ASSERT_EQ(all[i], TGL_FE_getSoundSample(TGL_SOUND_NOISE, i) * 128) << i;
  for (size_t i = 1024; i < all.size(); i++) ASSERT_EQ(all[i], 0) << i;
}

TEST(AudioCallback, RestartReplacesTheSoundFromItsFirstSample) {
  TEST_SDL_reset();
  TGL_playSound(TGL_SOUND_TONE);
  fill(500);
  EXPECT_EQ(SDL_soundPosition, 500);
  TGL_playSound(TGL_SOUND_RAMP);
  EXPECT_EQ(SDL_currentSound, TGL_SOUND_RAMP);
  EXPECT_EQ(SDL_soundPosition, 0);
  std::vector<int16_t> out = fill(1200);
  for (uint16_t i = 0; i < 1024; i++)
    ASSERT_EQ(out[i], TGL_FE_getSoundSample(TGL_SOUND_RAMP, i) * 128) << i;
  for (size_t i = 1024; i < 1200; i++) ASSERT_EQ(out[i], 0) << i;
  // Starting the playing sound again restarts it.
  TGL_playSound(TGL_SOUND_TICK);
  fill(10);
  TGL_playSound(TGL_SOUND_TICK);
  EXPECT_EQ(SDL_soundPosition, 0);
  // Ids above 3 start nothing and leave the playing sound alone.
  fill(3);
  TGL_playSound(4);
  EXPECT_EQ(SDL_currentSound, TGL_SOUND_TICK);
  EXPECT_EQ(SDL_soundPosition, 3);
}

TEST(AudioCallback, OddAndTinyBufferSizes) {
  const struct {
    int bytes;
    uint16_t samplesWritten;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {5, 2}, {513, 256}};
  for (const auto &c : cases) {
    TEST_SDL_reset();
    TGL_FE_GF_parameters['v'] = '8';
    TGL_playSound(TGL_SOUND_NOISE);
    std::vector<uint8_t> buffer(c.bytes + 2, 0xee);
    TGL_SDL_audioFillCallback(NULL, buffer.data(), c.bytes);
    EXPECT_EQ(SDL_soundPosition, c.samplesWritten) << c.bytes;
    for (uint16_t i = 0; i < c.samplesWritten; i++) {
      int16_t s;
      memcpy(&s, &buffer[2 * i], 2);
      EXPECT_EQ(s, TGL_FE_getSoundSample(TGL_SOUND_NOISE, i) * 256) << c.bytes << " " << i;
    }
    for (size_t i = 2u * c.samplesWritten; i < buffer.size(); i++)
      EXPECT_EQ(buffer[i], 0xee) << c.bytes << " byte " << i;
  }
}

}  // namespace
