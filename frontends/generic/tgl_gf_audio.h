// The sound output of every platform: the current sound and its position,
// which the sound hook (TGL_FE_playSound) starts and the platform's audio
// output plays through TGL_FE_GF_fillSound, at the volume level of the
// option table.
//
// Threads: a platform whose audio output runs on a thread of its own calls
// TGL_FE_GF_fillSound there, under that thread's lock (SDL2 holds its device
// lock around its callback), and hands the lock to the layer in its table
// (lockAudio, unlockAudio), which takes it around every start: a start then
// reaches the thread as one change and never falls inside a fill to be
// undone by its end-of-sound step. The volume is one byte, written whole by
// the main thread.
#ifndef TGL_GF_AUDIO_H
#define TGL_GF_AUDIO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The project's names for this state keep their SDL_ prefix; the state is
// every platform's sound, written by this module alone.
// The id of the sound playing, or -1; starts at -1.
extern int8_t SDL_currentSound;
// The next sample of the current sound.
extern uint16_t SDL_soundPosition;
// The volume level 0..8 the output plays at: the option table's, taken at
// the start of every pass and frame (TGL_FE_GF_takeVolume).
extern uint8_t SDL_volume;

// Starts sound (0..3) from its first sample, replacing what plays, under
// the platform's audio lock: the layer's TGL_FE_playSound.
void TGL_FE_GF_playSound(uint8_t sound);
// Fills count samples (8000 per second, signed 16-bit) of the current
// sound at SDL_volume, then silence; at the sound's end it becomes none.
// The platform's audio output calls it, on its audio thread under its lock
// where it has one.
void TGL_FE_GF_fillSound(int16_t *out, uint32_t count);
// SDL_volume becomes the option table's volume level.
void TGL_FE_GF_takeVolume(void);
// Back to program start: no sound, position 0, volume 0.
void TGL_FE_GF_resetAudio(void);

#ifdef __cplusplus
}
#endif

#endif
