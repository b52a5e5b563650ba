// The frame loop on a platform's clock: when frames are due, how many run
// (a whole rewind in one pass, or in slices when the platform's rewind poll
// asks to yield), the front-end keys of a due pass, the sleep between
// passes and the debug lines.
#ifndef TGL_GF_FRAMES_H
#define TGL_GF_FRAMES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Frames between two polls of the platform during a rewind.
#define TGL_FE_GF_REWIND_POLL_FRAMES 4096

// Tick time (ms) at which the next frame is due; starts at 0. Times are
// compared by their signed difference, so the clock may wrap.
extern uint32_t TGL_FE_GF_nextFrameTime;
// Microseconds spent inside frames since the last frame-time line.
extern int32_t TGL_FE_GF_frameTimes;

// 1 when time (ms) has reached the due time of the next frame.
uint8_t TGL_FE_GF_frameDue(uint32_t time);
// Frame period in ms at the current speed entry: 160, 80, 40, 20, 10 for
// "1".."5".
uint16_t TGL_FE_GF_framePeriod(void);
// Runs the front-end keys in order, from one table: G GIF, T screenshot,
// I volume +, U volume -, M speed +, N speed -, P pause, F1 (key
// character "F") the controls screen; each fires once per press, within its
// limits. While the controls screen shows, a key only closes it.
void TGL_FE_GF_handleFrontEndKeys(void);
// Runs one frame: the demo step, TGL_FE_loop, the
// recording step, the GIF's capture. Returns what the game returned (0: it
// asks to end the program). Unless shown is set, frames of a rewind but its
// last run with pixel output off.
uint8_t TGL_FE_GF_runFrame(uint8_t shown);
// The frame loop of a due pass measured against time (ms): runs the frames
// due (all of a pending rewind back to back, unless the rewind poll asks to
// yield: then the pass ends there), advances the due time, prints the debug
// lines. Once a frame returns 0 no further frame runs and TGL_FE_GF_running
// drops. Returns the number of iterations.
uint32_t TGL_FE_GF_runDueFrames(uint32_t time);
// The part of a main-loop pass between the events and the sleep: when a
// frame is due at time, the front-end keys and the frames due. Returns 1
// when frames were due (the platform then presents TGL_FE_GF_screen); 0
// also when the pass yielded inside a rewind, which the next due pass
// continues without taking the front-end keys. A rewind does not move the
// due time, so every later pass is due.
uint8_t TGL_FE_GF_framePass(uint32_t time);
// The sleep after a pass that started at time: three quarters of what was
// left to the due time then, in ms; 0 when the frame is due.
uint16_t TGL_FE_GF_sleepTime(uint32_t time);

// Writes the debug frame-time line for frame with frameTimes microseconds
// spent in the last 64 frames (their average ends the line, rounded toward
// zero) into line (at least TGL_FE_GF_FRAME_LINE_SIZE bytes).
#define TGL_FE_GF_FRAME_LINE_SIZE 40
void TGL_FE_GF_frameTimeLine(uint32_t frame, int32_t frameTimes, char *line);
// Writes "skipped N frames" for N = frames - 1 into line (at least
// TGL_FE_GF_SKIPPED_LINE_SIZE bytes).
#define TGL_FE_GF_SKIPPED_LINE_SIZE 32
void TGL_FE_GF_skippedFramesLine(uint32_t frames, char *line);

// Back to program start: due time and frame times 0.
void TGL_FE_GF_resetFrames(void);

#ifdef __cplusplus
}
#endif

#endif
