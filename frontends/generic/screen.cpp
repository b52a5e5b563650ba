// The screen, screenshots and the client's icon drawn into the screen.
#include <string.h>

#include "tgl_gf_demo.h"
#include "tgl_gf_names.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_text.h"

// Holds the picture the client draws, one byte per pixel, and turns it into screenshot files or an
// icon. A shot goes from takeScreenshot, which picks the name, through saveScreenshot, which
// encodes the screen, creates the file and reports the outcome. The icon borrows the same buffer,
// so drawing it wipes the current picture.
uint8_t TGL_FE_GF_screen[TGL_FE_GF_SCREEN_SIZE];

// Per low 16 bits of a frame number, the suffix of the shot this run wrote
// for it (1 for the plain name), or 0.
static uint8_t TGL_FE_GF_shotSuffix[65536];
// Names tried for one shot before giving up.
#define TGL_FE_GF_SCREENSHOT_SUFFIX_MAX 255

const uint8_t *TGL_FE_GF_getScreenPointer(void) {
  return TGL_FE_GF_screen;
}

uint8_t TGL_FE_GF_saveScreenshot(const char *file, uint8_t replace) {
  static uint8_t bytes[TGL_FE_GF_SCREENSHOT_SIZE];
  TGL_FE_GF_screenshotBytes(TGL_FE_GF_screen, bytes);
  uint8_t result = TGL_FE_GF_fileCreate(file, bytes, sizeof bytes, replace);
  // A name that exists already is returned without a message, as takeScreenshot then tries the
  // next one.
  if (result == TGL_FE_GF_FILE_OK) {
    TGL_FE_GF_say("screenshot taken", file);
  } else if (result == TGL_FE_GF_FILE_FAILED) {
    char line[32 + TGL_FE_GF_SCREENSHOT_NAME_SIZE];
    TGL_FE_GF_appendTextAtMost(TGL_FE_GF_appendText(line, "couldn't write screenshot "), file,
                               TGL_FE_GF_SCREENSHOT_NAME_SIZE);
    TGL_FE_GF_say(line, 0);
  }
  return result;
}

void TGL_FE_GF_takeScreenshot(uint32_t frame) {
  uint16_t key = (uint16_t)frame;
  char name[TGL_FE_GF_SCREENSHOT_NAME_SIZE];
  uint16_t suffix = TGL_FE_GF_shotSuffix[key];
  if (suffix) {
    TGL_FE_GF_screenshotName(TGL_FE_GF_name(), frame, suffix, name);
    // A repeated shot of a frame replaces this run's own file. If that fails, the entry is cleared
    // and the next try searches for a free name again.
    if (TGL_FE_GF_saveScreenshot(name, 1) != TGL_FE_GF_FILE_OK) TGL_FE_GF_shotSuffix[key] = 0;
    return;
  }
  // The counter is 16 bits wide: in 8 bits it would wrap from 255 to 0 and the loop would never
  // end.
  for (suffix = 1; suffix <= TGL_FE_GF_SCREENSHOT_SUFFIX_MAX; suffix++) {
    TGL_FE_GF_screenshotName(TGL_FE_GF_name(), frame, suffix, name);
    uint8_t result = TGL_FE_GF_saveScreenshot(name, 0);
    if (result == TGL_FE_GF_FILE_OK) TGL_FE_GF_shotSuffix[key] = (uint8_t)suffix;
    if (result != TGL_FE_GF_CREATE_EXISTS) return;
  }
  TGL_FE_GF_say("couldn't write screenshot: every name for this frame is taken", 0);
}

uint8_t TGL_FE_GF_drawIcon(uint8_t *icon) {
  memset(TGL_FE_GF_screen, 0, sizeof TGL_FE_GF_screen);
  uint8_t side = TGL_clientIcon();
  if (side > TGL_SCREEN_WIDTH) side = TGL_SCREEN_WIDTH;
  // Rows are packed without the screen's stride: with a side of 16, row 2 goes to icon + 32. The
  // caller's buffer needs side * side bytes.
  for (uint8_t y = 0; y < side; y++)
    memcpy(icon + y * side, TGL_FE_GF_screen + y * TGL_SCREEN_WIDTH, side);
  memset(TGL_FE_GF_screen, 0, sizeof TGL_FE_GF_screen);
  return side;
}

void TGL_FE_GF_resetScreen(void) {
  memset(TGL_FE_GF_screen, 0, sizeof TGL_FE_GF_screen);
  memset(TGL_FE_GF_shotSuffix, 0, sizeof TGL_FE_GF_shotSuffix);
}
