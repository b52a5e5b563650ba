// Demo recording and playback: "ramplet.rec", one 12-byte text line per
// change of the held buttons, "FFFFFFFF BB\n" (frame number and button byte
// in lower-case hex). A record means: from this frame on, exactly these
// buttons are held.
#include <stdio.h>

#include "tgl_sdl.h"

uint32_t TGL_FE_GF_demoNextFrame;
uint8_t TGL_FE_GF_demoNextButtons;
uint8_t TGL_FE_GF_buttonStates;
uint32_t TGL_FE_GF_demoSkippedLines;

// Directions go clockwise in the button byte: up 0, right 1, down 2, left 3.
const uint8_t TGL_FE_GF_demoBits[TGL_BUTTON_COUNT] = {0, 2, 3, 1, 4, 5, 6};

// Characters kept of one demo line; the rest of a longer line is skipped.
#define TGL_FE_GF_DEMO_LINE_MAX 63

static const char TGL_FE_GF_hexDigits[] = "0123456789abcdef";

char *TGL_FE_GF_byteToHex(uint8_t b, char *s) {
  s[0] = TGL_FE_GF_hexDigits[b >> 4];
  s[1] = TGL_FE_GF_hexDigits[b & 15];
  s[2] = 0;
  return s;
}

// Digits give their value; every other character is read as a letter after
// folding to lower case, so "A".."F" equal "a".."f".
static uint8_t TGL_FE_GF_hexValue(char ch) {
  uint8_t c = (uint8_t)ch;
  if (c >= '0' && c <= '9') return (uint8_t)(c - '0');
  return (uint8_t)((c | 0x20) - 'a' + 10);
}

uint8_t TGL_FE_GF_byteFromHex(const char *hex) {
  return (uint8_t)(TGL_FE_GF_hexValue(hex[0]) * 16 + TGL_FE_GF_hexValue(hex[1]));
}

static uint8_t TGL_FE_GF_isHexDigit(char ch) {
  uint8_t c = (uint8_t)(((uint8_t)ch) | 0x20);
  return (uint8_t)((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
}

void TGL_FE_GF_recordStep(void) {
  // The counters still hold the previous frame's buttons, frame _TGL_frame - 1.
  uint8_t buttons = 0;
  for (uint8_t i = 0; i < TGL_BUTTON_COUNT; i++)
    if (_TGL_buttonStates[i]) buttons = (uint8_t)(buttons | (1 << TGL_FE_GF_demoBits[i]));
  uint8_t old = TGL_FE_GF_buttonStates;
  TGL_FE_GF_buttonStates = buttons;
  if (buttons == old || !TGL_FE_GF_recordFile) return;
  uint32_t frame = _TGL_frame - 1;
  char line[13];
  for (uint8_t i = 0; i < 4; i++)
    TGL_FE_GF_byteToHex((uint8_t)(frame >> (24 - 8 * i)), line + 2 * i);
  line[8] = ' ';
  TGL_FE_GF_byteToHex(buttons, line + 9);
  line[11] = '\n';
  line[12] = 0;
  fputs(line, TGL_FE_GF_recordFile);
  // Flushed per record, so a run that is killed keeps its input so far.
  fflush(TGL_FE_GF_recordFile);
}

// Reads one line of the demo file: its first TGL_FE_GF_DEMO_LINE_MAX
// characters go to line (NUL-terminated), the rest up to and including the
// line feed is consumed. Returns the number of characters kept, or -1 at the
// end of the file (or on a read error) when nothing was read.
static int16_t TGL_FE_GF_readDemoLine(char *line) {
  int16_t kept = 0;
  uint8_t any = 0;
  int c;
  while ((c = getc(TGL_FE_GF_recordFile)) != EOF) {
    any = 1;
    if (c == '\n') break;
    if (kept < TGL_FE_GF_DEMO_LINE_MAX) line[kept++] = (char)c;
  }
  line[kept] = 0;
  return any ? kept : -1;
}

// A record needs 8 hex digits, a space at index 8 and 2 hex digits; what
// follows them on the line is ignored. Embedded NUL bytes are not digits.
static uint8_t TGL_FE_GF_isDemoRecord(const char *line, int16_t length) {
  if (length < 11 || line[8] != ' ') return 0;
  for (uint8_t i = 0; i < 11; i++)
    if (i != 8 && !TGL_FE_GF_isHexDigit(line[i])) return 0;
  return 1;
}

void readNextDemoRecord(void) {
  TGL_FE_GF_buttonStates = TGL_FE_GF_demoNextButtons;
  if (!TGL_FE_GF_recordFile) {
    TGL_FE_GF_demoNextFrame = TGL_FE_GF_DEMO_END;
    return;
  }
  char line[TGL_FE_GF_DEMO_LINE_MAX + 1];
  int16_t length;
  // An unreadable line is skipped and counted; the next line takes its place.
  while ((length = TGL_FE_GF_readDemoLine(line)) >= 0) {
    if (TGL_FE_GF_isDemoRecord(line, length)) {
      TGL_FE_GF_demoNextFrame = 0;
      for (uint8_t i = 0; i < 4; i++)
        TGL_FE_GF_demoNextFrame =
            (TGL_FE_GF_demoNextFrame << 8) | TGL_FE_GF_byteFromHex(line + 2 * i);
      TGL_FE_GF_demoNextButtons = TGL_FE_GF_byteFromHex(line + 9);
      return;
    }
    TGL_FE_GF_demoSkippedLines++;
  }

  puts("replaying inputs finished");
  if (TGL_FE_GF_demoSkippedLines)
    printf("skipped %lu unreadable demo lines\n", (unsigned long)TGL_FE_GF_demoSkippedLines);
  TGL_FE_GF_demoNextFrame = TGL_FE_GF_DEMO_END;
  fclose(TGL_FE_GF_recordFile);
  TGL_FE_GF_recordFile = NULL;
  uint8_t *p = TGL_FE_GF_parameters;
  if (p['r']) {
    // Recording continues in the same file, compared against the byte just
    // applied, from the next frame on.
    p['p'] = 0;
    p['P'] = 0;
    TGL_FE_GF_recordFile = fopen(TGL_FE_GF_DEMO_FILE, "a");
    if (!TGL_FE_GF_recordFile) p['r'] = 0;
  }
  if (p['S']) TGL_FE_GF_paused = 1;
}
