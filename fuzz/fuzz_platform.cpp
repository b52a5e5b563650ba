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
  t->demoFileOpen = TGL_FE_POSIX_demoFileOpen;
  t->demoFileReadByte = TGL_FE_POSIX_demoFileReadByte;
  t->demoFileRestart = TGL_FE_POSIX_demoFileRestart;
  t->demoFileWrite = TGL_FE_POSIX_demoFileWrite;
  t->demoFileCut = TGL_FE_POSIX_demoFileCut;
  t->demoFileClose = TGL_FE_POSIX_demoFileClose;
  t->mayWrite = TGL_FE_POSIX_mayWrite;
  t->saveFileRead = TGL_FE_POSIX_saveFileRead;
  t->saveFileWrite = TGL_FE_POSIX_saveFileWrite;
  TGL_FE_GF_setPlatform(t);
}
