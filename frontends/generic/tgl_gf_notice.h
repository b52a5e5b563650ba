// What the layer tells the player on the screen, over the picture: short
// notices (a screenshot's name, the volume's level, a write that failed),
// the paused mark and the controls screen. The layer decides what is said
// and when; the platform only draws it (the table's overlay member), on its
// own surface over the picture, never into TGL_FE_GF_screen: screenshots,
// GIFs, demos and every replay stay the game's own.
#ifndef TGL_GF_NOTICE_H
#define TGL_GF_NOTICE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What is said runs seldom and off the frame's path: kept out of line and
// small, so its callers (the pass, the keys, the files) stay as they are.
#if defined(__GNUC__)
#define TGL_FE_GF_COLD __attribute__((cold, noinline))
#else
#define TGL_FE_GF_COLD
#endif

// How long a notice shows (ms on the platform's clock), and the first
// start's hint of the controls key.
#define TGL_FE_GF_NOTICE_MS 2000
#define TGL_FE_GF_HINT_MS 4000

// The keys the player has, for the help text, the controls screen and the
// hint: a desktop's keyboard and controller (Escape quits, the window's
// options), or a web page's (no Escape, no window options), with or without
// its touch controls.
#define TGL_FE_GF_KEYS_DESKTOP 0
#define TGL_FE_GF_KEYS_PAGE 1
#define TGL_FE_GF_KEYS_TOUCH 2
// The platform says which, before TGL_FE_GF_startUp; the desktop's unless
// it does.
void TGL_FE_GF_setKeySet(uint8_t keys);
uint8_t TGL_FE_GF_keySet(void);

// What is over the picture now. Each text is its lines with '\n' between
// them, and "" when it is not shown.
typedef struct TGL_FE_GF_Overlay {
  // The notice: the status line, and a detail on a line of its own.
  const char *notice;
  // While paused: "paused" and how to play on.
  const char *paused;
  // The controls screen, which hides the picture while it shows: its
  // title, the keys and buttons with what they do, how to close it.
  const char *controls;
  // 1 while a GIF records: a mark for as long as it does.
  uint8_t recording;
} TGL_FE_GF_Overlay;

// Prints line as a status line and shows it as a notice, with detail (or
// null) on a line of its own under it; the notice replaces the one before.
TGL_FE_GF_COLD void TGL_FE_GF_say(const char *line, const char *detail);
// The notice of a level that moved: line, and under it "NAME L of MOST"
// (the option letter's level, most its highest).
TGL_FE_GF_COLD void TGL_FE_GF_sayLevel(const char *line, char letter, const char *name,
                                       char most);
// Shows a notice without printing it, for duration ms.
TGL_FE_GF_COLD void TGL_FE_GF_notice(const char *line, const char *detail, uint16_t duration);
// The pass's time (ms on the platform's clock): a notice raised before the
// first pass starts now, and one whose time is up goes.
void TGL_FE_GF_noticeClock(uint32_t time);

// The controls screen: the controls key opens it; while it shows no frame
// runs (the game stands as when paused, and a demo neither reads nor
// records); any key that goes down closes it, and is held back from the
// game and the front-end keys until released.
TGL_FE_GF_COLD void TGL_FE_GF_openControls(void);
TGL_FE_GF_COLD void TGL_FE_GF_closeControls(void);
uint8_t TGL_FE_GF_controlsShown(void);
// In a due pass while the controls screen shows: closes it when a key went
// down. Returns 1 while it shows (the pass takes no other front-end key).
uint8_t TGL_FE_GF_controlsKeys(void);
// The controls screen's lines for the key set in use and the client's
// meaning of its buttons (TGL_clientButtonMeaning).
TGL_FE_GF_COLD const char *TGL_FE_GF_controlsText(void);

// After start-up: with no save file, the hint of the controls key.
TGL_FE_GF_COLD void TGL_FE_GF_firstStartHint(void);
// What is over the picture now.
const TGL_FE_GF_Overlay *TGL_FE_GF_overlay(void);
// Hands the overlay to the platform when it changed since it last did:
// 1 when it did (the picture is then shown again with it).
TGL_FE_GF_COLD uint8_t TGL_FE_GF_showOverlay(void);

// Back to program start: no notice, the controls screen closed, the
// desktop's keys, nothing handed to a platform.
void TGL_FE_GF_resetNotice(void);

// Drawing the overlay on a surface of pixels (a helper: no state, no
// platform). The surface is width x height pixels, the picture on it the
// largest whole multiple of 64 that fits, centred. The text is the 4 x 4
// font of the library (TGL_getFontCharacter), each font pixel a square of
// a whole number of surface pixels: half the picture's scale (at least 1),
// smaller when a word does not fit the picture's width, and lines wrapped
// at spaces (a word longer than a line is broken) to the picture's width.
// The notice and the paused mark lie in a band over the bottom of the
// picture (the mark lowest, its first line twice as large where it fits),
// on a dark plate; the controls screen covers the whole picture, cut at its
// bottom if it must be; the recording mark is a red dot and "GIF" at the
// picture's bottom right, above the band. fill paints the rectangle (x, y,
// w, h) in 0xAARRGGBB (alpha 255 opaque), in order, over what is there.
typedef void (*TGL_FE_GF_OverlayFill)(void *context, int32_t x, int32_t y, int32_t w, int32_t h,
                                      uint32_t argb);
void TGL_FE_GF_drawOverlay(const TGL_FE_GF_Overlay *overlay, int32_t width, int32_t height,
                           TGL_FE_GF_OverlayFill fill, void *context);
// The side of the picture on a width x height surface (64 times the
// largest whole scale that fits, at least 64) and its text scale.
int32_t TGL_FE_GF_pictureSide(int32_t width, int32_t height);
int32_t TGL_FE_GF_overlayScale(int32_t side);

#ifdef __cplusplus
}
#endif

#endif
