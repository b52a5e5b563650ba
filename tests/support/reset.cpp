#include "test_support.h"
#include "tgl_memory.h"

void TEST_resetLibrary(void) {
  TGL_FE_MEM_resetConsole();
}
