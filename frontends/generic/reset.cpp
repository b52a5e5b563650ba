// The layer's reset: each module puts back its own state.
#include "tgl_generic.h"
#include "tgl_gf_resume.h"

void TGL_FE_GF_resetAllButSave(void) {
  TGL_FE_GF_resetGif();
  TGL_FE_GF_resetOptions();
  TGL_FE_GF_resetDemo();
  TGL_FE_GF_resetInput();
  TGL_FE_GF_resetFrames();
  TGL_FE_GF_resetScreen();
  TGL_FE_GF_resetAudio();
  TGL_FE_GF_resetResume();
  TGL_FE_GF_resetNotice();
  TGL_FE_GF_resetLifecycle();
}

void TGL_FE_GF_reset(void) {
  TGL_FE_GF_resetSave();
  TGL_FE_GF_resetAllButSave();
}
