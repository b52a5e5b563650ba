// The client and the platform calls that the generic layer's fuzzers link
// against but never reach: a do-nothing game, no keys, a stopped clock, a
// rewind that is never asked to quit, no sound.
#include <stdint.h>

#include "tgl_generic.h"

void TGL_init(void) {}
uint8_t TGL_loop(void) {
  return 1;
}
uint8_t TGL_FE_GF_keyPressed(uint8_t) {
  return 0;
}
uint32_t TGL_FE_GF_microseconds(void) {
  return 0;
}
uint8_t TGL_FE_GF_rewindPoll(void) {
  return 1;
}
void TGL_FE_playSound(uint8_t) {}
