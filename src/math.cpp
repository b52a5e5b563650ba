// Integer-only math: cosine and sine on a 256-step circle, the integer
// square root, and the console's one pseudo-random generator.
#include "tgl_internal.h"

const int8_t _TGL_cosTable[64] = {127, 127, 127, 127, 127, 127, 126, 126, 125, 124, 124, 123, 122,
                                  121, 120, 119, 118, 117, 115, 114, 112, 111, 109, 108, 106, 104,
                                  102, 100, 98,  96,  94,  92,  90,  88,  85,  83,  81,  78,  76,
                                  73,  71,  68,  65,  63,  60,  57,  54,  51,  48,  46,  43,  40,
                                  37,  34,  31,  28,  24,  21,  18,  15,  12,  9,   6,   3};

uint8_t _TGL_currentRandom;

// Low three bits of the generator's state are replaced through this
// permutation, which breaks the short cycles of a plain LCG's low bits.
static const uint8_t _TGL_randomRemap[8] = {5, 7, 2, 0, 3, 6, 4, 1};

int8_t TGL_cos(uint8_t phase) {
  // The mirror is 63 - index and the table has no zero entry, so the curve
  // never passes through 0 (3 at phase 63, -3 at phase 64). This keeps
  // TGL_cos(255 - p) == TGL_cos(p) and TGL_cos(p + 128) == -TGL_cos(p).
  uint8_t quadrant = phase >> 6;
  uint8_t index = phase & 63;
  if (quadrant & 1) index = (uint8_t)(63 - index);
  int8_t value = _TGL_cosTable[index];
  if (quadrant == 1 || quadrant == 2) value = (int8_t)-value;
  return value;
}

int8_t TGL_sin(uint8_t phase) {
  return TGL_cos((uint8_t)(phase - 64));
}

uint16_t TGL_sqrt(uint32_t number) {
  // Bit-by-bit square root on base-4 digits: b walks down the even bit
  // positions from the highest one not above number; no multiplication.
  uint32_t b = 0x40000000u;
  while (b > number) b >>= 2;
  uint32_t result = 0;
  while (b != 0) {
    if (number >= result + b) {
      number -= result + b;
      result = (result >> 1) + b;
    } else {
      result >>= 1;
    }
    b >>= 2;
  }
  return (uint16_t)result;
}

uint8_t TGL_random(void) {
  // Multiplier 13 and increment 7 give the full period of 256 states; the
  // remap permutes only the low three bits, so each period yields every
  // byte exactly once.
  _TGL_currentRandom = (uint8_t)(_TGL_currentRandom * 13 + 7);
  uint8_t low = _TGL_currentRandom & 7;
  return (uint8_t)((_TGL_currentRandom - low) + _TGL_randomRemap[low]);
}
