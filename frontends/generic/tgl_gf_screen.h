// The console screen of a front-end, its colours as 8-bit channels, and
// screenshots as binary PPM files.
#ifndef TGL_GF_SCREEN_H
#define TGL_GF_SCREEN_H

#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TGL_FE_GF_SCREEN_SIZE (TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT)
#define TGL_FE_GF_UPSCALE_SIZE (TGL_FE_GF_SCREEN_SIZE * 4)
// Size of a screenshot file: the 13-byte header and 3 bytes per pixel.
#define TGL_FE_GF_SCREENSHOT_HEADER_SIZE 13
#define TGL_FE_GF_SCREENSHOT_SIZE (TGL_FE_GF_SCREENSHOT_HEADER_SIZE + 3 * TGL_FE_GF_SCREEN_SIZE)
// Longest screenshot name: "NAME_XXXX-NNN.ppm" and its NUL, for the longest
// game name.
#define TGL_FE_GF_SCREENSHOT_NAME_SIZE (TGL_CLIENT_NAME_MAX + 14)

// The console screen, row-major, one RGB332 byte per pixel; the pixel hook
// (the layer's TGL_FE_drawPixel) writes it, and the reset clears it.
extern uint8_t TGL_FE_GF_screen[TGL_FE_GF_SCREEN_SIZE];

// The console screen, for reading.
const uint8_t *TGL_FE_GF_getScreenPointer(void);
// A colour index as 0x00RRGGBB, its channels expanded as TGL_colorToRGB does.
uint32_t TGL_FE_GF_colorToXRGB(uint8_t colorIndex);
// Expands a 64 x 64 screen to 4096 0x00RRGGBB pixels.
void TGL_FE_GF_screenToXRGB(const uint8_t *screen, uint32_t *out);
// A 32-bit hash of a 64 x 64 screen (FNV-1a over its 4096 bytes in row
// order), for comparing runs frame by frame across front-ends and builds.
uint32_t TGL_FE_GF_screenHash(const uint8_t *screen);
// Writes the screen's binary PPM (header "P6 64 64 255\n", then RGB per
// pixel) into out, TGL_FE_GF_SCREENSHOT_SIZE bytes.
void TGL_FE_GF_screenshotBytes(const uint8_t *screen, uint8_t *out);
// Writes the screenshot name "GAME_XXXX.ppm" for the game called game (low
// 16 bits of frame in lower-case hex; "ramplet_12ab.ppm"), or
// "GAME_XXXX-N.ppm" for a suffix N of 2 or more, into name
// (TGL_FE_GF_SCREENSHOT_NAME_SIZE bytes for a game name of at most
// TGL_CLIENT_NAME_MAX characters).
void TGL_FE_GF_screenshotName(const char *game, uint32_t frame, uint16_t suffix, char *name);
// Writes the current screen to file as binary PPM and prints "screenshot
// taken"; an existing file is replaced only with replace set. Returns the
// platform's TGL_FE_GF_fileCreate result; prints a line on a failure.
uint8_t TGL_FE_GF_saveScreenshot(const char *file, uint8_t replace);
// The T key: a screenshot of the current screen named after the game and
// frame. A shot
// of the same frame number that this run took is replaced; a file that
// this run did not write is never replaced: the shot takes the first free
// name with a suffix -2, -3, ...
void TGL_FE_GF_takeScreenshot(uint32_t frame);
// The client's icon (TGL_clientIcon) drawn by the library on a black
// screen: copies its side x side pixels, row-major, into icon (up to
// TGL_FE_GF_SCREEN_SIZE bytes) and returns side, 0 for no icon. The screen
// is black afterwards. For start-up, before TGL_FE_init.
uint8_t TGL_FE_GF_drawIcon(uint8_t *icon);
// Back to program start: a black screen, no screenshot taken.
void TGL_FE_GF_resetScreen(void);

#ifdef __cplusplus
}
#endif

#endif
