// Audio output: one mono device at 8000 samples per second through SDL2's
// legacy callback interface, playing the layer's current sound.
//
// Threads: TGL_SDL_audioFillCallback runs on SDL2's audio thread, which
// holds the device lock around every callback; the layer starts a sound
// only inside TGL_SDL_lockAudio / TGL_SDL_unlockAudio (the table's lock), so
// a start reaches the callback as one change and can never fall inside a
// callback and be undone by its end-of-sound step. Without an open device
// there is no other thread and no lock.
#include "tgl_generic.h"
#include "tgl_sdl.h"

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

void TGL_SDL_lockAudio(void) {
  if (SDL_audioOpen) SDL_LockAudio();
}

void TGL_SDL_unlockAudio(void) {
  if (SDL_audioOpen) SDL_UnlockAudio();
}

void TGL_SDL_audioFillCallback(void *userdata, uint8_t *s, int l) {
  (void)userdata;
  if (l < 2) return;
  TGL_FE_GF_fillSound((int16_t *)s, (uint32_t)(l / 2));
}
