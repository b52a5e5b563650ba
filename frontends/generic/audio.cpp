// The current sound: its start under the platform's lock, and its samples
// for the platform's output.
#include "tgl_gf_audio.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_sound.h"

// Holds the playing sound, its position and the volume, which the sample filler reads and
// advances. Starting a sound rewinds the position; a reset returns to -1, as before the first
// sound.
int8_t SDL_currentSound = -1;
uint16_t SDL_soundPosition;
uint8_t SDL_volume;

void TGL_FE_GF_playSound(uint8_t sound) {
  const TGL_FE_GF_Platform *platform = TGL_FE_GF_platform;
  // Both calls are required, so a lock is never taken without a way to release it.
  uint8_t locked = platform && platform->lockAudio && platform->unlockAudio;
  if (locked) platform->lockAudio();
  SDL_currentSound = (int8_t)sound;
  SDL_soundPosition = 0;
  if (locked) platform->unlockAudio();
}

void TGL_FE_GF_fillSound(int16_t *out, uint32_t count) {
  TGL_FE_GF_fillSamples(&SDL_currentSound, &SDL_soundPosition, SDL_volume, out, count);
}

void TGL_FE_GF_takeVolume(void) {
  SDL_volume = TGL_FE_GF_volumeLevel();
}

void TGL_FE_GF_resetAudio(void) {
  SDL_currentSound = -1;
  SDL_soundPosition = 0;
  SDL_volume = 0;
}
