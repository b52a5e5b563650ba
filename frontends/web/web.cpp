// The browser front-end's platform part inside the module: keys, the sound
// start and the sample output, the picture, GIF recording, start-up and the
// main-loop pass for the page's script. The file, clock and output calls of the front-end
// layer are the script's (imports below).
#include <string.h>

#include "tgl.h"
#include "tgl_gf_demo.h"
#include "tgl_gf_frames.h"
#include "tgl_gf_input.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_sound.h"
#include "tgl_gf_text.h"
#include "tgl_web.h"

// The platform calls that the script answers (the clock, the status lines,
// the demo, save and new files) are left undefined here: the link turns
// exactly those named in imports.txt into imports from "env".

// The entries the script calls, exported under their own names.
#define TGL_FE_WEB_EXPORT(name) __attribute__((export_name(#name)))

// The module has no heap: the platform's buffers are fixed arrays.
static char TGL_FE_WEB_arguments[TGL_FE_WEB_ARGUMENT_BUFFER_SIZE];
// Key characters held, per source (keyboard, controller, touch controls).
static uint8_t TGL_FE_WEB_keys[TGL_FE_WEB_KEY_SOURCES][128];
// The Scale2x result of the screen (with -u).
static uint8_t TGL_FE_WEB_upscaled[TGL_FE_GF_UPSCALE_SIZE];
// The picture as RGBA bytes, up to 128 x 128.
static uint8_t TGL_FE_WEB_picture[TGL_FE_WEB_PICTURE_SIDE_MAX * TGL_FE_WEB_PICTURE_SIDE_MAX * 4];
// Each colour index as an RGBA word in memory order (red in the low byte).
static uint32_t TGL_FE_WEB_palette[256];
static char TGL_FE_WEB_endRecord[TGL_FE_GF_DEMO_RECORD_SIZE];
static int16_t TGL_FE_WEB_samples[TGL_FE_WEB_SAMPLE_BUFFER_SIZE];
// The sound playing (-1 for none) and its next sample. Main thread only:
// the script asks for samples between passes.
static int8_t TGL_FE_WEB_sound = -1;
static uint16_t TGL_FE_WEB_soundPosition;
// The GIF recording: its name ("ramplet_XXXX.gif", empty while none goes on)
// and the frames handed to the script so far.
static char TGL_FE_WEB_gifName[TGL_FE_GF_SCREENSHOT_NAME_SIZE];
static uint32_t TGL_FE_WEB_gifFrameCount;
// "recording GIF " + the name + " (G again to stop)", the longest line.
static char TGL_FE_WEB_gifLine[64];
// When the pass began on the script's clock (us), read only while a rewind
// runs: the rewind's slice is measured from it.
static uint32_t TGL_FE_WEB_passStart;

// Prints first, the GIF's name and last as one line.
static void TGL_FE_WEB_gifPrint(const char *first, const char *last) {
  char *end = TGL_FE_GF_appendText(TGL_FE_WEB_gifLine, first);
  end = TGL_FE_GF_appendText(end, TGL_FE_WEB_gifName);
  TGL_FE_GF_appendText(end, last);
  TGL_FE_GF_printLine(TGL_FE_WEB_gifLine);
}

static void TGL_FE_WEB_endGif(void) {
  if (!TGL_FE_WEB_gifName[0]) return;
  TGL_FE_GF_frameObserver = 0;
  // A recording in which no frame ran (started and ended while paused) has
  // no picture: nothing is saved.
  if (TGL_FE_WEB_gifFrameCount == 0) {
    TGL_FE_WEB_gifEnd(0);
    TGL_FE_WEB_gifPrint("no frame ran while recording: ", " not saved");
  } else if (TGL_FE_WEB_gifEnd(TGL_FE_WEB_gifName)) {
    char count[12];
    TGL_FE_GF_appendText(TGL_FE_GF_uintToStr(TGL_FE_WEB_gifFrameCount, count), " frames");
    char *end = TGL_FE_GF_appendText(TGL_FE_WEB_gifLine, "GIF saved: ");
    end = TGL_FE_GF_appendText(end, TGL_FE_WEB_gifName);
    end = TGL_FE_GF_appendText(end, ", ");
    TGL_FE_GF_appendText(end, count);
    TGL_FE_GF_printLine(TGL_FE_WEB_gifLine);
  } else {
    TGL_FE_WEB_gifPrint("couldn't write ", "");
  }
  TGL_FE_WEB_gifName[0] = 0;
}

// The frame observer while recording: every frame that runs, also those a
// catch-up runs without showing them, so the GIF plays at the game's own
// 25 frames per second whatever the speed level.
static void TGL_FE_WEB_captureFrame(void) {
  if (!TGL_FE_WEB_gifFrame(TGL_FE_GF_screen, TGL_FE_WEB_gifFrameCount)) {
    TGL_FE_GF_frameObserver = 0;
    TGL_FE_WEB_gifEnd(0);
    TGL_FE_WEB_gifPrint("couldn't write ", ": GIF recording stopped");
    TGL_FE_WEB_gifName[0] = 0;
    return;
  }
  TGL_FE_WEB_gifFrameCount++;
  if (TGL_FE_WEB_gifFrameCount >= TGL_FE_WEB_GIF_FRAMES_MAX) TGL_FE_WEB_endGif();
}

// The G key. A download never replaces a file (the browser picks a free
// name itself), so the name is always the screenshot's without a suffix.
static void TGL_FE_WEB_toggleGif(void) {
  // The frames of a rewind are never shown: they are not recorded either.
  if (TGL_FE_GF_demoRewinding()) return;
  if (TGL_FE_WEB_gifName[0]) {
    TGL_FE_WEB_endGif();
    return;
  }
  // "ramplet_XXXX.ppm" with the frame at which the recording starts.
  TGL_FE_GF_screenshotName(_TGL_frame, 1, TGL_FE_WEB_gifName);
  TGL_FE_GF_appendText(TGL_FE_WEB_gifName + strlen(TGL_FE_WEB_gifName) - 3, "gif");
  TGL_FE_WEB_gifFrameCount = 0;
  TGL_FE_GF_frameObserver = TGL_FE_WEB_captureFrame;
  TGL_FE_WEB_gifPrint("recording GIF ", " (G again to stop)");
}

extern "C" {

uint8_t TGL_FE_GF_keyPressed(uint8_t keyChar) {
  if (keyChar >= 128) return 0;
  return (uint8_t)(TGL_FE_WEB_keys[0][keyChar] | TGL_FE_WEB_keys[1][keyChar] |
                   TGL_FE_WEB_keys[2][keyChar]);
}

// The frame times are printed only with -d; without it the clock is not
// read, which keeps two calls out to the script out of every frame.
uint32_t TGL_FE_GF_microseconds(void) {
  return TGL_FE_GF_parameters['d'] ? TGL_FE_WEB_microseconds() : 0;
}

// A rewind must not hold the page's main thread: once a pass has spent its
// slice, the rewind yields and the script's next pass goes on with it. The
// script stops a rewind itself (it drops the run), so the poll never quits.
uint8_t TGL_FE_GF_rewindPoll(void) {
  uint32_t spent = TGL_FE_WEB_microseconds() - TGL_FE_WEB_passStart;
  return spent >= TGL_FE_WEB_REWIND_SLICE_US ? TGL_FE_GF_REWIND_YIELD : TGL_FE_GF_REWIND_GO_ON;
}

void TGL_FE_playSound(uint8_t sound) {
  TGL_FE_WEB_sound = (int8_t)sound;
  TGL_FE_WEB_soundPosition = 0;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_argumentBuffer) char *TGL_FE_WEB_argumentBuffer(void) {
  return TGL_FE_WEB_arguments;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_start) uint8_t TGL_FE_WEB_start(uint32_t length) {
  // The arguments are NUL-ended strings one after the other.
  char *argv[TGL_FE_WEB_ARGUMENT_MAX];
  int argc = 0;
  if (length > TGL_FE_WEB_ARGUMENT_BUFFER_SIZE - 1) length = TGL_FE_WEB_ARGUMENT_BUFFER_SIZE - 1;
  TGL_FE_WEB_arguments[length] = 0;
  for (uint32_t at = 0; at < length && argc < TGL_FE_WEB_ARGUMENT_MAX;) {
    argv[argc++] = TGL_FE_WEB_arguments + at;
    at += (uint32_t)strlen(TGL_FE_WEB_arguments + at) + 1;
  }
  TGL_FE_paramParse(argc, argv, TGL_FE_GF_parameters);
  if (TGL_FE_GF_parameters['h']) {
    TGL_FE_GF_printHelp();
    TGL_FE_GF_running = 0;
    return 0;
  }
  TGL_FE_GF_applyOptions();
  for (uint16_t i = 0; i < 256; i++) {
    uint8_t r, g, b;
    TGL_colorToRGB((uint8_t)i, &r, &g, &b);
    TGL_FE_WEB_palette[i] = 0xFF000000u | ((uint32_t)b << 16) | ((uint32_t)g << 8) | r;
  }
  TGL_FE_GF_printLine("starting ramplet");
  TGL_FE_GF_printLine("run with -h for help");
  if (TGL_FE_GF_parameters['d']) TGL_FE_GF_printLine("initializing client program");
  TGL_FE_init();
  TGL_FE_GF_demoStart();
  return 1;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_pass) uint8_t TGL_FE_WEB_pass(uint32_t time) {
  if (!TGL_FE_GF_running) return 0;
  if (TGL_FE_GF_demoRewinding()) TGL_FE_WEB_passStart = TGL_FE_WEB_microseconds();
  // G is read with the front-end keys, in a due pass, at position 6.
  if (TGL_FE_GF_frameDue(time) && TGL_FE_GF_handleKey('g', 6) == 1) TGL_FE_WEB_toggleGif();
  uint8_t shown = TGL_FE_GF_framePass(time);
  // The game asked to end: the recording ends with the run.
  if (!TGL_FE_GF_running) TGL_FE_WEB_endGif();
  return shown;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_running) uint8_t TGL_FE_WEB_running(void) {
  return TGL_FE_GF_running;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_end) void TGL_FE_WEB_end(void) {
  TGL_FE_GF_running = 0;
  TGL_FE_WEB_endGif();
  TGL_FE_GF_demoEnd();
  TGL_FE_GF_printLine("ending ramplet");
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_setKey)
void TGL_FE_WEB_setKey(uint8_t keyChar, uint8_t source, uint8_t down) {
  if (keyChar >= 128 || source >= TGL_FE_WEB_KEY_SOURCES) return;
  if (down && !TGL_FE_WEB_keys[source][keyChar]) TGL_FE_GF_keyWentDown(keyChar);
  TGL_FE_WEB_keys[source][keyChar] = (uint8_t)(down != 0);
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_present) uint16_t TGL_FE_WEB_present(void) {
  const uint8_t *source = TGL_FE_GF_screen;
  uint16_t side = TGL_SCREEN_WIDTH;
  if (TGL_FE_GF_parameters['u']) {
    TGL_FE_scale2xScreen(TGL_FE_GF_screen, TGL_FE_WEB_upscaled);
    source = TGL_FE_WEB_upscaled;
    side = 2 * TGL_SCREEN_WIDTH;
  }
  uint32_t *out = (uint32_t *)TGL_FE_WEB_picture;
  for (uint32_t i = 0; i < (uint32_t)side * side; i++) out[i] = TGL_FE_WEB_palette[source[i]];
  return side;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_pixels) const uint8_t *TGL_FE_WEB_pixels(void) {
  return TGL_FE_WEB_picture;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_screen) const uint8_t *TGL_FE_WEB_screen(void) {
  return TGL_FE_GF_screen;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_frame) uint32_t TGL_FE_WEB_frame(void) {
  return _TGL_frame;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_paused) uint8_t TGL_FE_WEB_paused(void) {
  return TGL_FE_GF_paused;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_rewinding) uint8_t TGL_FE_WEB_rewinding(void) {
  return (uint8_t)(TGL_FE_GF_running && TGL_FE_GF_demoRewinding());
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_rewindProgress) uint16_t TGL_FE_WEB_rewindProgress(void) {
  return TGL_FE_GF_rewindProgress();
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_colors) const uint8_t *TGL_FE_WEB_colors(void) {
  return (const uint8_t *)TGL_FE_WEB_palette;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_gifFrames) int32_t TGL_FE_WEB_gifFrames(void) {
  return TGL_FE_WEB_gifName[0] ? (int32_t)TGL_FE_WEB_gifFrameCount : -1;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_demoEndRecord) const char *TGL_FE_WEB_demoEndRecord(void) {
  return TGL_FE_GF_demoEndRecord(TGL_FE_WEB_endRecord) ? TGL_FE_WEB_endRecord : 0;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_fillSamples) const int16_t *TGL_FE_WEB_fillSamples(uint32_t count) {
  if (count > TGL_FE_WEB_SAMPLE_BUFFER_SIZE) count = TGL_FE_WEB_SAMPLE_BUFFER_SIZE;
  TGL_FE_GF_fillSamples(&TGL_FE_WEB_sound, &TGL_FE_WEB_soundPosition, TGL_FE_GF_volumeLevel(),
                        TGL_FE_WEB_samples, count);
  return TGL_FE_WEB_samples;
}
}
