// The save-file loader on a save file of any length and content, then one
// save through the hook.
//
// The first 32 bytes of the file must come back through TGL_FE_load, the
// rest of the memory as 0; after TGL_FE_save the file must hold exactly the
// 32 bytes of the memory, with no temporary file left behind.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *name = TGL_FE_GF_saveFileName();
  FILE *file = fopen(name, "wb");
  if (!file) return 0;
  bool written = fwrite(data, 1, size, file) == size;
  if (fclose(file) != 0 || !written) return 0;

  // Program start: nothing loaded yet, the copy all zeros.
  TGL_FUZZ_startLayer();
  uint8_t expected[TGL_SAVE_SIZE] = {0};
  memcpy(expected, data, size < TGL_SAVE_SIZE ? size : TGL_SAVE_SIZE);
  for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++) require(TGL_FE_load(i) == expected[i]);

  uint8_t index = (uint8_t)(size % TGL_SAVE_SIZE);
  uint8_t value = size ? (uint8_t)(data[0] ^ 0xA5) : 7;
  TGL_FE_save(index, value);
  expected[index] = value;
  for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++) require(TGL_FE_load(i) == expected[i]);

  uint8_t onDisk[TGL_SAVE_SIZE + 1];
  file = fopen(name, "rb");
  require(file != nullptr);
  size_t length = fread(onDisk, 1, sizeof onDisk, file);
  fclose(file);
  require(length == TGL_SAVE_SIZE && memcmp(onDisk, expected, TGL_SAVE_SIZE) == 0);
  char temporary[64];
  snprintf(temporary, sizeof temporary, "%s" TGL_FE_POSIX_SAVE_TEMPORARY, name);
  FILE *temp = fopen(temporary, "rb");
  require(temp == nullptr);
  return 0;
}
