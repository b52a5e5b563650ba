// Audio output through SDL2's disk driver, which writes the stream that the
// front-end's callback produces (8000 Hz, signed 16-bit little-endian, mono,
// the format the front-end opens, so SDL2 converts nothing) to a file: each
// of the four sounds comes out sample for sample as the library generates
// it, at the volume level in force, with silence everywhere else.
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

// The front-end's volume mapping: sample s at level 0 to 8 leaves as
// s * 32 * level (s * 256 * level / 8): silent at 0, s * 256 at 8.
int16_t TEST_volumeSample(int8_t sample, int level) {
  return (int16_t)(sample * 32 * level);
}

// Samples of silence awaited after a sound before the next one starts.
const size_t TEST_SOUND_GAP = 512;

std::vector<int16_t> TEST_readSamples(const std::string &path) {
  std::string bytes = TEST_readFile(path);
  std::vector<int16_t> samples;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    samples.push_back((int16_t)((uint8_t)bytes[i] | ((uint8_t)bytes[i + 1] << 8)));
  return samples;
}

struct TEST_Sound {
  uint8_t sound;
  int level;
};

// Checks that samples hold exactly the given sounds in order, each whole,
// and zeros everywhere else.
::testing::AssertionResult TEST_matchSounds(const std::vector<int16_t> &samples,
                                            const std::vector<TEST_Sound> &sounds) {
  size_t at = 0;
  for (const TEST_Sound &s : sounds) {
    std::vector<int16_t> expected;
    for (uint16_t n = 0; n < TGL_SOUND_LENGTH; n++)
      expected.push_back(TEST_volumeSample(TGL_FE_getSoundSample(s.sound, n), s.level));
    size_t lead = 0;
    while (lead < expected.size() && expected[lead] == 0) lead++;
    if (lead == expected.size()) continue;  // silent: nothing to find
    size_t first = at;
    while (first < samples.size() && samples[first] == 0) first++;
    if (first == samples.size())
      return ::testing::AssertionFailure() << "sound " << (int)s.sound << " never starts";
    if (first < at + lead)
      return ::testing::AssertionFailure() << "sound " << (int)s.sound << " starts too early";
    size_t start = first - lead;
    if (start + expected.size() > samples.size())
      return ::testing::AssertionFailure() << "sound " << (int)s.sound << " is cut short";
    for (size_t n = 0; n < expected.size(); n++)
      if (samples[start + n] != expected[n])
        return ::testing::AssertionFailure()
               << "sound " << (int)s.sound << " at level " << s.level << ": sample " << n << " is "
               << samples[start + n] << ", expected " << expected[n];
    at = start + expected.size();
  }
  for (size_t n = at; n < samples.size(); n++)
    if (samples[n] != 0)
      return ::testing::AssertionFailure()
             << "sample " << n << " after the last sound is " << samples[n];
  return ::testing::AssertionSuccess();
}

class Audio : public TEST_E2E {
 protected:
  std::string audioFile() const { return dir + "/../audio.raw"; }
  void start(const std::vector<std::string> &args) {
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, args,
                       {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioFile()}));
    ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
    ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  }
  // Presses a direction, which starts its sound at level, and waits until
  // the device has written the whole sound and some silence after it (the
  // next sound would cut it short). A silent level waits as long.
  void play(const char *key, uint8_t button, uint8_t sound, int level) {
    ASSERT_TRUE(TEST_keyDown(key));
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eButton(s, button) >= 1;
    }));
    ASSERT_TRUE(TEST_keyUp(key));
    size_t lead = 0;
    while (TEST_volumeSample(TGL_FE_getSoundSample(sound, (uint16_t)lead), level) == 0 &&
           lead < TGL_SOUND_LENGTH)
      lead++;
    size_t written = TEST_readSamples(audioFile()).size();
    ASSERT_TRUE(TEST_waitUntil([&]() {
      std::vector<int16_t> samples = TEST_readSamples(audioFile());
      if (lead == TGL_SOUND_LENGTH)
        return samples.size() >= written + TGL_SOUND_LENGTH + TEST_SOUND_GAP;
      size_t first = heard;
      while (first < samples.size() && samples[first] == 0) first++;
      if (first + TGL_SOUND_LENGTH - lead + TEST_SOUND_GAP > samples.size()) return false;
      heard = first - lead + TGL_SOUND_LENGTH;
      return true;
    }));
  }
  // Steps the volume with I or U.
  void volume(const char *key, const char *message) {
    ASSERT_TRUE(TEST_keyDown(key));
    ASSERT_TRUE(TEST_expectLines(&program, {message}));
    ASSERT_TRUE(TEST_keyUp(key));
    ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  }
  std::vector<int16_t> finish() {
    EXPECT_TRUE(TEST_keyDown("Escape"));
    EXPECT_EQ(TEST_waitExit(&program), 0);
    TEST_keyUp("Escape");
    return TEST_readSamples(audioFile());
  }
  // Where the search for the next sound starts: after the last one heard.
  size_t heard = 0;
};

class AudioLevels : public Audio, public ::testing::WithParamInterface<int> {};

// Up, Down, Left, Right start sounds 0 to 3; each plays whole at the level
// of the -v option; before, between and after them the output is 0.
TEST_P(AudioLevels, EachSoundAtTheVolumeLevel) {
  int level = GetParam();
  start({"-v" + std::to_string(level)});
  play("Up", TGL_BUTTON_UP, TGL_SOUND_TONE, level);
  play("Down", TGL_BUTTON_DOWN, TGL_SOUND_TICK, level);
  play("Left", TGL_BUTTON_LEFT, TGL_SOUND_RAMP, level);
  play("Right", TGL_BUTTON_RIGHT, TGL_SOUND_NOISE, level);
  std::vector<int16_t> samples = finish();
  EXPECT_GT(samples.size(), 4u * TGL_SOUND_LENGTH);
  EXPECT_TRUE(TEST_matchSounds(samples, {{TGL_SOUND_TONE, level},
                                         {TGL_SOUND_TICK, level},
                                         {TGL_SOUND_RAMP, level},
                                         {TGL_SOUND_NOISE, level}}));
}

INSTANTIATE_TEST_SUITE_P(Levels, AudioLevels, ::testing::Range(0, 9));

// The I and U keys change the level that the next sounds play at.
TEST_F(Audio, VolumeKeysChangeTheLevel) {
  start({"-v7"});
  volume("i", "volume +");
  play("Right", TGL_BUTTON_RIGHT, TGL_SOUND_NOISE, 8);
  volume("u", "volume -");
  volume("u", "volume -");
  volume("u", "volume -");
  play("Up", TGL_BUTTON_UP, TGL_SOUND_TONE, 5);
  std::vector<int16_t> samples = finish();
  EXPECT_TRUE(TEST_matchSounds(samples, {{TGL_SOUND_NOISE, 8}, {TGL_SOUND_TONE, 5}}));
}

}  // namespace
