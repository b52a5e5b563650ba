// The audio callback: silence, restarts through the sound start and odd
// buffer sizes. No device is opened.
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
    TGL_FE_GF_setOption('v', '8');
    TGL_FE_GF_takeVolume();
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
