// Audio output: one mono device at 8000 samples per second through SDL2's
// legacy callback interface, playing at most one sound at a time.
//
// Threads: TGL_SDL_audioFillCallback runs on SDL2's audio thread, which
// holds the device lock around every callback. The main thread changes the
// shared variables (current sound, position, volume) only inside
// SDL_LockAudio/SDL_UnlockAudio, so a start reaches the callback as one
// change and a start can never fall inside a callback and be undone by its
// end-of-sound step. Without an open device there is no other thread and
// the variables are set directly.
#include "tgl_sdl.h"

int8_t SDL_currentSound = -1;
uint16_t SDL_soundPosition;
uint8_t SDL_volume = 4;

// 1 while the device is open (the callback may be running).
static uint8_t SDL_audioOpen;

uint8_t TGL_SDL_initAudio(void) {
  SDL_AudioSpec spec;
  SDL_memset(&spec, 0, sizeof spec);
  spec.freq = TGL_SOUND_SAMPLE_RATE;
  spec.format = AUDIO_S16LSB;
  spec.channels = 1;
  spec.samples = 256;
  spec.callback = TGL_SDL_audioFillCallback;
  if (SDL_OpenAudio(&spec, NULL) < 0) return 0;
  SDL_audioOpen = 1;
  SDL_PauseAudio(0);
  return 1;
}

void TGL_SDL_endAudio(void) {
  if (!SDL_audioOpen) return;
  SDL_PauseAudio(1);
  SDL_CloseAudio();
  SDL_audioOpen = 0;
}

void TGL_SDL_setVolume(uint8_t volume) {
  if (volume == SDL_volume) return;
  if (SDL_audioOpen) SDL_LockAudio();
  SDL_volume = volume;
  if (SDL_audioOpen) SDL_UnlockAudio();
}

void TGL_SDL_playSound(uint8_t sound) {
  if (SDL_audioOpen) SDL_LockAudio();
  SDL_currentSound = (int8_t)sound;
  SDL_soundPosition = 0;
  if (SDL_audioOpen) SDL_UnlockAudio();
}

void TGL_FE_playSound(uint8_t sound) {
  TGL_SDL_playSound(sound);
}

// Volume: the 8-bit sample s (-128..127) leaves as s * 256 * level / 8, that
// is s * 32 * level, for levels 0 (silent) to 8 (s * 256, -32768..32512,
// the full 16-bit range without clipping). Every step is a linear gain of
// 1/8 of the full level, so each one is audible.
void TGL_SDL_audioFillCallback(void *userdata, uint8_t *s, int l) {
  (void)userdata;
  if (l < 2) return;
  int16_t *samples = (int16_t *)s;
  int count = l / 2;
  int32_t gain = 32 * (int32_t)(SDL_volume > 8 ? 8 : SDL_volume);
  for (int i = 0; i < count; i++) {
    if (SDL_currentSound < 0) {
      samples[i] = 0;
      continue;
    }
    int8_t sample = TGL_FE_getSoundSample((uint8_t)SDL_currentSound, SDL_soundPosition);
    samples[i] = (int16_t)(sample * gain);
    SDL_soundPosition++;
    if (SDL_soundPosition >= TGL_SOUND_LENGTH) {
      SDL_soundPosition = 0;
      SDL_currentSound = -1;
    }
  }
}
