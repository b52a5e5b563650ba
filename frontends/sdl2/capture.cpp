// GIF recording with the G key: every frame that runs while recording is
// captured (so the GIF plays at the game's 25 frames per second whatever the
// speed level), scaled 2 x, into "ramplet_XXXX.gif.tmp", renamed when the
// recording ends: a second G, the end of the run, or 4500 frames.
#include <stdio.h>
#include <sys/stat.h>

#include "tgl_capture.h"
#include "tgl_generic.h"
#include "tgl_sdl.h"

static char TGL_SDL_gifName[TGL_FE_GF_SCREENSHOT_NAME_SIZE];

// "ramplet_XXXX.gif" from the screenshot's name for frame, with the same
// suffix rule: the first name not taken.
static uint8_t TGL_SDL_freeGifName(uint32_t frame) {
  for (uint16_t suffix = 1; suffix <= 255; suffix++) {
    char shot[TGL_FE_GF_SCREENSHOT_NAME_SIZE];
    TGL_FE_GF_screenshotName(frame, suffix, shot);
    size_t length = 0;
    while (shot[length]) length++;
    snprintf(TGL_SDL_gifName, sizeof TGL_SDL_gifName, "%.*s.gif", (int)(length - 4), shot);
    struct stat st;
    if (lstat(TGL_SDL_gifName, &st) != 0) return 1;
  }
  return 0;
}

static void TGL_SDL_captureFrame(void) {
  if (!TGL_FE_CAP_gifAddFrame(TGL_FE_GF_screen)) {
    TGL_FE_GF_frameObserver = NULL;
    printf("couldn't write %s: GIF recording stopped\n", TGL_SDL_gifName);
    return;
  }
  if (TGL_FE_CAP_gifFrames() >= TGL_FE_CAP_GIF_FRAMES_MAX) TGL_SDL_endGif();
}

void TGL_SDL_endGif(void) {
  if (!TGL_FE_CAP_gifRecording()) return;
  TGL_FE_GF_frameObserver = NULL;
  uint32_t frames = TGL_FE_CAP_gifFrames();
  // A recording in which no frame ran (started and ended while paused) has
  // no picture: nothing is saved.
  if (frames == 0) {
    TGL_FE_CAP_gifAbort();
    printf("no frame ran while recording: %s not saved\n", TGL_SDL_gifName);
    return;
  }
  if (TGL_FE_CAP_gifFinish())
    printf("GIF saved: %s, %lu frames\n", TGL_SDL_gifName, (unsigned long)frames);
  else
    printf("couldn't write %s\n", TGL_SDL_gifName);
}

void TGL_SDL_toggleGif(void) {
  // The frames of a rewind are never shown: they are not recorded either.
  if (TGL_FE_GF_demoRewinding()) return;
  if (TGL_FE_CAP_gifRecording()) {
    TGL_SDL_endGif();
    return;
  }
  if (!TGL_SDL_freeGifName(_TGL_frame)) {
    puts("couldn't record a GIF: every name for this frame is taken");
    return;
  }
  if (!TGL_FE_CAP_gifStart(TGL_SDL_gifName, 2)) {
    printf("couldn't create %s.tmp: no GIF recorded\n", TGL_SDL_gifName);
    return;
  }
  TGL_FE_GF_frameObserver = TGL_SDL_captureFrame;
  printf("recording GIF %s (G again to stop)\n", TGL_SDL_gifName);
}
