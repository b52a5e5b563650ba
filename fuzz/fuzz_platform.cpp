// The client and the platform of the generic layer's fuzzers: a do-nothing
// game, and a platform of the POSIX file calls alone (no keys, no clock, no
// sound device).
#include "fuzz_platform.h"

#include <stdint.h>

#include "tgl_generic.h"
#include "tgl_posix.h"

void TGL_init(void) {}
uint8_t TGL_loop(void) {
  return 1;
}

static TGL_FE_GF_Platform TGL_FUZZ_table;

void TGL_FUZZ_startLayer(void) {
  TGL_FE_POSIX_reset();
  TGL_FE_GF_reset();
  TGL_FE_GF_Platform *t = &TGL_FUZZ_table;
  TGL_FE_POSIX_fillTable(t);
  TGL_FE_GF_setPlatform(t);
}
