#include <string.h>

#include "test_support.h"
#include "tgl_internal.h"
#include "tgl_memory.h"

void TEST_resetLibrary(void) {
  _TGL_frame = 0;
  memset(_TGL_buttonStates, 0, sizeof _TGL_buttonStates);
  _TGL_currentRandom = 0;
  memset(_TGL_saveMemory, 0, sizeof _TGL_saveMemory);
  _TGL_saveMemoryLoaded = 0;
  memset(&_TGL_drawnImage, 0, sizeof _TGL_drawnImage);
  TGL_FE_MEM_reset();
}
