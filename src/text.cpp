// The 4 x 4 font, text drawing and decimal formatting of numbers.
#include <math.h>

#include "tgl_internal.h"

// Two bytes per glyph for codes 32..127. Byte 0 holds rows 0 (bits 0-3) and
// 1 (bits 4-7), byte 1 rows 2 and 3; bit 0 of a row is its leftmost column.
const uint8_t _TGL_font[192] = {
    0x00, 0x00, 0x22, 0x20, 0x55, 0x00, 0xEA, 0x57, 0x36, 0x36, 0x49, 0x92, 0x52, 0xB6, 0x22, 0x00,
    0x24, 0x42, 0x42, 0x24, 0x25, 0x05, 0x20, 0x27, 0x00, 0x22, 0x00, 0x07, 0x00, 0x20, 0x24, 0x12,
    0x57, 0x75, 0x46, 0xE4, 0x67, 0x71, 0x27, 0x34, 0x55, 0x47, 0x17, 0x76, 0x17, 0x77, 0x47, 0x22,
    0x77, 0x75, 0x77, 0x74, 0x20, 0x20, 0x02, 0x22, 0x40, 0x42, 0x70, 0x70, 0x20, 0x24, 0x96, 0x44,
    0xDE, 0x61, 0x57, 0x57, 0x73, 0x75, 0x16, 0x61, 0x53, 0x35, 0x37, 0x71, 0x17, 0x13, 0x16, 0x65,
    0x75, 0x55, 0x27, 0x72, 0x44, 0x75, 0x35, 0x55, 0x11, 0x71, 0xFB, 0x99, 0xB9, 0x9D, 0x96, 0x69,
    0x57, 0x17, 0x96, 0xED, 0x57, 0x53, 0x36, 0x34, 0x27, 0x22, 0x55, 0x75, 0x55, 0x25, 0x99, 0xBF,
    0x25, 0x52, 0x75, 0x22, 0x27, 0x71, 0x26, 0x62, 0x21, 0x42, 0x46, 0x64, 0x52, 0x00, 0x00, 0x70,
    0x42, 0x00, 0x60, 0x75, 0x31, 0x35, 0x60, 0x61, 0x64, 0x65, 0xD6, 0x63, 0x26, 0x27, 0x76, 0x34,
    0x31, 0x55, 0x02, 0x22, 0x04, 0x64, 0x51, 0x53, 0x22, 0x42, 0xF0, 0x9D, 0x30, 0x55, 0x70, 0x75,
    0x70, 0x17, 0x70, 0x47, 0x60, 0x22, 0x60, 0x32, 0x72, 0x62, 0x50, 0x75, 0x50, 0x25, 0x90, 0xFB,
    0x90, 0x96, 0xA0, 0x36, 0x30, 0x62, 0x36, 0x62, 0x22, 0x22, 0x63, 0x32, 0xA0, 0x05, 0x00, 0x00,
};

// Only codes 32..125 are looked up; the tilde's entry and the empty entry
// of code 127 are never used.
void TGL_getFontCharacter(uint8_t asciiIndex, uint8_t *result) {
  if (asciiIndex >= 32 && asciiIndex <= 125) {
    result[0] = _TGL_font[2 * (asciiIndex - 32)];
    result[1] = _TGL_font[2 * (asciiIndex - 32) + 1];
  } else {
    result[0] = 0;
    result[1] = 0;
  }
}

// The pen position is kept in int: within -128..127 this is the console's
// 8-bit arithmetic, and text that runs past 127 (long strings, sizes above
// 127) goes on off the screen instead of wrapping back onto it. A pen that
// has left the screen to the right (or below) stays there, since nothing
// after it on its line (or below it) can show, so no string is long enough
// to overflow the int; the returned x, the pen position in 8 bits, is kept
// apart. A newline moves down 5 x size, the glyph height plus one blank
// row, scaled like every other distance.
int8_t TGL_drawText(const char *text, int8_t x, int8_t y, uint8_t color, uint8_t size) {
  if (size == 0) return x;
  int penX = x, penY = y;
  uint8_t endX = (uint8_t)x;
  for (const char *c = text; *c; c++) {
    if (*c == '\n') {
      penX = x;
      endX = (uint8_t)x;
      if (penY < TGL_SCREEN_HEIGHT) penY += 5 * size;
      continue;
    }
    uint8_t glyph[2];
    TGL_getFontCharacter((uint8_t)*c, glyph);
    // Without pixel output only the pen moves.
    uint16_t bits = _TGL_pixelOutputOff ? 0 : (uint16_t)(glyph[0] | (glyph[1] << 8));
    for (int k = 0; bits >> k; k++) {
      if (!((bits >> k) & 1)) continue;
      int blockX = penX + (k & 3) * size, blockY = penY + (k >> 2) * size;
      for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) _TGL_putPixel(blockX + i, blockY + j, color);
    }
    if (penX < TGL_SCREEN_WIDTH) penX += 6 * size;
    endX = (uint8_t)(endX + 6 * size);
  }
  return (int8_t)endX;
}

// Writes the decimal digits of value, most significant first, and the NUL;
// returns the address of the NUL.
static char *_TGL_writeDigits(uint32_t value, char *string) {
  char *end = string;
  do {
    *end++ = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  *end = 0;
  for (char *a = string, *b = end - 1; a < b; a++, b--) {
    char t = *a;
    *a = *b;
    *b = t;
  }
  return end;
}

char *TGL_intToStr(int32_t number, char *string) {
  if (number < 0) {
    *string = '-';
    // The magnitude as unsigned, so that -2147483648 is written correctly.
    _TGL_writeDigits(0u - (uint32_t)number, string + 1);
    return string + 1;
  }
  _TGL_writeDigits((uint32_t)number, string);
  return string;
}

// The longest text is a sign, 10 whole digits, a point and 10 decimals: 23
// bytes with the NUL. Values the signed 32-bit whole part cannot hold are
// written as follows: NaN as "nan", the infinities as "inf" and "-inf" (no
// point, no decimals); other values beyond the range with the whole part
// saturated at 2147483647 or -2147483648 and all decimals 0.
// Single precision cannot hold 10 digits, and 10^10 does not fit 32 bits:
// for 10 decimals the product is taken in double precision, where it is
// exact (a 24-bit fraction times the 24-bit significand of 10^10), so the
// text shows the first 10 decimals of the stored value, truncated.
char *TGL_floatToStr(float number, char *string, uint8_t decimals) {
  char *p = string;
  if (isnan(number)) {
    p[0] = 'n';
    p[1] = 'a';
    p[2] = 'n';
    p[3] = 0;
    return string;
  }
  if (number < 0) *p++ = '-';
  if (isinf(number)) {
    p[0] = 'i';
    p[1] = 'n';
    p[2] = 'f';
    p[3] = 0;
    return string;
  }
  float magnitude = fabsf(number);
  uint32_t whole;
  uint8_t saturated = 0;
  if (number >= 2147483648.0f) {
    whole = 2147483647u;
    saturated = 1;
  } else if (number < -2147483648.0f) {
    whole = 2147483648u;
    saturated = 1;
  } else {
    int32_t truncated = (int32_t)number;
    whole = truncated < 0 ? 0u - (uint32_t)truncated : (uint32_t)truncated;
  }
  p = _TGL_writeDigits(whole, p);
  if (decimals == 0) return string;
  if (decimals > 10) decimals = 10;
  *p++ = '.';
  uint64_t fraction = 0;
  if (!saturated) {
    float rest = magnitude - (float)whole;
    if (decimals == 10) {
      fraction = (uint64_t)((double)rest * 1e10);
    } else {
      int32_t factor = 1;
      for (uint8_t i = 0; i < decimals; i++) factor *= 10;
      float scaled = rest * (float)factor;
      fraction = (uint64_t)scaled;
    }
  }
  // Exactly decimals digits, zero padded, from the right.
  for (int i = decimals - 1; i >= 0; i--) {
    p[i] = (char)('0' + fraction % 10);
    fraction /= 10;
  }
  p[decimals] = 0;
  return string;
}
