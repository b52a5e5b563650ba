// Pictures of the console screen for desktop front-ends and tools: a PNG of
// one screen through libpng, and an animated GIF of many frames through
// giflib, both with the 256 RGB332 colours expanded as the screenshot does
// and scaled by a whole factor (nearest neighbour).
#ifndef TGL_CAPTURE_H
#define TGL_CAPTURE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TGL_FE_CAP_SCALE_MAX 8

// Writes screen (64 x 64 colour indices) as an RGB PNG scaled by scale
// (1..8), replacing name atomically. 1 on success.
uint8_t TGL_FE_CAP_writePng(const char *name, const uint8_t *screen, uint8_t scale);
// The same for a picture of any size: width x height colour indices,
// row-major, at most TGL_FE_CAP_PICTURE_SIDE_MAX pixels a side once scaled.
#define TGL_FE_CAP_PICTURE_SIDE_MAX 1024
uint8_t TGL_FE_CAP_writePngPicture(const char *name, const uint8_t *pixels, uint16_t width,
                                   uint16_t height, uint8_t scale);

// Starts a GIF recording into a temporary file of its own beside name
// (name.XXXXXX.tmp, created exclusively; nothing is followed or replaced):
// 128 x 128 at scale 2, the RGB332 colours as its global palette, looping,
// 4/100 s per frame (25 frames per second). 1 on success; one recording at
// a time.
uint8_t TGL_FE_CAP_gifStart(const char *name, uint8_t scale);
// 1 while a recording is open for frames.
uint8_t TGL_FE_CAP_gifRecording(void);
// Frames added so far.
uint32_t TGL_FE_CAP_gifFrames(void);
// Adds one frame; 0 when it could not be written (the recording is then
// abandoned and its temporary file removed).
uint8_t TGL_FE_CAP_gifAddFrame(const uint8_t *screen);
// Ends the recording: the file is completed and made durable, then named
// name (any name in the same directory): with replace set, over whatever
// is there, atomically; without, only while name is free. Returns
// TGL_FE_GF_FILE_OK; TGL_FE_GF_CREATE_EXISTS when name is taken (the
// finished file waits: call again with another name, or abort); or
// TGL_FE_GF_FILE_FAILED (a failure to complete removes the temporary file;
// a failure to name it leaves it, see TGL_FE_CAP_gifTemporaryName).
uint8_t TGL_FE_CAP_gifFinish(const char *name, uint8_t replace);
// The temporary file of the recording while it has one, else NULL.
const char *TGL_FE_CAP_gifTemporaryName(void);
// Drops the recording and its temporary file.
void TGL_FE_CAP_gifAbort(void);
// Leaves a finished file that could not be named where it is, and lets a
// new recording start.
void TGL_FE_CAP_gifForget(void);

#ifdef __cplusplus
}
#endif

#endif
