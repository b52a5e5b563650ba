// The browser front-end's platform inside the module: its table for the
// layer (keys, the rewind's slices, the script's calls), the picture and the
// sample output for the page's script, and the entries of the layer's life
// cycle that the script calls. The file, clock, title, output and GIF
// calls are the script's (imports below), and so is keeping the game: the
// demo file and the snapshot in the page's storage, and the build's
// identity (a hash of the module's bytes, which only the script has).
#include <string.h>

#include "tgl_generic.h"
#include "tgl_web.h"

// The platform calls that the script answers (the clock, the status lines,
// the title, the demo, save and new files, the GIF encoder) are left
// undefined here: the link turns exactly those named in imports.txt into
// imports from "env".
extern "C" {
void TGL_FE_WEB_printLine(const char *line);
void TGL_FE_WEB_setTitle(const char *title);
uint8_t TGL_FE_WEB_demoFileOpen(const char *name, uint8_t mode);
int16_t TGL_FE_WEB_demoFileReadByte(void);
uint8_t TGL_FE_WEB_demoFileRestart(void);
uint8_t TGL_FE_WEB_demoFileWrite(const char *bytes, uint8_t length);
uint8_t TGL_FE_WEB_demoFileCut(uint32_t written);
void TGL_FE_WEB_demoFileClose(void);
uint8_t TGL_FE_WEB_demoFileSync(void);
uint8_t TGL_FE_WEB_fileRename(const char *from, const char *to);
uint8_t TGL_FE_WEB_saveFileRead(const char *name, uint8_t *bytes, uint8_t size);
uint8_t TGL_FE_WEB_saveFileWrite(const char *name, const uint8_t *bytes, uint8_t size);
uint8_t TGL_FE_WEB_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                              uint8_t replace);
int32_t TGL_FE_WEB_stateFileRead(const char *name, uint8_t *bytes, uint32_t size);
uint8_t TGL_FE_WEB_stateFileWrite(const char *name, const uint8_t *bytes, uint32_t size);
uint32_t TGL_FE_WEB_programIdentity(void);
void TGL_FE_WEB_showOverlay(const char *notice, const char *paused, const char *controls,
                            uint8_t recording);
}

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
// When the pass began on the script's clock (us), read only while a rewind
// runs: the rewind's slice is measured from it.
static uint32_t TGL_FE_WEB_passStart;
// The table handed to the layer, filled at start-up.
static TGL_FE_GF_Platform TGL_FE_WEB_table;

static uint8_t TGL_FE_WEB_keyPressed(uint8_t keyChar) {
  if (keyChar >= 128) return 0;
  return (uint8_t)(TGL_FE_WEB_keys[0][keyChar] | TGL_FE_WEB_keys[1][keyChar] |
                   TGL_FE_WEB_keys[2][keyChar]);
}

// The frame times are printed only with -d; without it the clock is not
// read, which keeps two calls out to the script out of every frame.
static uint32_t TGL_FE_WEB_frameClock(void) {
  return TGL_FE_GF_parameters['d'] ? TGL_FE_WEB_microseconds() : 0;
}

// A rewind must not hold the page's main thread: once a pass has spent its
// slice, the rewind yields and the script's next pass goes on with it. The
// script stops a rewind itself (it drops the run), so the poll never quits.
static uint8_t TGL_FE_WEB_rewindPoll(void) {
  uint32_t spent = TGL_FE_WEB_microseconds() - TGL_FE_WEB_passStart;
  return spent >= TGL_FE_WEB_REWIND_SLICE_US ? TGL_FE_GF_REWIND_YIELD : TGL_FE_GF_REWIND_GO_ON;
}

// The GIF: the script's encoder takes the frames; a download never
// replaces a file (the browser picks a free name itself).
static uint8_t TGL_FE_WEB_gifFinish(const char *name) {
  return TGL_FE_WEB_gifEnd(name) ? TGL_FE_GF_FILE_OK : TGL_FE_GF_FILE_FAILED;
}

static void TGL_FE_WEB_gifDrop(void) {
  TGL_FE_WEB_gifEnd(0);
}

// What the layer tells the player: the script lays it over the canvas.
static void TGL_FE_WEB_overlay(const TGL_FE_GF_Overlay *o) {
  TGL_FE_WEB_showOverlay(o->notice, o->paused, o->controls, o->recording);
}

static const TGL_FE_GF_Platform *TGL_FE_WEB_platform(void) {
  TGL_FE_GF_Platform *t = &TGL_FE_WEB_table;
  t->setTitle = TGL_FE_WEB_setTitle;
  t->overlay = TGL_FE_WEB_overlay;
  t->keyPressed = TGL_FE_WEB_keyPressed;
  t->microseconds = TGL_FE_WEB_frameClock;
  t->printLine = TGL_FE_WEB_printLine;
  t->rewindPoll = TGL_FE_WEB_rewindPoll;
  t->demoFileOpen = TGL_FE_WEB_demoFileOpen;
  t->demoFileReadByte = TGL_FE_WEB_demoFileReadByte;
  t->demoFileRestart = TGL_FE_WEB_demoFileRestart;
  t->demoFileWrite = TGL_FE_WEB_demoFileWrite;
  t->demoFileCut = TGL_FE_WEB_demoFileCut;
  t->demoFileClose = TGL_FE_WEB_demoFileClose;
  t->demoFileSync = TGL_FE_WEB_demoFileSync;
  t->fileRename = TGL_FE_WEB_fileRename;
  t->saveFileRead = TGL_FE_WEB_saveFileRead;
  t->saveFileWrite = TGL_FE_WEB_saveFileWrite;
  t->stateFileRead = TGL_FE_WEB_stateFileRead;
  t->stateFileWrite = TGL_FE_WEB_stateFileWrite;
  t->programIdentity = TGL_FE_WEB_programIdentity;
  t->fileCreate = TGL_FE_WEB_fileCreate;
  t->gifFrame = TGL_FE_WEB_gifFrame;
  t->gifFinish = TGL_FE_WEB_gifFinish;
  t->gifDrop = TGL_FE_WEB_gifDrop;
  return t;
}

extern "C" {

TGL_FE_WEB_EXPORT(TGL_FE_WEB_argumentBuffer) char *TGL_FE_WEB_argumentBuffer(void) {
  return TGL_FE_WEB_arguments;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_name) const char *TGL_FE_WEB_name(void) {
  return TGL_FE_GF_name();
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_start) uint8_t TGL_FE_WEB_start(uint32_t length, uint8_t touch) {
  // The arguments are NUL-ended strings one after the other.
  char *argv[TGL_FE_WEB_ARGUMENT_MAX];
  int argc = 0;
  if (length > TGL_FE_WEB_ARGUMENT_BUFFER_SIZE - 1) length = TGL_FE_WEB_ARGUMENT_BUFFER_SIZE - 1;
  TGL_FE_WEB_arguments[length] = 0;
  for (uint32_t at = 0; at < length && argc < TGL_FE_WEB_ARGUMENT_MAX;) {
    argv[argc++] = TGL_FE_WEB_arguments + at;
    at += (uint32_t)strlen(TGL_FE_WEB_arguments + at) + 1;
  }
  for (uint16_t i = 0; i < 256; i++) {
    uint8_t r, g, b;
    TGL_colorToRGB((uint8_t)i, &r, &g, &b);
    TGL_FE_WEB_palette[i] = 0xFF000000u | ((uint32_t)b << 16) | ((uint32_t)g << 8) | r;
  }
  TGL_FE_GF_setKeySet(touch ? TGL_FE_GF_KEYS_PAGE | TGL_FE_GF_KEYS_TOUCH : TGL_FE_GF_KEYS_PAGE);
  return TGL_FE_GF_startUp(argc, argv, TGL_FE_WEB_platform()) == TGL_FE_GF_START_RUN;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_pass) uint8_t TGL_FE_WEB_pass(uint32_t time) {
  if (TGL_FE_GF_running && TGL_FE_GF_demoRewinding())
    TGL_FE_WEB_passStart = TGL_FE_WEB_microseconds();
  return TGL_FE_GF_pass(time);
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_running) uint8_t TGL_FE_WEB_running(void) {
  return TGL_FE_GF_running;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_end) void TGL_FE_WEB_end(void) {
  TGL_FE_GF_shutDown();
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_keep) uint8_t TGL_FE_WEB_keep(void) {
  return TGL_FE_GF_running ? TGL_FE_GF_keepGame() : 0;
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
  return TGL_FE_GF_gifRecording() ? (int32_t)TGL_FE_GF_gifFrames() : -1;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_demoEndRecord) const char *TGL_FE_WEB_demoEndRecord(void) {
  return TGL_FE_GF_demoEndRecord(TGL_FE_WEB_endRecord) ? TGL_FE_WEB_endRecord : 0;
}

TGL_FE_WEB_EXPORT(TGL_FE_WEB_fillSamples) const int16_t *TGL_FE_WEB_fillSamples(uint32_t count) {
  if (count > TGL_FE_WEB_SAMPLE_BUFFER_SIZE) count = TGL_FE_WEB_SAMPLE_BUFFER_SIZE;
  TGL_FE_GF_fillSound(TGL_FE_WEB_samples, count);
  return TGL_FE_WEB_samples;
}
}
