// The demo reader on a demo file of arbitrary bytes: long lines, no line
// ends, NUL bytes, anything.
//
// Input: one byte of options (bit 0 record, bit 1 start paused), then the
// file. The rewind starts as at a start-up (its frames counted, the first
// record read), then the reader is called as a replay calls it until the
// replay ends; every call must consume at least one line, so the number of
// calls is bounded by the file's length, and the end of the replay must
// leave the front-end in the state the options ask for.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "fuzz_platform.h"
#include "tgl_generic.h"
#include "tgl_posix.h"

// The client and the platform: fuzz_platform.cpp.

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

bool writeFile(const char *name, const uint8_t *data, size_t size) {
  FILE *file = fopen(name, "wb");
  if (!file) return false;
  bool ok = fwrite(data, 1, size, file) == size;
  return fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  uint8_t options = data[0];
  if (!writeFile(TGL_FE_GF_demoFileName(), data + 1, size - 1)) return 0;

  TGL_FUZZ_startLayer();
  TGL_FE_GF_setOption('p', 1);
  TGL_FE_GF_setOption('P', 1);
  TGL_FE_GF_setOption('r', (uint8_t)(options & 1));
  TGL_FE_GF_setOption('S', (uint8_t)((options >> 1) & 1));
  // The start of a rewind: the file counted, the first record read.
  TGL_FE_GF_demoStart();
  require(TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_OFF);

  size_t calls = 1;
  while (TGL_FE_GF_demoNextFrame != TGL_FE_GF_DEMO_END) {
    uint8_t pending = TGL_FE_GF_demoNextButtons;
    TGL_FE_GF_readNextDemoRecord();
    require(TGL_FE_GF_buttonStates == pending);
    require(++calls <= size + 1);
  }

  if (options & 1) {
    // Recording goes on in the same file, appending.
    require(TGL_FE_GF_recordFile != nullptr);
    require(TGL_FE_GF_parameters['p'] == 0 && TGL_FE_GF_parameters['P'] == 0);
  } else {
    require(TGL_FE_GF_recordFile == nullptr);
    require(TGL_FE_GF_parameters['p'] == 1);
  }
  require(TGL_FE_GF_paused == ((options >> 1) & 1));
  TGL_FE_POSIX_reset();
  return 0;
}
