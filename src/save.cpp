// The library's cache of the save memory. It is filled from the front-end
// at the first access with a valid index and only real changes are passed
// on, so a front-end that writes a file per change writes only when needed.
#include "tgl_internal.h"

uint8_t _TGL_saveMemory[TGL_SAVE_SIZE];
uint8_t _TGL_saveMemoryLoaded;

void _TGL_reloadSaveMemory(void) {
  if (_TGL_saveMemoryLoaded) return;
  for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++) _TGL_saveMemory[i] = TGL_FE_load(i);
  _TGL_saveMemoryLoaded = 1;
}

void TGL_save(uint8_t index, uint8_t data) {
  if (index >= TGL_SAVE_SIZE) return;
  _TGL_reloadSaveMemory();
  if (_TGL_saveMemory[index] == data) return;
  _TGL_saveMemory[index] = data;
  TGL_FE_save(index, data);
}

uint8_t TGL_load(uint8_t index) {
  if (index >= TGL_SAVE_SIZE) return 0;
  _TGL_reloadSaveMemory();
  return _TGL_saveMemory[index];
}
