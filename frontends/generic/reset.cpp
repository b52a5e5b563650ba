// The layer's reset: each module puts back its own state.
#include <string.h>

#include "tgl_generic.h"

void TGL_FE_GF_reset(void) {
  memset(TGL_FE_GF_parameters, 0, sizeof TGL_FE_GF_parameters);
  TGL_FE_GF_running = 1;
  TGL_FE_GF_paused = 0;
  TGL_FE_GF_resetDemo();
  TGL_FE_GF_resetInput();
  TGL_FE_GF_resetFrames();
  TGL_FE_GF_resetScreen();
  TGL_FE_GF_resetSave();
}
