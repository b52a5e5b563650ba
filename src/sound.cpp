// The four sound effects as pure functions of the sample number, so any
// front-end can synthesise them without sound files. Runs on the audio
// thread: reads only constants.
#include "tgl_internal.h"

int8_t TGL_FE_getSoundSample(uint8_t sound, uint16_t sampleNumber) {
  uint32_t n = sampleNumber;
  switch (sound) {
    case TGL_SOUND_TONE:  // sine with a 16-sample period (500 Hz at 8 kHz)
      return TGL_sin((uint8_t)(n * 16));
    case TGL_SOUND_TICK:  // rising ramp, every other pair of samples a quarter
      return (int8_t)(uint8_t)((n >> 1) >> (n & 2));
    case TGL_SOUND_RAMP:  // sawtooth with a 128-sample period
      return (int8_t)(uint8_t)(n * 2);
    case TGL_SOUND_NOISE:  // rough buzz
      return (int8_t)(uint8_t)(((n >> 3) + n) ^ 0x24);
    default:
      return 0;
  }
}
