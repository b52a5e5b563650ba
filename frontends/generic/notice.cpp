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

// Appends the keys of the buttons first..last: their letter keys (the
// directions' as one word, "WSAD"), then the arrows, the pads and the touch
// controls.
static char *TGL_FE_GF_appendKeys(char *end, uint8_t first, uint8_t last) {
  static const char *const padNames[3] = {"pad X", "pad Y B", "pad A START"};
  uint8_t direction = first <= TGL_BUTTON_RIGHT, letters = 0, arrow = 0;
  for (uint8_t b = first; b <= last; b++)
    for (uint8_t column = 0; column < TGL_FE_GF_KEY_COLUMNS; column++) {
      uint8_t key = TGL_FE_GF_buttonKeyAt(b, column);
      if (key >= 'a' && key <= 'z') {
        if (letters++ && !direction) *end++ = ' ';
        *end++ = (char)(key - 'a' + 'A');
        *end = 0;
      }
      arrow = (uint8_t)(arrow || key == 'U' || key == 'D' || key == 'L' || key == 'R');
    }
  if (arrow) end = TGL_FE_GF_appendText(end, ", arrows, pad");
  for (uint8_t column = 0; column < TGL_FE_GF_KEY_COLUMNS; column++) {
    uint8_t key = TGL_FE_GF_buttonKeyAt(first, column);
    if (!direction && key >= 'X' && key <= 'Z')
      end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, ", "), padNames[key - 'X']);
  }
  if (TGL_FE_GF_keys & TGL_FE_GF_KEYS_TOUCH) {
    char name[] = ", touch A";
    name[8] = (char)('A' + (first - TGL_BUTTON_A));
    end = TGL_FE_GF_appendText(end, direction ? ", touch pad" : name);
  }
  return end;
}

// "NAME MEANING: KEYS" for the buttons first..last (the meaning left out
// when the game gives none, the name when it is "").
static char *TGL_FE_GF_appendButtonLine(char *end, const char *name, uint8_t first, uint8_t last) {
  end = TGL_FE_GF_appendText(end, name);
  const char *meaning = TGL_FE_GF_meaning(first);
  if (*meaning) end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, *name ? " " : ""), meaning);
  end = TGL_FE_GF_appendKeys(TGL_FE_GF_appendText(end, ": "), first, last);
  return TGL_FE_GF_appendText(end, "\n");
}

const char *TGL_FE_GF_controlsText(void) {
  static const char *const directionNames[4] = {"up", "down", "left", "right"};
  static const char *const buttonNames[3] = {"A", "B", "C"};
  uint8_t page = TGL_FE_GF_keys & TGL_FE_GF_KEYS_PAGE, touch = TGL_FE_GF_keys & TGL_FE_GF_KEYS_TOUCH;
  char *end = TGL_FE_GF_appendText(TGL_FE_GF_controlsLines, "controls\n");
  // The directions on one line when they mean the same.
  uint8_t same = 1;
  for (uint8_t b = 1; b <= TGL_BUTTON_RIGHT; b++)
    same = (uint8_t)(same && TGL_FE_GF_sameText(TGL_FE_GF_meaning(b), TGL_FE_GF_meaning(0)));
  if (same) {
    end = TGL_FE_GF_appendButtonLine(end, *TGL_FE_GF_meaning(0) ? "" : "directions", 0,
                                     TGL_BUTTON_RIGHT);
  } else {
    for (uint8_t b = 0; b <= TGL_BUTTON_RIGHT; b++)
      end = TGL_FE_GF_appendButtonLine(end, directionNames[b], b, b);
  }
  for (uint8_t b = TGL_BUTTON_A; b <= TGL_BUTTON_C; b++)
    end = TGL_FE_GF_appendButtonLine(end, buttonNames[b - TGL_BUTTON_A], b, b);
  end = TGL_FE_GF_appendText(end, touch ? "P or || pause, T screenshot\n" : "P pause, T screenshot\n");
  end = TGL_FE_GF_appendText(end, "G GIF, U I volume -+\n");
  end = TGL_FE_GF_appendText(end, page ? "N M speed -+\nF1 this screen\n"
                                       : "N M speed -+, Esc quit\nF1 this screen\n");
  TGL_FE_GF_appendText(end, touch ? "any key or button closes it" : "any key closes it");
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
