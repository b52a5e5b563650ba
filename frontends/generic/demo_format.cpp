// The demo's record format and button byte.
#include "tgl_gf_demo.h"

// Directions go clockwise in the button byte: up 0, right 1, down 2, left 3.
const uint8_t TGL_FE_GF_demoBits[TGL_BUTTON_COUNT] = {0, 2, 3, 1, 4, 5, 6};

static const char TGL_FE_GF_hexDigits[] = "0123456789abcdef";

// Needs room for three characters in s, as a terminating zero follows the two digits: 47 gives
// "2f".
char *TGL_FE_GF_byteToHex(uint8_t b, char *s) {
  s[0] = TGL_FE_GF_hexDigits[b >> 4];
  s[1] = TGL_FE_GF_hexDigits[b & 15];
  s[2] = 0;
  return s;
}

// The value of a hex digit, or 16 for any other character.
static uint8_t TGL_FE_GF_hexValue(char ch) {
  uint8_t c = (uint8_t)ch;
  if (c >= '0' && c <= '9') return (uint8_t)(c - '0');
  if (c >= 'a' && c <= 'f') return (uint8_t)(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return (uint8_t)(c - 'A' + 10);
  return 16;
}

// Doesn't check its input: "0g" gives 16, just as "10" does, so parseDemoRecord tests the digits
// first.
uint8_t TGL_FE_GF_byteFromHex(const char *hex) {
  return (uint8_t)(TGL_FE_GF_hexValue(hex[0]) * 16 + TGL_FE_GF_hexValue(hex[1]));
}

// Fills exactly 12 characters, the newline included, and adds no terminating zero.
void TGL_FE_GF_formatDemoRecord(uint32_t frame, uint8_t buttons, char *record) {
  char hex[3];
  for (uint8_t i = 0; i < 4; i++) {
    // The highest byte goes first: frame 300 becomes "0000012c".
    TGL_FE_GF_byteToHex((uint8_t)(frame >> (24 - 8 * i)), hex);
    record[2 * i] = hex[0];
    record[2 * i + 1] = hex[1];
  }
  record[8] = ' ';
  TGL_FE_GF_byteToHex(buttons, hex);
  record[9] = hex[0];
  record[10] = hex[1];
  record[11] = '\n';
}

// On a refused line, frame and buttons keep their old values.
uint8_t TGL_FE_GF_parseDemoRecord(const char *line, uint16_t length, uint32_t *frame,
                                  uint8_t *buttons) {
  // The length test comes first so that line[8] is never read past a short line; characters after
  // the eleventh are ignored.
  if (length < 11 || line[8] != ' ') return 0;
  for (uint8_t i = 0; i < 11; i++)
    if (i != 8 && TGL_FE_GF_hexValue(line[i]) > 15) return 0;
  uint32_t value = 0;
  for (uint8_t i = 0; i < 4; i++) value = (value << 8) | TGL_FE_GF_byteFromHex(line + 2 * i);
  if (value == TGL_FE_GF_DEMO_END) return 0;
  *frame = value;
  *buttons = TGL_FE_GF_byteFromHex(line + 9);
  return 1;
}

// Moves bit i to bit demoBits[i]: buttons 10 (bits 1 and 3) gives 6 (bits 2 and 1).
uint8_t TGL_FE_GF_demoByteFromButtons(uint8_t buttons) {
  uint8_t demoByte = 0;
  for (uint8_t i = 0; i < TGL_BUTTON_COUNT; i++)
    if ((buttons >> i) & 1) demoByte = (uint8_t)(demoByte | (1 << TGL_FE_GF_demoBits[i]));
  return demoByte;
}

// Reverses demoByteFromButtons with the same table, so 6 gives 10 again.
uint8_t TGL_FE_GF_buttonsFromDemoByte(uint8_t demoByte) {
  uint8_t buttons = 0;
  for (uint8_t i = 0; i < TGL_BUTTON_COUNT; i++)
    if ((demoByte >> TGL_FE_GF_demoBits[i]) & 1) buttons = (uint8_t)(buttons | (1 << i));
  return buttons;
}
