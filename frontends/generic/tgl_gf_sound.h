// The sound output every front-end shares: one sound at a time, 1024
// samples of the library's generator, brought to signed 16 bits at the
// volume level.
#ifndef TGL_GF_SOUND_H
#define TGL_GF_SOUND_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Fills count samples: the sound *sound (or silence while it is negative)
// from sample *position on, each 8-bit sample s as s * 32 * level (level
// 0..8: 0 silent, 8 the full 16-bit range without clipping). At the end of
// the sound *sound becomes -1, *position 0, and the rest is silence. Pure
// but for the two values it is handed: safe on an audio thread under the
// caller's lock.
void TGL_FE_GF_fillSamples(int8_t *sound, uint16_t *position, uint8_t level, int16_t *out,
                           uint32_t count);

#ifdef __cplusplus
}
#endif

#endif
