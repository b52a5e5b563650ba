// What the player is told on the screen: the notice, its start on the
// platform's clock and its expiry; the controls screen; the overlay handed
// to the platform when any of it, the pause or a GIF recording changes.
#include "tgl.h"
#include "tgl_gf_gif.h"
#include "tgl_gf_input.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_save.h"
#include "tgl_gf_text.h"

// A notice: a status line of up to about 100 characters and its detail.
#define TGL_FE_GF_NOTICE_SIZE 256
#define TGL_FE_GF_CONTROLS_SIZE 512

static uint8_t TGL_FE_GF_keys;
static char TGL_FE_GF_noticeText[TGL_FE_GF_NOTICE_SIZE];
// The notice shows from its start for its duration; a notice raised outside
// a pass starts with the next pass.
static uint8_t TGL_FE_GF_noticeOn;
static uint8_t TGL_FE_GF_noticeStarted;
static uint32_t TGL_FE_GF_noticeStart;
static uint16_t TGL_FE_GF_noticeDuration;
// The time of the pass going on, and whether a pass has run.
static uint32_t TGL_FE_GF_noticeNow;
static uint8_t TGL_FE_GF_noticeClockSet;
static uint8_t TGL_FE_GF_controlsOn;
static char TGL_FE_GF_controlsLines[TGL_FE_GF_CONTROLS_SIZE];
// Changes of the notice or the controls screen, counted; what was handed to
// the platform last (and whether anything was).
static uint16_t TGL_FE_GF_overlayChanges;
static uint16_t TGL_FE_GF_shownChanges;
static uint8_t TGL_FE_GF_shownPaused;
static uint8_t TGL_FE_GF_shownRecording;
static uint8_t TGL_FE_GF_overlayShown;
static TGL_FE_GF_Overlay TGL_FE_GF_current;

void TGL_FE_GF_setKeySet(uint8_t keys) {
  TGL_FE_GF_keys = keys;
}

uint8_t TGL_FE_GF_keySet(void) {
  return TGL_FE_GF_keys;
}

void TGL_FE_GF_notice(const char *line, const char *detail, uint16_t duration) {
  // A line and its detail, each cut to its share of the notice.
  const uint16_t share = TGL_FE_GF_NOTICE_SIZE / 2 - 2;
  char *end = TGL_FE_GF_appendTextAtMost(TGL_FE_GF_noticeText, line, share);
  if (detail && *detail) TGL_FE_GF_appendTextAtMost(TGL_FE_GF_appendText(end, "\n"), detail, share);
  TGL_FE_GF_noticeOn = 1;
  TGL_FE_GF_noticeStarted = TGL_FE_GF_noticeClockSet;
  TGL_FE_GF_noticeStart = TGL_FE_GF_noticeNow;
  TGL_FE_GF_noticeDuration = duration;
  TGL_FE_GF_overlayChanges++;
}

void TGL_FE_GF_say(const char *line, const char *detail) {
  TGL_FE_GF_printLine(line);
  TGL_FE_GF_notice(line, detail, TGL_FE_GF_NOTICE_MS);
}

void TGL_FE_GF_sayLevel(const char *line, char letter, const char *name, char most) {
  char detail[24];
  char *end = TGL_FE_GF_appendText(detail, name);
  end = TGL_FE_GF_uintToStr((uint32_t)(TGL_FE_GF_parameters[(uint8_t)letter] - '0'), end);
  end = TGL_FE_GF_appendText(end, " of ");
  end[0] = most;
  end[1] = 0;
  TGL_FE_GF_say(line, detail);
}

void TGL_FE_GF_noticeClock(uint32_t time) {
  TGL_FE_GF_noticeNow = time;
  TGL_FE_GF_noticeClockSet = 1;
  if (!TGL_FE_GF_noticeOn) return;
  if (!TGL_FE_GF_noticeStarted) {
    TGL_FE_GF_noticeStarted = 1;
    TGL_FE_GF_noticeStart = time;
  }
  // Wrapping differences: the clock may wrap.
  if ((uint32_t)(time - TGL_FE_GF_noticeStart) >= TGL_FE_GF_noticeDuration) {
    TGL_FE_GF_noticeOn = 0;
    TGL_FE_GF_overlayChanges++;
  }
}

// The controls screen ------------------------------------------------------------

static const char *TGL_FE_GF_meaning(uint8_t button) {
  const char *meaning = TGL_clientButtonMeaning(button);
  return meaning ? meaning : "";
}

static uint8_t TGL_FE_GF_sameText(const char *a, const char *b) {
  while (*a && *a == *b) a++, b++;
  return *a == *b;
}

// Appends text; every piece of the controls screen goes through this one
// call, out of line.
TGL_FE_GF_COLD static char *TGL_FE_GF_put(char *end, const char *text) {
  return TGL_FE_GF_appendText(end, text);
}

// Appends the line of the buttons first..last: "NAME MEANING: KEYS" (the
// meaning left out when the game gives none, the name when it is ""), the
// keys their letters (the directions' as one word, "WSAD"), then the arrows,
// the pads and the touch controls.
TGL_FE_GF_COLD static char *TGL_FE_GF_buttonLine(char *end, const char *name, uint8_t first,
                                                 uint8_t last) {
  static const char *const padNames[3] = {", pad X", ", pad Y B", ", pad A START"};
  const char *meaning = TGL_FE_GF_meaning(first);
  end = TGL_FE_GF_put(end, name);
  if (*name && *meaning) *end++ = ' ';
  end = TGL_FE_GF_put(TGL_FE_GF_put(end, meaning), ": ");
  uint8_t direction = first <= TGL_BUTTON_RIGHT, letters = 0;
  const char *pads = "";
  for (uint8_t b = first; b <= last; b++)
    for (uint8_t column = 0; column < TGL_FE_GF_KEY_COLUMNS; column++) {
      uint8_t key = TGL_FE_GF_buttonKeyAt(b, column);
      if (key >= 'a' && key <= 'z') {
        if (letters++ && !direction) *end++ = ' ';
        *end++ = (char)(key - 'a' + 'A');
      } else if (key >= 'X' && key <= 'Z') {
        pads = padNames[key - 'X'];
      } else if (key) {
        pads = ", arrows, pad";
      }
    }
  *end = 0;
  end = TGL_FE_GF_put(end, pads);
  if (TGL_FE_GF_keys & TGL_FE_GF_KEYS_TOUCH) {
    char touch[] = ", touch A\n";
    touch[8] = (char)('A' + (first - TGL_BUTTON_A));
    return TGL_FE_GF_put(end, direction ? ", touch pad\n" : touch);
  }
  return TGL_FE_GF_put(end, "\n");
}

const char *TGL_FE_GF_controlsText(void) {
  static const char *const names[TGL_BUTTON_COUNT] = {"up", "down", "left", "right", "A", "B", "C"};
  uint8_t page = TGL_FE_GF_keys & TGL_FE_GF_KEYS_PAGE, touch = TGL_FE_GF_keys & TGL_FE_GF_KEYS_TOUCH;
  char *end = TGL_FE_GF_put(TGL_FE_GF_controlsLines, "controls\n");
  // The directions on one line when they mean the same.
  uint8_t same = 1;
  for (uint8_t b = 1; b <= TGL_BUTTON_RIGHT; b++)
    same = (uint8_t)(same && TGL_FE_GF_sameText(TGL_FE_GF_meaning(b), TGL_FE_GF_meaning(0)));
  uint8_t b = 0;
  if (same) {
    end = TGL_FE_GF_buttonLine(end, *TGL_FE_GF_meaning(0) ? "" : "directions", 0,
                               TGL_BUTTON_RIGHT);
    b = TGL_BUTTON_A;
  }
  for (; b < TGL_BUTTON_COUNT; b++) end = TGL_FE_GF_buttonLine(end, names[b], b, b);
  end = TGL_FE_GF_put(end, touch ? "P or || pause, T screenshot\n" : "P pause, T screenshot\n");
  end = TGL_FE_GF_put(end, "G GIF, U I volume -+\nN M speed -+");
  end = TGL_FE_GF_put(end, page ? "\nF1 this screen\n" : ", Esc quit\nF1 this screen\n");
  TGL_FE_GF_put(end, touch ? "any key or button closes it" : "any key closes it");
  return TGL_FE_GF_controlsLines;
}

void TGL_FE_GF_openControls(void) {
  if (TGL_FE_GF_controlsOn) return;
  TGL_FE_GF_controlsText();
  TGL_FE_GF_controlsOn = 1;
  TGL_FE_GF_overlayChanges++;
  // Only keys that go down from now on close it.
  TGL_FE_GF_forgetTaps();
}

void TGL_FE_GF_closeControls(void) {
  if (!TGL_FE_GF_controlsOn) return;
  TGL_FE_GF_controlsOn = 0;
  TGL_FE_GF_overlayChanges++;
  // The key that closed it does nothing else.
  TGL_FE_GF_holdBackKeys();
}

uint8_t TGL_FE_GF_controlsShown(void) {
  return TGL_FE_GF_controlsOn;
}

uint8_t TGL_FE_GF_controlsKeys(void) {
  if (!TGL_FE_GF_controlsOn) return 0;
  if (TGL_FE_GF_anyKeyWentDown()) TGL_FE_GF_closeControls();
  return 1;
}

void TGL_FE_GF_firstStartHint(void) {
  if (!TGL_FE_GF_saveFileMissing()) return;
  TGL_FE_GF_notice((TGL_FE_GF_keys & TGL_FE_GF_KEYS_TOUCH) ? "tap controls below for help"
                                                          : "F1 shows the controls",
                   0, TGL_FE_GF_HINT_MS);
}

// The overlay ---------------------------------------------------------------------

const TGL_FE_GF_Overlay *TGL_FE_GF_overlay(void) {
  TGL_FE_GF_Overlay *o = &TGL_FE_GF_current;
  o->notice = TGL_FE_GF_noticeOn ? TGL_FE_GF_noticeText : "";
  o->paused = !TGL_FE_GF_paused                             ? ""
              : (TGL_FE_GF_keys & TGL_FE_GF_KEYS_TOUCH) ? "paused\nP or || to play"
                                                          : "paused\nP to play";
  o->controls = TGL_FE_GF_controlsOn ? TGL_FE_GF_controlsLines : "";
  o->recording = TGL_FE_GF_gifRecording();
  return o;
}

uint8_t TGL_FE_GF_showOverlay(void) {
  const TGL_FE_GF_Overlay *o = TGL_FE_GF_overlay();
  uint8_t paused = *o->paused ? 1 : 0;
  if (TGL_FE_GF_overlayShown && TGL_FE_GF_shownChanges == TGL_FE_GF_overlayChanges &&
      TGL_FE_GF_shownPaused == paused && TGL_FE_GF_shownRecording == o->recording)
    return 0;
  TGL_FE_GF_overlayShown = 1;
  TGL_FE_GF_shownChanges = TGL_FE_GF_overlayChanges;
  TGL_FE_GF_shownPaused = paused;
  TGL_FE_GF_shownRecording = o->recording;
  if (!TGL_FE_GF_platform->overlay) return 0;
  TGL_FE_GF_platform->overlay(o);
  return 1;
}

void TGL_FE_GF_resetNotice(void) {
  TGL_FE_GF_keys = TGL_FE_GF_KEYS_DESKTOP;
  TGL_FE_GF_noticeText[0] = 0;
  TGL_FE_GF_noticeOn = 0;
  TGL_FE_GF_noticeStarted = 0;
  TGL_FE_GF_noticeStart = 0;
  TGL_FE_GF_noticeDuration = 0;
  TGL_FE_GF_noticeNow = 0;
  TGL_FE_GF_noticeClockSet = 0;
  TGL_FE_GF_controlsOn = 0;
  TGL_FE_GF_controlsLines[0] = 0;
  TGL_FE_GF_overlayChanges = 0;
  TGL_FE_GF_shownChanges = 0;
  TGL_FE_GF_shownPaused = 0;
  TGL_FE_GF_shownRecording = 0;
  TGL_FE_GF_overlayShown = 0;
}
