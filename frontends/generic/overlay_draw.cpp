// The overlay drawn on a platform's surface of pixels, in the library's
// 4 x 4 font: the layout of tgl_gf_notice.h (the band over the bottom of the
// picture, the recording mark above it, the controls screen over all of
// it), lines wrapped to the picture's width.
#include "tgl.h"
#include "tgl_gf_notice.h"

// A character is 4 font pixels and a gap of 1; a line 4 and a gap of 2; the
// text keeps one font pixel from the plate's edges.
#define TGL_FE_GF_CHAR_UNITS 5
#define TGL_FE_GF_LINE_UNITS 6

#define TGL_FE_GF_PLATE 0xC0000000u
#define TGL_FE_GF_SCREEN_PLATE 0xFF101830u
#define TGL_FE_GF_TEXT 0xFFFFFFFFu
#define TGL_FE_GF_TITLE 0xFFFFDD44u
#define TGL_FE_GF_MARK 0xFFFF3030u

typedef struct TGL_FE_GF_Surface {
  TGL_FE_GF_OverlayFill fill;
  void *context;
} TGL_FE_GF_Surface;

int32_t TGL_FE_GF_pictureSide(int32_t width, int32_t height) {
  int32_t room = width < height ? width : height;
  int32_t scale = room / TGL_SCREEN_WIDTH;
  return TGL_SCREEN_WIDTH * (scale < 1 ? 1 : scale);
}

int32_t TGL_FE_GF_overlayScale(int32_t side) {
  int32_t scale = side / (2 * TGL_SCREEN_WIDTH);
  return scale < 1 ? 1 : scale;
}

// Characters of a line of text at scale in a picture of side pixels.
static int32_t TGL_FE_GF_columns(int32_t side, int32_t scale) {
  int32_t columns = (side - 2 * scale + scale) / (TGL_FE_GF_CHAR_UNITS * scale);
  return columns < 1 ? 1 : columns;
}

// The longest word of text (runs between spaces and line ends).
static int32_t TGL_FE_GF_longestWord(const char *text) {
  int32_t longest = 0, run = 0;
  for (const char *c = text;; c++) {
    if (*c && *c != ' ' && *c != '\n') {
      run++;
      continue;
    }
    if (run > longest) longest = run;
    run = 0;
    if (!*c) return longest;
  }
}

// The next line of text from *at, wrapped to columns: its start and
// length; *at moves past it. 0 when the text is done.
static uint8_t TGL_FE_GF_nextLine(const char **at, int32_t columns, const char **start,
                                  int32_t *length) {
  const char *c = *at;
  if (!*c) return 0;
  *start = c;
  int32_t n = 0, fit = -1;
  while (c[n] && c[n] != '\n' && n < columns) {
    if (c[n] == ' ') fit = n;
    n++;
  }
  if (!c[n] || c[n] == '\n') {
    *length = n;
    *at = c[n] ? c + n + 1 : c + n;
    return 1;
  }
  // Too long: cut at the last space that fits, or break the word.
  if (c[n] == ' ') fit = n;
  if (fit > 0) {
    *length = fit;
    *at = c + fit + 1;
  } else {
    *length = n;
    *at = c + n;
  }
  return 1;
}

// Wrapped lines of text.
static int32_t TGL_FE_GF_lineCount(const char *text, int32_t columns) {
  const char *start;
  int32_t length, count = 0;
  while (TGL_FE_GF_nextLine(&text, columns, &start, &length)) count++;
  return count;
}

// Draws length characters from text with the top-left at (x, y).
static void TGL_FE_GF_drawChars(const TGL_FE_GF_Surface *s, const char *text, int32_t length,
                                int32_t x, int32_t y, int32_t scale, uint32_t argb) {
  for (int32_t i = 0; i < length; i++, x += TGL_FE_GF_CHAR_UNITS * scale) {
    uint8_t glyph[2];
    TGL_getFontCharacter((uint8_t)text[i], glyph);
    uint16_t bits = (uint16_t)(glyph[0] | (glyph[1] << 8));
    // Each row's runs of set pixels as one rectangle.
    for (int32_t row = 0; row < 4; row++) {
      for (int32_t column = 0; column < 4;) {
        if (!((bits >> (row * 4 + column)) & 1)) {
          column++;
          continue;
        }
        int32_t run = column;
        while (run < 4 && ((bits >> (row * 4 + run)) & 1)) run++;
        s->fill(s->context, x + column * scale, y + row * scale, (run - column) * scale, scale,
                argb);
        column = run;
      }
    }
  }
}

// Draws the wrapped lines of text centred in a picture of side pixels from
// left, from top down, first line in first colour; stops at bottom.
static int32_t TGL_FE_GF_drawLines(const TGL_FE_GF_Surface *s, const char *text, int32_t left,
                                   int32_t side, int32_t top, int32_t bottom, int32_t scale,
                                   uint32_t first, uint32_t rest, uint8_t centred) {
  int32_t columns = TGL_FE_GF_columns(side, scale);
  const char *start;
  int32_t length;
  uint32_t argb = first;
  while (top + 4 * scale <= bottom && TGL_FE_GF_nextLine(&text, columns, &start, &length)) {
    int32_t width = length * TGL_FE_GF_CHAR_UNITS * scale - scale;
    int32_t x = centred ? left + (side - width) / 2 : left + scale;
    TGL_FE_GF_drawChars(s, start, length, x, top, scale, argb);
    top += TGL_FE_GF_LINE_UNITS * scale;
    argb = rest;
  }
  return top;
}

// The controls screen: the largest scale up to the band's at which every
// word fits and every line shows, else scale 1 cut at the bottom.
static void TGL_FE_GF_drawControls(const TGL_FE_GF_Surface *s, const char *text, int32_t left,
                                   int32_t top, int32_t side) {
  s->fill(s->context, left, top, side, side, TGL_FE_GF_SCREEN_PLATE);
  int32_t scale = TGL_FE_GF_overlayScale(side);
  for (; scale > 1; scale--) {
    int32_t columns = TGL_FE_GF_columns(side, scale);
    int32_t height = TGL_FE_GF_lineCount(text, columns) * TGL_FE_GF_LINE_UNITS * scale + scale;
    if (TGL_FE_GF_longestWord(text) <= columns && height <= side) break;
  }
  TGL_FE_GF_drawLines(s, text, left, side, top + scale, top + side, scale, TGL_FE_GF_TITLE,
                      TGL_FE_GF_TEXT, 0);
}

void TGL_FE_GF_drawOverlay(const TGL_FE_GF_Overlay *overlay, int32_t width, int32_t height,
                           TGL_FE_GF_OverlayFill fill, void *context) {
  TGL_FE_GF_Surface surface = {fill, context};
  const TGL_FE_GF_Surface *s = &surface;
  int32_t side = TGL_FE_GF_pictureSide(width, height);
  int32_t left = (width - side) / 2, top = (height - side) / 2;
  if (*overlay->controls) {
    TGL_FE_GF_drawControls(s, overlay->controls, left, top, side);
    return;
  }
  // The band's scale: smaller while a word does not fit.
  int32_t scale = TGL_FE_GF_overlayScale(side);
  while (scale > 1 && (TGL_FE_GF_longestWord(overlay->notice) > TGL_FE_GF_columns(side, scale) ||
                       TGL_FE_GF_longestWord(overlay->paused) > TGL_FE_GF_columns(side, scale)))
    scale--;
  int32_t columns = TGL_FE_GF_columns(side, scale);
  int32_t line = TGL_FE_GF_LINE_UNITS * scale;
  // The paused mark's first line twice as large where it fits.
  const char *pausedRest = overlay->paused;
  int32_t bigScale = 0, pausedHeight = 0;
  if (*overlay->paused) {
    while (*pausedRest && *pausedRest != '\n') pausedRest++;
    int32_t first = (int32_t)(pausedRest - overlay->paused);
    if (*pausedRest) pausedRest++;
    bigScale = first * TGL_FE_GF_CHAR_UNITS * 2 * scale <= side - 2 * scale ? 2 * scale : scale;
    pausedHeight = TGL_FE_GF_LINE_UNITS * bigScale + TGL_FE_GF_lineCount(pausedRest, columns) * line;
  }
  int32_t noticeLines = TGL_FE_GF_lineCount(overlay->notice, columns);
  int32_t bottom = top + side;
  int32_t band = pausedHeight + noticeLines * line;
  // Whole lines of the notice only, as many as fit above the mark.
  if (band + scale > side) {
    int32_t room = (side - scale - pausedHeight) / line;
    noticeLines = room < 0 ? 0 : room;
    band = pausedHeight + noticeLines * line;
  }
  int32_t bandTop = bottom - band - scale;
  if (band) {
    s->fill(s->context, left, bandTop, side, bottom - bandTop, TGL_FE_GF_PLATE);
    // The notice's first lines that fit, then the mark.
    int32_t y = bandTop + scale;
    if (noticeLines) {
      int32_t total = TGL_FE_GF_lineCount(overlay->notice, columns);
      const char *text = overlay->notice, *start;
      int32_t length;
      for (int32_t i = 0; i < total - noticeLines; i++)
        TGL_FE_GF_nextLine(&text, columns, &start, &length);
      y = TGL_FE_GF_drawLines(s, text, left, side, y, bottom, scale, TGL_FE_GF_TEXT,
                              TGL_FE_GF_TEXT, 1);
    }
    if (*overlay->paused) {
      TGL_FE_GF_drawLines(s, overlay->paused, left, side, y,
                          y + TGL_FE_GF_LINE_UNITS * bigScale - 2 * bigScale, bigScale,
                          TGL_FE_GF_TITLE, TGL_FE_GF_TITLE, 1);
      TGL_FE_GF_drawLines(s, pausedRest, left, side, y + TGL_FE_GF_LINE_UNITS * bigScale, bottom,
                          scale, TGL_FE_GF_TEXT, TGL_FE_GF_TEXT, 1);
    }
  }
  if (overlay->recording) {
    // A red dot and "GIF" at the bottom right, above the band.
    int32_t markWidth = 4 * TGL_FE_GF_CHAR_UNITS * scale + scale;
    int32_t markTop = (band ? bandTop : bottom) - 6 * scale;
    int32_t markLeft = left + side - markWidth;
    s->fill(s->context, markLeft, markTop, markWidth, 6 * scale, TGL_FE_GF_PLATE);
    s->fill(s->context, markLeft + scale, markTop + scale, 4 * scale, 4 * scale, TGL_FE_GF_MARK);
    TGL_FE_GF_drawChars(s, "GIF", 3, markLeft + scale + TGL_FE_GF_CHAR_UNITS * scale,
                        markTop + scale, scale, TGL_FE_GF_MARK);
  }
}
