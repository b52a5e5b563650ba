// GIF recording with the G key: every frame that runs while recording is
// captured (so the GIF plays at the game's 25 frames per second whatever the
// speed level), scaled 2 x, into a temporary file of the recording's own.
// A second G, the end of the run, or 4500 frames end it; the file then takes
// the name announced at the start, or, when that has been taken meanwhile
// (another copy of the game, a file of the player's), the next free name
// with a suffix, never replacing anything. Every line names the file as it
// really is.
#include <stdio.h>
#include <string.h>

#include "tgl_capture.h"
#include "tgl_generic.h"
#include "tgl_gf_posix.h"
#include "tgl_sdl.h"

// Suffixes tried for one frame's GIF, as for screenshots.
#define TGL_SDL_GIF_SUFFIX_MAX 255

static char TGL_SDL_gifName[TGL_FE_GF_SCREENSHOT_NAME_SIZE];
// The frame whose number names the recording, and the suffix of its name.
static uint32_t TGL_SDL_gifFrame;
static uint16_t TGL_SDL_gifSuffix;

// "ramplet_XXXX.gif" (suffix 1) or "ramplet_XXXX-N.gif" into TGL_SDL_gifName,
// from the screenshot's name for frame.
static void TGL_SDL_nameGif(uint32_t frame, uint16_t suffix) {
  TGL_FE_GF_screenshotName(frame, suffix, TGL_SDL_gifName);
  size_t length = 0;
  while (TGL_SDL_gifName[length]) length++;
  // ".ppm" becomes ".gif", of the same length.
  if (length >= 4) memcpy(TGL_SDL_gifName + length - 4, ".gif", 4);
}

// The first name from suffix on that is neither a file nor the temporary
// file of a recording going on (another copy's): 0 when all are taken.
static uint8_t TGL_SDL_freeGifName(uint32_t frame, uint16_t suffix) {
  for (; suffix <= TGL_SDL_GIF_SUFFIX_MAX; suffix++) {
    TGL_SDL_nameGif(frame, suffix);
    if (!TGL_FE_GF_nameTaken(TGL_SDL_gifName)) {
      TGL_SDL_gifFrame = frame;
      TGL_SDL_gifSuffix = suffix;
      return 1;
    }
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
  // The announced name, or the next free one if it has been taken since.
  uint8_t result = TGL_FE_CAP_gifFinish(TGL_SDL_gifName, 0);
  while (result == TGL_FE_GF_CREATE_EXISTS && TGL_SDL_gifSuffix < TGL_SDL_GIF_SUFFIX_MAX) {
    TGL_SDL_nameGif(TGL_SDL_gifFrame, ++TGL_SDL_gifSuffix);
    result = TGL_FE_CAP_gifFinish(TGL_SDL_gifName, 0);
  }
  if (result == TGL_FE_GF_FILE_OK) {
    printf("GIF saved: %s, %lu frames\n", TGL_SDL_gifName, (unsigned long)frames);
    return;
  }
  // A finished GIF that could not be named stays where it is, and says so.
  const char *left = TGL_FE_CAP_gifTemporaryName();
  if (left && result == TGL_FE_GF_CREATE_EXISTS)
    printf("every name for this frame's GIF is taken: it is left in %s\n", left);
  else if (left)
    printf("couldn't name %s: the GIF is left in %s\n", TGL_SDL_gifName, left);
  else
    printf("couldn't write %s\n", TGL_SDL_gifName);
  // The file stays; this run forgets it.
  if (left) TGL_FE_CAP_gifForget();
}

void TGL_SDL_toggleGif(void) {
  // The frames of a rewind are never shown: they are not recorded either.
  if (TGL_FE_GF_demoRewinding()) return;
  if (TGL_FE_CAP_gifRecording()) {
    TGL_SDL_endGif();
    return;
  }
  if (!TGL_SDL_freeGifName(_TGL_frame, 1)) {
    puts("couldn't record a GIF: every name for this frame is taken");
    return;
  }
  if (!TGL_FE_CAP_gifStart(TGL_SDL_gifName, 2)) {
    printf("couldn't write %s: no GIF recorded\n", TGL_SDL_gifName);
    return;
  }
  TGL_FE_GF_frameObserver = TGL_SDL_captureFrame;
  printf("recording GIF %s (G again to stop)\n", TGL_SDL_gifName);
}
