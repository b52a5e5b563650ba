// The sample player.
#include "tgl.h"
#include "tgl_gf_sound.h"

// Every step is a linear gain of 1/8 of the full level, so each one is
// audible: s * 256 * level / 8.
void TGL_FE_GF_fillSamples(int8_t *sound, uint16_t *position, uint8_t level, int16_t *out,
                           uint32_t count) {
  int32_t gain = 32 * (int32_t)(level > 8 ? 8 : level);
  for (uint32_t i = 0; i < count; i++) {
    if (*sound < 0) {
      out[i] = 0;
      continue;
    }
    int8_t sample = TGL_FE_getSoundSample((uint8_t)*sound, *position);
    out[i] = (int16_t)(sample * gain);
    (*position)++;
    if (*position >= TGL_SOUND_LENGTH) {
      *position = 0;
      *sound = -1;
    }
  }
}
