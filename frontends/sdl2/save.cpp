// Save memory: the front-end's copy of the 32 bytes, read lazily from
// "ramplet.sav" once per run and written whole on every change it is handed.
#include <stdio.h>
#include <string.h>

#include "tgl_sdl.h"

uint8_t _TGL_FE_saveMemory[TGL_SAVE_SIZE];
uint8_t _TGL_FE_saveMemoryLoaded;

void _TGL_FE_loadSaveMemory(void) {
  FILE *file = fopen(TGL_FE_GF_SAVE_FILE, "rb");
  if (file) {
    // A shorter file fills only its length; a longer one gives its first 32.
    size_t ignored = fread(_TGL_FE_saveMemory, 1, TGL_SAVE_SIZE, file);
    (void)ignored;
    fclose(file);
  } else {
    memset(_TGL_FE_saveMemory, 0, TGL_SAVE_SIZE);
  }
  _TGL_FE_saveMemoryLoaded = 1;
}

// Replaces "ramplet.sav" atomically: the bytes go to "ramplet.sav.tmp" in
// the same directory, which is flushed, closed and renamed over the save
// file. On any failure the temporary file is removed and the old save file
// stays whole; the memory keeps the new value for the next write.
static void TGL_FE_GF_writeSaveFile(void) {
  FILE *file = fopen(TGL_FE_GF_SAVE_TEMP_FILE, "wb");
  if (!file) return;
  uint8_t ok = fwrite(_TGL_FE_saveMemory, TGL_SAVE_SIZE, 1, file) == 1;
  if (fflush(file) != 0) ok = 0;
  if (fclose(file) != 0) ok = 0;
  if (ok && rename(TGL_FE_GF_SAVE_TEMP_FILE, TGL_FE_GF_SAVE_FILE) == 0) return;
  remove(TGL_FE_GF_SAVE_TEMP_FILE);
}

uint8_t TGL_FE_load(uint8_t index) {
  if (!_TGL_FE_saveMemoryLoaded) _TGL_FE_loadSaveMemory();
  return index < TGL_SAVE_SIZE ? _TGL_FE_saveMemory[index] : 0;
}

void TGL_FE_save(uint8_t index, uint8_t data) {
  if (!_TGL_FE_saveMemoryLoaded) _TGL_FE_loadSaveMemory();
  if (index >= TGL_SAVE_SIZE) return;
  _TGL_FE_saveMemory[index] = data;
  TGL_FE_GF_writeSaveFile();
}
