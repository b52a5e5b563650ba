// The G key's policy: names, the frames, the end and every line.
#include "tgl.h"
#include "tgl_gf_demo.h"
#include "tgl_gf_gif.h"
#include "tgl_gf_names.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_text.h"

// Suffixes tried for one frame's GIF, as for screenshots.
#define TGL_FE_GF_GIF_SUFFIX_MAX 255
// Characters kept of the place where the platform left a file, in a line.
#define TGL_FE_GF_GIF_PLACE_MAX 96

static uint8_t TGL_FE_GF_gifOn;
static uint32_t TGL_FE_GF_gifFrameCount;
static char TGL_FE_GF_gifName[TGL_FE_GF_SCREENSHOT_NAME_SIZE];
// The frame whose number names the recording, and the suffix of its name.
static uint32_t TGL_FE_GF_gifFrame;
static uint16_t TGL_FE_GF_gifSuffix;

// The calls' defaults (tgl_gf_platform.h).
static uint8_t TGL_FE_GF_gifStarted(const char *name) {
  const TGL_FE_GF_Platform *p = TGL_FE_GF_platform;
  return p->gifStart ? p->gifStart(name) : 1;
}

static uint8_t TGL_FE_GF_gifFinished(const char *name) {
  const TGL_FE_GF_Platform *p = TGL_FE_GF_platform;
  return p->gifFinish ? p->gifFinish(name) : TGL_FE_GF_FILE_FAILED;
}

static const char *TGL_FE_GF_gifKept(void) {
  const TGL_FE_GF_Platform *p = TGL_FE_GF_platform;
  return p->gifKeep ? p->gifKeep() : 0;
}

static void TGL_FE_GF_gifDropped(void) {
  const TGL_FE_GF_Platform *p = TGL_FE_GF_platform;
  if (p->gifDrop) p->gifDrop();
}

// "NAME_XXXX.gif" (suffix 1) or "NAME_XXXX-N.gif", from the screenshot's
// name for frame.
static void TGL_FE_GF_nameGif(uint32_t frame, uint16_t suffix) {
  TGL_FE_GF_screenshotName(TGL_FE_GF_name(), frame, suffix, TGL_FE_GF_gifName);
  char *end = TGL_FE_GF_gifName;
  while (*end) end++;
  TGL_FE_GF_appendText(end - 3, "gif");
}

// The first name from suffix on that is not taken: 0 when all are.
static uint8_t TGL_FE_GF_freeGifName(uint32_t frame, uint16_t suffix) {
  for (; suffix <= TGL_FE_GF_GIF_SUFFIX_MAX; suffix++) {
    TGL_FE_GF_nameGif(frame, suffix);
    if (!TGL_FE_GF_nameTaken(TGL_FE_GF_gifName)) {
      TGL_FE_GF_gifFrame = frame;
      TGL_FE_GF_gifSuffix = suffix;
      return 1;
    }
  }
  return 0;
}

// Prints first, the GIF's name and last as one line.
static void TGL_FE_GF_gifLine(const char *first, const char *last) {
  char line[64 + TGL_FE_GF_SCREENSHOT_NAME_SIZE];
  char *end = TGL_FE_GF_appendText(line, first);
  end = TGL_FE_GF_appendText(end, TGL_FE_GF_gifName);
  TGL_FE_GF_appendText(end, last);
  TGL_FE_GF_say(line, 0);
}

void TGL_FE_GF_endGif(void) {
  if (!TGL_FE_GF_gifOn) return;
  TGL_FE_GF_gifOn = 0;
  // A recording in which no frame ran (started and ended while paused) has
  // no picture: nothing is saved.
  if (TGL_FE_GF_gifFrameCount == 0) {
    TGL_FE_GF_gifDropped();
    TGL_FE_GF_gifLine("no frame ran while recording: ", " not saved");
    return;
  }
  // The announced name, or the next free one if it has been taken since.
  uint8_t result = TGL_FE_GF_gifFinished(TGL_FE_GF_gifName);
  while (result == TGL_FE_GF_CREATE_EXISTS && TGL_FE_GF_gifSuffix < TGL_FE_GF_GIF_SUFFIX_MAX) {
    TGL_FE_GF_nameGif(TGL_FE_GF_gifFrame, ++TGL_FE_GF_gifSuffix);
    result = TGL_FE_GF_gifFinished(TGL_FE_GF_gifName);
  }
  char line[96 + TGL_FE_GF_SCREENSHOT_NAME_SIZE + TGL_FE_GF_GIF_PLACE_MAX];
  if (result == TGL_FE_GF_FILE_OK) {
    char *end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(line, "GIF saved: "), TGL_FE_GF_gifName);
    end = TGL_FE_GF_uintToStr(TGL_FE_GF_gifFrameCount, TGL_FE_GF_appendText(end, ", "));
    TGL_FE_GF_appendText(end, " frames");
    TGL_FE_GF_say(line, 0);
    return;
  }
  // A finished GIF that could not be named stays where it is, and says so.
  const char *left = TGL_FE_GF_gifKept();
  if (left && result == TGL_FE_GF_CREATE_EXISTS) {
    char *end =
        TGL_FE_GF_appendText(line, "every name for this frame's GIF is taken: it is left in ");
    TGL_FE_GF_appendTextAtMost(end, left, TGL_FE_GF_GIF_PLACE_MAX);
    TGL_FE_GF_say(line, 0);
  } else if (left) {
    char *end =
        TGL_FE_GF_appendText(TGL_FE_GF_appendText(line, "couldn't name "), TGL_FE_GF_gifName);
    TGL_FE_GF_appendTextAtMost(TGL_FE_GF_appendText(end, ": the GIF is left in "), left,
                               TGL_FE_GF_GIF_PLACE_MAX);
    TGL_FE_GF_say(line, 0);
  } else {
    TGL_FE_GF_gifLine("couldn't write ", "");
  }
}

void TGL_FE_GF_gifCapture(void) {
  if (!TGL_FE_GF_gifOn) return;
  if (!TGL_FE_GF_platform->gifFrame(TGL_FE_GF_screen, TGL_FE_GF_gifFrameCount)) {
    TGL_FE_GF_gifOn = 0;
    TGL_FE_GF_gifDropped();
    TGL_FE_GF_gifLine("couldn't write ", ": GIF recording stopped");
    return;
  }
  TGL_FE_GF_gifFrameCount++;
  if (TGL_FE_GF_gifFrameCount >= TGL_FE_GF_GIF_FRAMES_MAX) TGL_FE_GF_endGif();
}

void TGL_FE_GF_toggleGif(void) {
  // A platform without GIF calls records none.
  if (!TGL_FE_GF_platform->gifFrame) return;
  // The frames of a rewind are never shown: they are not recorded either.
  if (TGL_FE_GF_demoRewinding()) return;
  if (TGL_FE_GF_gifOn) {
    TGL_FE_GF_endGif();
    return;
  }
  if (!TGL_FE_GF_freeGifName(_TGL_frame, 1)) {
    TGL_FE_GF_say("couldn't record a GIF: every name for this frame is taken", 0);
    return;
  }
  if (!TGL_FE_GF_gifStarted(TGL_FE_GF_gifName)) {
    TGL_FE_GF_gifLine("couldn't write ", ": no GIF recorded");
    return;
  }
  TGL_FE_GF_gifOn = 1;
  TGL_FE_GF_gifFrameCount = 0;
  TGL_FE_GF_gifLine("recording GIF ", " (G again to stop)");
}

uint8_t TGL_FE_GF_gifRecording(void) {
  return TGL_FE_GF_gifOn;
}

uint32_t TGL_FE_GF_gifFrames(void) {
  return TGL_FE_GF_gifFrameCount;
}

void TGL_FE_GF_resetGif(void) {
  if (TGL_FE_GF_gifOn) TGL_FE_GF_gifDropped();
  TGL_FE_GF_gifOn = 0;
  TGL_FE_GF_gifFrameCount = 0;
  TGL_FE_GF_gifName[0] = 0;
  TGL_FE_GF_gifFrame = 0;
  TGL_FE_GF_gifSuffix = 0;
}
