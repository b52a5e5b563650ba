// The frame scheduler, the front-end keys and the debug lines.
#include <string.h>

#include "tgl.h"
#include "tgl_gf_audio.h"
#include "tgl_gf_demo.h"
#include "tgl_gf_frames.h"
#include "tgl_gf_gif.h"
#include "tgl_gf_input.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_resume.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_text.h"

uint32_t TGL_FE_GF_nextFrameTime;
int32_t TGL_FE_GF_frameTimes;
// The last pass ended inside a rewind because the platform asked it to
// yield: the next due pass goes on with it.
static uint8_t TGL_FE_GF_rewindYielded;

uint8_t TGL_FE_GF_frameDue(uint32_t time) {
  return (int32_t)(time - TGL_FE_GF_nextFrameTime) >= 0;
}

uint16_t TGL_FE_GF_framePeriod(void) {
  // mult doubles once per level below "5"; an entry below "1" counts as "1",
  // so the period is never 0.
  uint8_t level = TGL_FE_GF_parameters['b'] < '1' ? '1' : TGL_FE_GF_parameters['b'];
  uint16_t mult = 2;
  for (; level < '5'; level++) mult = (uint16_t)(mult * 2);
  return (uint16_t)(5 * mult);
}

static void TGL_FE_GF_screenshotKey(void) {
  TGL_FE_GF_takeScreenshot(_TGL_frame);
}

static void TGL_FE_GF_volumeUpKey(void) {
  if (TGL_FE_GF_stepLevel('v', 1)) TGL_FE_GF_sayLevel("volume +", 'v', "volume ", '8');
}

static void TGL_FE_GF_volumeDownKey(void) {
  if (TGL_FE_GF_stepLevel('v', -1)) TGL_FE_GF_sayLevel("volume -", 'v', "volume ", '8');
}

static void TGL_FE_GF_speedUpKey(void) {
  if (TGL_FE_GF_stepLevel('b', 1)) TGL_FE_GF_sayLevel("speed +", 'b', "speed ", '5');
}

static void TGL_FE_GF_speedDownKey(void) {
  if (TGL_FE_GF_stepLevel('b', -1)) TGL_FE_GF_sayLevel("speed -", 'b', "speed ", '5');
}

static void TGL_FE_GF_pauseKey(void) {
  TGL_FE_GF_setPaused(!TGL_FE_GF_paused);
  TGL_FE_GF_printLine(TGL_FE_GF_paused ? "paused" : "resumed");
}

// The front-end keys in the order they are tested, each with its position
// in TGL_FE_GF_keyStates and what a press does (within its limits).
static const struct {
  char key;
  uint8_t position;
  void (*action)(void);
} TGL_FE_GF_frontEndKeys[] = {
    {'g', 6, TGL_FE_GF_toggleGif},   {'t', 0, TGL_FE_GF_screenshotKey},
    {'i', 1, TGL_FE_GF_volumeUpKey}, {'u', 2, TGL_FE_GF_volumeDownKey},
    {'m', 3, TGL_FE_GF_speedUpKey},  {'n', 4, TGL_FE_GF_speedDownKey},
    {'p', 5, TGL_FE_GF_pauseKey},    {'F', 7, TGL_FE_GF_openControls},
};

void TGL_FE_GF_handleFrontEndKeys(void) {
  // While the controls screen shows, a key closes it and does nothing else.
  if (TGL_FE_GF_controlsKeys()) return;
  for (const auto &k : TGL_FE_GF_frontEndKeys)
    if (TGL_FE_GF_handleKey((uint8_t)k.key, k.position) == 1) k.action();
}

void TGL_FE_GF_frameTimeLine(uint32_t frame, int32_t frameTimes, char *line) {
  // "frame", the frame number from index 6 ended by a space, "us/frame"
  // from index 14, the microseconds per frame from index 23 ending the line.
  // A long frame number overwrites the start of "us/frame"; the buffer holds
  // any 32-bit values.
  memset(line, ' ', TGL_FE_GF_FRAME_LINE_SIZE);
  memcpy(line, "frame", 5);
  memcpy(line + 14, "us/frame", 8);
  line[31] = 0;
  char number[12];
  char *end = TGL_FE_GF_uintToStr(frame, number);
  memcpy(line + 6, number, (size_t)(end - number));
  line[6 + (end - number)] = ' ';
  int32_t microseconds = frameTimes / 64;
  TGL_intToStr(microseconds, line + 23);
}

void TGL_FE_GF_skippedFramesLine(uint32_t frames, char *line) {
  char *end = TGL_FE_GF_appendText(line, "skipped ");
  end = TGL_FE_GF_uintToStr(frames - 1, end);
  TGL_FE_GF_appendText(end, " frames");
}

uint8_t TGL_FE_GF_runFrame(uint8_t shown) {
  TGL_FE_GF_demoBeforeFrame();
  // A frame of a rewind that has records left is never shown by a pass: it
  // runs without pixel output (the game's course is the same). The rewind's
  // last frame, the one that reaches the end of the file, and every frame
  // after it draw, so the screen shows exactly what a full replay would.
  TGL_FE_setPixelOutput(shown || !TGL_FE_GF_demoRewinding());
  TGL_FE_GF_startFrameButtons();
  uint8_t result = TGL_FE_loop();
  TGL_FE_GF_demoAfterFrame(TGL_FE_GF_frameButtons);
  TGL_FE_GF_gifCapture();
  TGL_FE_GF_keepAfterFrame();
  return result;
}

uint32_t TGL_FE_GF_runDueFrames(uint32_t time) {
  uint8_t *p = TGL_FE_GF_parameters;
  uint16_t period = TGL_FE_GF_framePeriod();
  // The count is 32-bit: a rewind or a long stall runs thousands of frames.
  uint32_t frames = 0;
  uint8_t rewind = 0;
  TGL_FE_GF_rewindYielded = 0;
  while (TGL_FE_GF_frameDue(time) || rewind) {
    frames++;
    rewind = TGL_FE_GF_demoRewinding();
    // A rewind handles no events: now and then the platform is asked
    // whether the user wants to quit (and may show the progress), or
    // whether this pass should end and the next one go on with the rewind.
    if (rewind && frames % TGL_FE_GF_REWIND_POLL_FRAMES == 0) {
      uint8_t answer = TGL_FE_GF_rewindPoll();
      if (answer == TGL_FE_GF_REWIND_QUIT) {
        TGL_FE_GF_stop();
        break;
      }
      if (answer == TGL_FE_GF_REWIND_YIELD) {
        TGL_FE_GF_rewindYielded = 1;
        break;
      }
    }
    // A pending rewind runs to its end even while paused (or while the
    // controls screen shows); each of its frames
    // brings the replay one frame nearer to its last record, so the loop
    // always ends, and a pause set before or by the rewind holds after it.
    if ((!TGL_FE_GF_paused && !TGL_FE_GF_controlsShown()) || rewind) {
      // Kept in wrapping unsigned arithmetic: the running sum minus the
      // clock may leave the signed range.
      TGL_FE_GF_frameTimes = (int32_t)((uint32_t)TGL_FE_GF_frameTimes - TGL_FE_GF_microseconds());
      uint8_t result = TGL_FE_GF_runFrame(0);
      TGL_FE_GF_frameTimes = (int32_t)((uint32_t)TGL_FE_GF_frameTimes + TGL_FE_GF_microseconds());
      if (p['d'] && _TGL_frame % 64 == 0) {
        char line[TGL_FE_GF_FRAME_LINE_SIZE];
        TGL_FE_GF_frameTimeLine(_TGL_frame, TGL_FE_GF_frameTimes, line);
        TGL_FE_GF_printLine(line);
        TGL_FE_GF_frameTimes = 0;
      }
      // The game's end request ends the run after this frame: no frame of
      // the game runs after it, also within a catch-up or a rewind.
      if (!result) {
        TGL_FE_GF_stop();
        if (!rewind) TGL_FE_GF_nextFrameTime += period;
        break;
      }
    }
    TGL_FE_GF_clearButtonTaps();
    if (!rewind) TGL_FE_GF_nextFrameTime += period;
  }
  if (p['d'] && frames > 1) {
    char line[TGL_FE_GF_SKIPPED_LINE_SIZE];
    TGL_FE_GF_skippedFramesLine(frames, line);
    TGL_FE_GF_printLine(line);
  }
  return frames;
}

uint8_t TGL_FE_GF_framePass(uint32_t time) {
  if (!TGL_FE_GF_frameDue(time)) return 0;
  // A pass that goes on with a yielded rewind takes no front-end keys, as a
  // rewind in one pass takes none: they would act on a game that is not
  // shown (T would photograph a screen that is not drawn).
  if (!TGL_FE_GF_rewindYielded) TGL_FE_GF_handleFrontEndKeys();
  TGL_FE_GF_runDueFrames(time);
  // A pass that yields inside the rewind has drawn nothing to show.
  return (uint8_t)!TGL_FE_GF_rewindYielded;
}

uint16_t TGL_FE_GF_sleepTime(uint32_t time) {
  int32_t left = (int32_t)(TGL_FE_GF_nextFrameTime - time);
  if (left <= 0) return 0;
  // Never longer than a frame period: a clock that jumped back must not
  // hold the program (and its Escape) asleep.
  uint32_t sleep = (uint32_t)left * 3 / 4;
  uint16_t period = TGL_FE_GF_framePeriod();
  return (uint16_t)(sleep > period ? period : sleep);
}

void TGL_FE_GF_resetFrames(void) {
  TGL_FE_GF_nextFrameTime = 0;
  TGL_FE_GF_frameTimes = 0;
  TGL_FE_GF_rewindYielded = 0;
}
