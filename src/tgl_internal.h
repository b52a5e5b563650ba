// Library internals shared between the core's own files and its tests.
// Clients use tgl.h only.
#ifndef TGL_INTERNAL_H
#define TGL_INTERNAL_H

#include "tgl.h"

// State of the one random generator (0 at program start, never seeded).
extern uint8_t _TGL_currentRandom;

// A quarter period of cosine: entry i is floor(128 cos(i pi / 128)), capped
// at 127, for i = 0..63. There is no zero entry.
extern const int8_t _TGL_cosTable[64];

// The 4 x 4 font, two bytes per glyph for codes 32..127.
extern const uint8_t _TGL_font[192];

// Nonzero while pixel output is off (TGL_FE_setPixelOutput): every drawing
// call returns before its first pixel.
extern uint8_t _TGL_pixelOutputOff;

// The library's cache of the save memory, filled lazily from the front-end.
extern uint8_t _TGL_saveMemory[TGL_SAVE_SIZE];
extern uint8_t _TGL_saveMemoryLoaded;
// Fills the cache from TGL_FE_load once; later calls do nothing.
void _TGL_reloadSaveMemory(void);

// Turns negative rectangle sizes into positive ones, moving the origin.
void _TGL_preprocessPosSize(int8_t *x, int8_t *y, int8_t *w, int8_t *h);

// The clip-and-store step of every drawing call. Positions that a call
// computes beyond the 8-bit range are passed as exact ints and clip as such;
// for -128..127 the test is the console's bit test on the low 8 bits.
inline void _TGL_putPixel(int x, int y, uint8_t color) {
  if (((x | y) & ~0x3F) == 0) TGL_FE_drawPixel((uint8_t)x, (uint8_t)y, color);
}

// Decoder state of the general image path; one global record, so image
// drawing is not reentrant.
struct _TGL_DrawnImage {
  uint8_t mode;               // TGL_IMAGE_MODE_*
  const uint8_t *image;       // read position, starting at the width byte
  uint8_t transparentColor;   // decoded value that is not drawn
  const uint8_t *binaryMask;  // read position in the mask's bit bytes, or null
  uint8_t binaryLine;         // image byte being shifted out, next pixel in bit 7
  uint8_t binaryMaskLine;     // complement of the mask byte, in step
  uint8_t binaryPosition;     // bits left in the current byte; 0: load next
  uint8_t binaryColor1;       // colour of set bits
  uint8_t binaryColor2;       // colour of clear bits
  uint8_t rleCount;           // repetitions left of the current run
  uint8_t rleLastColor;       // colour of the current run
  const uint8_t *palette;     // the 16 palette bytes of a compressed image
};
extern _TGL_DrawnImage _TGL_drawnImage;

// Fast path: plain or 1-bit image at scale 1, mirrored when flip is nonzero.
void _TGL_drawImageFast(const uint8_t *image, int8_t x, int8_t y, uint8_t flip,
                        uint8_t transparentColor, uint8_t is1Bit, const uint8_t *mask,
                        uint8_t color1, uint8_t color2);
// General path: draws the image described by _TGL_drawnImage.
void _TGL_drawImageGeneral(int8_t x, int8_t y, uint8_t transform);
// The general path's decoder: the next pixel of the image in row order.
uint8_t _TGL_getNextImagePixel(void);

#endif
