// The starting point of a new platform for the generic front-end layer: a
// platform that compiles and runs the game, every call stubbed. Copy this
// folder, rename the prefix TGL_FE_TPL_, and replace each stub by what its
// comment asks of your platform; tgl_gf_platform.h has every member's full
// contract and its default, tgl_gf_lifecycle.h what the layer does around
// the calls. A member you leave null gets the default; every stub below
// says what it does as it stands, so the program runs as it is: without a
// window, keys or sound, its status lines on standard output, its frames on
// a clock that moves one millisecond a pass, ending after
// TGL_FE_TPL_PASSES_STUB passes as if the user had closed the window.
//
// The layer defines every hook of tgl.h (pixels, buttons, sound, save
// memory, extension) and calls the platform only through this table: a
// platform defines no hook, and may call any function of the layer.
#include <stdio.h>
#include <string.h>

#include "tgl_generic.h"

// Start-up and shut-down ------------------------------------------------------

// After the options, the start-up lines and -H: bring up the window (of
// 64 * (parameters['s'] - '0') pixels a side, full screen for '0'), the
// renderer, the input devices and the audio device, whose output calls
// TGL_FE_GF_fillSound from its thread. Return 0 only when nothing can be
// shown, after printing one line saying why; the layer then ends the
// start-up and the program exits with status 1. Stub: nothing to bring up.
static uint8_t TGL_FE_TPL_start(const uint8_t *parameters) {
  (void)parameters;
  return 1;
}

// Right after start: the client's icon as side x side RGB332 bytes, for the
// window. Stub: none is shown (leave the member null and the layer does
// not even draw it).
static void TGL_FE_TPL_icon(const uint8_t *pixels, uint8_t side) {
  (void)pixels;
  (void)side;
}

// The last step of TGL_FE_GF_shutDown, after the demo's end record and the
// end line: close the audio device first (its thread must stop before the
// layer's sound goes), then the window. Stub: nothing to release.
static void TGL_FE_TPL_end(void) {}

// Picture ---------------------------------------------------------------------

// Once in every pass whose frames ran: show the 64 x 64 screen, RGB332
// bytes row-major (TGL_FE_GF_screenToXRGB expands them, TGL_FE_scale2xScreen
// upscales them with -u). Stub: nothing is shown.
static void TGL_FE_TPL_present(const uint8_t *screen) {
  (void)screen;
}

// After start and whenever the pause changes: the window's title, the
// game's name or "NAME (paused)". Stub: no title.
static void TGL_FE_TPL_setTitle(const char *title) {
  (void)title;
}

// Input, clock and output -----------------------------------------------------

// Whether the key with the key character keyChar is held: "a".."z" by
// position, "U" "D" "L" "R" the arrows or a D-pad, "E" Escape, "X" "Y" "Z"
// a controller's face buttons. From your key-down events also call
// TGL_FE_GF_keyWentDown(keyChar), so a tap between two frames counts.
// Stub: no key is ever held.
static uint8_t TGL_FE_TPL_keyPressed(uint8_t keyChar) {
  (void)keyChar;
  return 0;
}

// A microsecond clock for -d's frame times; any start, may wrap. Stub: 0,
// so the frame times read 0.
static uint32_t TGL_FE_TPL_microseconds(void) {
  return 0;
}

// One status line; add the line end. Stub: standard output.
static void TGL_FE_TPL_printLine(const char *line) {
  printf("%s\n", line);
}

// Every TGL_FE_GF_REWIND_POLL_FRAMES frames of a -P rewind, which handles
// no events otherwise: look at your events and answer
// TGL_FE_GF_REWIND_QUIT when the user asked to quit, TGL_FE_GF_REWIND_YIELD
// to end this pass (a platform whose main thread must stay free), else
// TGL_FE_GF_REWIND_GO_ON; TGL_FE_GF_rewindProgress() (0..1000) may feed a
// loading bar. Stub: the rewind always goes on.
static uint8_t TGL_FE_TPL_rewindPoll(void) {
  return TGL_FE_GF_REWIND_GO_ON;
}

// Sound -----------------------------------------------------------------------

// Taken around every sound start when your audio output runs on a thread
// of its own (the one that calls TGL_FE_GF_fillSound): lock and unlock
// that thread's lock. Stub: one thread, no lock.
static void TGL_FE_TPL_lockAudio(void) {}
static void TGL_FE_TPL_unlockAudio(void) {}

// Files -------------------------------------------------------------------------
// On a POSIX system, put the calls of frontends/posix/ (tgl_posix.h) here
// instead: they keep every rule of the files (no links followed, atomic
// replacement, a lock against a second copy). The stubs below are a
// platform without files: no demo, the save memory in memory only.

// Open the demo file name (NAME.rec) for reading, writing (emptied) or
// appending; MISSING when there is none to read. Stub: there is none, and
// none can be made.
static uint8_t TGL_FE_TPL_demoFileOpen(const char *name, uint8_t mode) {
  (void)name;
  return mode == TGL_FE_GF_FILE_READ ? TGL_FE_GF_FILE_MISSING : TGL_FE_GF_FILE_FAILED;
}

// The next byte of the demo file, -1 at its end. Stub: always the end.
static int16_t TGL_FE_TPL_demoFileReadByte(void) {
  return -1;
}

// Back to the demo file's first byte, or FAILED for a pipe. Stub: FAILED.
static uint8_t TGL_FE_TPL_demoFileRestart(void) {
  return TGL_FE_GF_FILE_FAILED;
}

// Append length bytes durably, or cut back what was written and fail.
// Stub: fails.
static uint8_t TGL_FE_TPL_demoFileWrite(const char *bytes, uint8_t length) {
  (void)bytes;
  (void)length;
  return TGL_FE_GF_FILE_FAILED;
}

// Cut the demo file back to `written` bytes after its opening. Stub: fails.
static uint8_t TGL_FE_TPL_demoFileCut(uint32_t written) {
  (void)written;
  return TGL_FE_GF_FILE_FAILED;
}

// Close the demo file. Stub: none is open.
static void TGL_FE_TPL_demoFileClose(void) {}

// Make what was written to the demo file durable against a power cut (an
// fsync). Stub: none is open.
static uint8_t TGL_FE_TPL_demoFileSync(void) {
  return TGL_FE_GF_FILE_FAILED;
}

// Rename from to to, replacing to, never following a link under either
// name (the demos -r keeps as NAME.1.rec, ...); MISSING when from is not
// there. Stub: fails, so -r over a demo records nothing.
static uint8_t TGL_FE_TPL_fileRename(const char *from, const char *to) {
  (void)from;
  (void)to;
  return TGL_FE_GF_FILE_FAILED;
}

// Whether this copy may write the save and demo files (0 when another copy
// of the program holds them; the layer says so). Stub: it may.
static uint8_t TGL_FE_TPL_mayWrite(void) {
  return 1;
}

// Read up to size bytes of the save file name (NAME.sav): SAVE_MISSING,
// SAVE_READ, or SAVE_KEEP for one that must not be replaced (print why).
// Stub: there is none; the memory starts at 0.
static uint8_t TGL_FE_TPL_saveFileRead(const char *name, uint8_t *bytes, uint8_t size) {
  (void)name;
  (void)bytes;
  (void)size;
  return TGL_FE_GF_SAVE_MISSING;
}

// Replace the save file with size bytes, atomically. Stub: kept in memory
// only, which counts as written.
static uint8_t TGL_FE_TPL_saveFileWrite(const char *name, const uint8_t *bytes, uint8_t size) {
  (void)name;
  (void)bytes;
  (void)size;
  return TGL_FE_GF_FILE_OK;
}

// Read the snapshot NAME.state (up to size bytes; never through a link):
// the count read, or -1 for none. Stub: there is none, so -H replays the
// demo to come back to the game.
static int32_t TGL_FE_TPL_stateFileRead(const char *name, uint8_t *bytes, uint32_t size) {
  (void)name;
  (void)bytes;
  (void)size;
  return -1;
}

// Replace the snapshot with size bytes, atomically and durably, never
// through a link. Stub: fails ("couldn't write NAME.state: ...").
static uint8_t TGL_FE_TPL_stateFileWrite(const char *name, const uint8_t *bytes, uint32_t size) {
  (void)name;
  (void)bytes;
  (void)size;
  return TGL_FE_GF_FILE_FAILED;
}

// A number that tells this build from others (a hash of the program's own
// bytes), so that a snapshot of another build is not used. Stub: 0, builds
// told apart by the state's layout alone.
static uint32_t TGL_FE_TPL_programIdentity(void) {
  return 0;
}

// Create the new file name (a screenshot) with size bytes, never over an
// existing one unless replace is set. Stub: fails ("couldn't write
// screenshot NAME").
static uint8_t TGL_FE_TPL_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                                     uint8_t replace) {
  (void)name;
  (void)bytes;
  (void)size;
  (void)replace;
  return TGL_FE_GF_FILE_FAILED;
}

// Whether name is taken (for the GIF's free name). Stub: never.
static uint8_t TGL_FE_TPL_nameTaken(const char *name) {
  (void)name;
  return 0;
}

// GIF recording -------------------------------------------------------------------
// Leave gifFrame null and the G key records nothing; with it, the layer
// keeps the names, the 4,500-frame end and every line, and calls: gifStart
// when G starts a recording, gifFrame for each frame that runs, gifFinish
// with the name to give it (EXISTS: the layer tries the next name), gifKeep
// after a finish that failed, gifDrop for a recording without frames.
// This template records none.

// The table ---------------------------------------------------------------------

static TGL_FE_GF_Platform TGL_FE_TPL_table;

static const TGL_FE_GF_Platform *TGL_FE_TPL_platform(void) {
  TGL_FE_GF_Platform *t = &TGL_FE_TPL_table;
  t->start = TGL_FE_TPL_start;
  t->icon = TGL_FE_TPL_icon;
  t->end = TGL_FE_TPL_end;
  // -H: a desktop platform makes the game's data directory the working
  // directory (TGL_FE_POSIX_enterDataHome); without it -H changes nothing.
  t->enterDataHome = 0;
  t->present = TGL_FE_TPL_present;
  t->setTitle = TGL_FE_TPL_setTitle;
  t->keyPressed = TGL_FE_TPL_keyPressed;
  t->microseconds = TGL_FE_TPL_microseconds;
  t->printLine = TGL_FE_TPL_printLine;
  t->rewindPoll = TGL_FE_TPL_rewindPoll;
  t->lockAudio = TGL_FE_TPL_lockAudio;
  t->unlockAudio = TGL_FE_TPL_unlockAudio;
  t->demoFileOpen = TGL_FE_TPL_demoFileOpen;
  t->demoFileReadByte = TGL_FE_TPL_demoFileReadByte;
  t->demoFileRestart = TGL_FE_TPL_demoFileRestart;
  t->demoFileWrite = TGL_FE_TPL_demoFileWrite;
  t->demoFileCut = TGL_FE_TPL_demoFileCut;
  t->demoFileClose = TGL_FE_TPL_demoFileClose;
  t->demoFileSync = TGL_FE_TPL_demoFileSync;
  t->fileRename = TGL_FE_TPL_fileRename;
  t->mayWrite = TGL_FE_TPL_mayWrite;
  t->saveFileRead = TGL_FE_TPL_saveFileRead;
  t->saveFileWrite = TGL_FE_TPL_saveFileWrite;
  t->stateFileRead = TGL_FE_TPL_stateFileRead;
  t->stateFileWrite = TGL_FE_TPL_stateFileWrite;
  t->programIdentity = TGL_FE_TPL_programIdentity;
  t->fileCreate = TGL_FE_TPL_fileCreate;
  t->nameTaken = TGL_FE_TPL_nameTaken;
  return t;
}

// The main loop -------------------------------------------------------------------

// Passes the stub loop makes before it acts as if the user had closed the
// window.
#define TGL_FE_TPL_PASSES_STUB 2600

// Your events: return 0 on a quit event (the window's close button), and
// report keys that went down with TGL_FE_GF_keyWentDown. Stub: quits after
// TGL_FE_TPL_PASSES_STUB passes.
static uint8_t TGL_FE_TPL_events(void) {
  static uint32_t passes;
  return ++passes <= TGL_FE_TPL_PASSES_STUB;
}

// Your millisecond clock (any start; it may wrap). Stub: one millisecond
// more at every pass, so the frames come at the speed level's rate in
// passes, not in time.
static uint32_t TGL_FE_TPL_milliseconds(void) {
  static uint32_t time;
  return time++;
}

// Your sleep: wait ms milliseconds, so the loop does not spin. Stub: no
// wait (the stub clock moves only with the passes).
static void TGL_FE_TPL_sleep(uint16_t ms) {
  (void)ms;
}

int main(int argc, char **argv) {
  // A platform that starts the game again in the same process calls this
  // (and TGL_FE_reset, and resets its client) before the next start-up;
  // at program start it changes nothing.
  TGL_FE_GF_reset();
  uint8_t started = TGL_FE_GF_startUp(argc, argv, TGL_FE_TPL_platform());
  if (started != TGL_FE_GF_START_RUN) return started == TGL_FE_GF_START_FAILED ? 1 : 0;
  while (TGL_FE_GF_running) {
    if (!TGL_FE_TPL_events()) {
      TGL_FE_GF_stop();
      break;
    }
    uint32_t time = TGL_FE_TPL_milliseconds();
    TGL_FE_GF_pass(time);
    TGL_FE_TPL_sleep(TGL_FE_GF_sleepTime(time));
  }
  TGL_FE_GF_shutDown();
  return 0;
}
