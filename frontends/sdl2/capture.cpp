// GIF recording on the desktop: the platform's GIF calls over the capture
// module's giflib writer. Frames go 2 x scaled into a temporary file of the
// recording's own; the finished file then takes its name only while that
// name is free, never replacing anything. What is recorded and when, the
// names and the lines are the layer's (tgl_gf_gif.h).
#include "tgl_capture.h"
#include "tgl_generic.h"
#include "tgl_sdl.h"

uint8_t TGL_SDL_gifStart(const char *name) {
  return TGL_FE_CAP_gifStart(name, 2);
}

uint8_t TGL_SDL_gifFrame(const uint8_t *screen, uint32_t index) {
  (void)index;
  return TGL_FE_CAP_gifAddFrame(screen);
}

uint8_t TGL_SDL_gifFinish(const char *name) {
  return TGL_FE_CAP_gifFinish(name, 0);
}

const char *TGL_SDL_gifKeep(void) {
  // The temporary's name stays in the capture module's buffer until the
  // next recording starts.
  const char *left = TGL_FE_CAP_gifTemporaryName();
  if (left) TGL_FE_CAP_gifForget();
  return left;
}

void TGL_SDL_gifDrop(void) {
  TGL_FE_CAP_gifAbort();
}
