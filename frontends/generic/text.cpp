// Decimal numbers and chained pieces of status lines.
#include "tgl_gf_text.h"

char *TGL_FE_GF_uintToStr(uint32_t value, char *out) {
  // Enough for 4294967295, the largest value.
  char digits[10];
  uint8_t count = 0;
  // Tests last, so 0 still yields "0".
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  while (count) *out++ = digits[--count];
  *out = 0;
  // Points at the NUL, so a chained piece overwrites it.
  return out;
}

char *TGL_FE_GF_appendText(char *out, const char *text) {
  while (*text) *out++ = *text++;
  *out = 0;
  return out;
}

// Writes at most most + 1 bytes, the NUL included.
char *TGL_FE_GF_appendTextAtMost(char *out, const char *text, uint16_t most) {
  while (*text && most--) *out++ = *text++;
  *out = 0;
  return out;
}
