// GIF recording with the G key, on the platform's GIF calls (gifStart,
// gifFrame, gifFinish, gifKeep, gifDrop): every frame that runs while
// recording is captured, also those a catch-up runs without showing them
// (so the GIF plays at the game's 25 frames per second whatever the speed
// level); paused frames, which do not run, are not. A second G, the end of
// the run, or TGL_FE_GF_GIF_FRAMES_MAX frames end it; nothing starts during
// a rewind, whose frames are never shown. The recording is named after the
// frame at which it starts, "NAME_XXXX.gif", or with a suffix "-N" when the
// platform says a name is taken; when the announced name has been taken by
// the end, the next free one. Every line names the file as it really is.
#ifndef TGL_GF_GIF_H
#define TGL_GF_GIF_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A recording ends by itself after this many frames (3 minutes at 25
// frames per second).
#define TGL_FE_GF_GIF_FRAMES_MAX 4500

// The G key: starts a recording, or ends the one running.
void TGL_FE_GF_toggleGif(void);
// After a frame that ran: adds it to the recording, if one runs.
void TGL_FE_GF_gifCapture(void);
// Ends a recording that runs and saves it.
void TGL_FE_GF_endGif(void);
// 1 while a recording runs.
uint8_t TGL_FE_GF_gifRecording(void);
// Frames of the recording that runs.
uint32_t TGL_FE_GF_gifFrames(void);
// Back to program start: a recording that runs is dropped.
void TGL_FE_GF_resetGif(void);

#ifdef __cplusplus
}
#endif

#endif
