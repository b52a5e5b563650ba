// Small text helpers of the front-end layer, which has no C library's
// formatting: status lines are put together from pieces.
#ifndef TGL_GF_TEXT_H
#define TGL_GF_TEXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Writes value in decimal and a NUL; returns the position of the NUL.
char *TGL_FE_GF_uintToStr(uint32_t value, char *out);
// Copies text (without its NUL) to out and NUL-terminates; returns the
// position of the NUL, so pieces chain.
char *TGL_FE_GF_appendText(char *out, const char *text);
// The same for at most most characters of text (a name handed in from
// outside, cut to the line it goes into).
char *TGL_FE_GF_appendTextAtMost(char *out, const char *text, uint16_t most);

#ifdef __cplusplus
}
#endif

#endif
