// The save memory hooks' answers and the policy of the save file: loaded
// once, on first use; every change rewrites the whole file; a file that
// must be kept is never replaced; a failed write is said once.
#include <string.h>

#include "tgl_gf_names.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_save.h"
#include "tgl_gf_text.h"

uint8_t _TGL_FE_saveMemory[TGL_SAVE_SIZE];
uint8_t _TGL_FE_saveMemoryLoaded;

// The file exists but must not be replaced in this run.
static uint8_t TGL_FE_GF_saveKeep;
// A failed write has been reported.
static uint8_t TGL_FE_GF_saveFailureSaid;
// The platform found no save file.
static uint8_t TGL_FE_GF_saveMissing;

void _TGL_FE_loadSaveMemory(void) {
  // A platform without a save file keeps the memory itself: it stands.
  if (TGL_FE_GF_platform->saveFileRead) {
    memset(_TGL_FE_saveMemory, 0, TGL_SAVE_SIZE);
    // Another copy that holds the files is said before the file is read.
    uint8_t mayWrite = TGL_FE_GF_mayWrite();
    uint8_t result = TGL_FE_GF_saveFileRead(_TGL_FE_saveMemory, TGL_SAVE_SIZE);
    TGL_FE_GF_saveKeep = (uint8_t)(result == TGL_FE_GF_SAVE_KEEP || !mayWrite);
    TGL_FE_GF_saveMissing = (uint8_t)(result == TGL_FE_GF_SAVE_MISSING);
  }
  _TGL_FE_saveMemoryLoaded = 1;
}

uint8_t TGL_FE_GF_load(uint8_t index) {
  if (!_TGL_FE_saveMemoryLoaded) _TGL_FE_loadSaveMemory();
  return index < TGL_SAVE_SIZE ? _TGL_FE_saveMemory[index] : 0;
}

void TGL_FE_GF_save(uint8_t index, uint8_t data) {
  if (!_TGL_FE_saveMemoryLoaded) _TGL_FE_loadSaveMemory();
  if (index >= TGL_SAVE_SIZE) return;
  _TGL_FE_saveMemory[index] = data;
  if (TGL_FE_GF_saveKeep) return;
  // The memory keeps the new value for the next write either way.
  if (TGL_FE_GF_saveFileWrite(_TGL_FE_saveMemory, TGL_SAVE_SIZE) != TGL_FE_GF_FILE_OK &&
      !TGL_FE_GF_saveFailureSaid) {
    char line[32 + TGL_FE_GF_NAME_SIZE];
    TGL_FE_GF_appendText(TGL_FE_GF_appendText(line, "couldn't write save file "),
                         TGL_FE_GF_saveFileName());
    TGL_FE_GF_say(line, 0);
    TGL_FE_GF_saveFailureSaid = 1;
  }
}

uint8_t TGL_FE_GF_saveFileMissing(void) {
  if (!_TGL_FE_saveMemoryLoaded) _TGL_FE_loadSaveMemory();
  return TGL_FE_GF_saveMissing;
}

void TGL_FE_GF_resetSave(void) {
  TGL_FE_GF_saveMissing = 0;
  memset(_TGL_FE_saveMemory, 0, sizeof _TGL_FE_saveMemory);
  _TGL_FE_saveMemoryLoaded = 0;
  TGL_FE_GF_saveKeep = 0;
  TGL_FE_GF_saveFailureSaid = 0;
}
