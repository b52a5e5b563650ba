// The layer's binding: the platform table in use and the layer's calls of
// it, each with its member's default; the hooks of tgl.h; and the life
// cycle every front-end goes through. They share this one object on
// purpose: every module of the layer calls the platform through it, so any
// program that uses the layer links these hooks, and no link order can
// choose others.
#include <string.h>

#include "tgl_generic.h"
#include "tgl_gf_resume.h"

// Every member null: the defaults of tgl_gf_platform.h.
static const TGL_FE_GF_Platform TGL_FE_GF_noPlatform = {};
const TGL_FE_GF_Platform *TGL_FE_GF_platform = &TGL_FE_GF_noPlatform;

// The run was started from a command line: it says so in its start and end
// lines.
static uint8_t TGL_FE_GF_commandLine;
// What the title says now (1 paused), and whether it has been set.
static uint8_t TGL_FE_GF_titlePaused;
static uint8_t TGL_FE_GF_titleSet;
// The platform's mayWrite has been asked, and its answer.
static uint8_t TGL_FE_GF_writeAsked;
static uint8_t TGL_FE_GF_writeAllowed;

void TGL_FE_GF_setPlatform(const TGL_FE_GF_Platform *platform) {
  TGL_FE_GF_platform = platform ? platform : &TGL_FE_GF_noPlatform;
}

// The layer's calls of the platform ---------------------------------------------

uint8_t TGL_FE_GF_keyPressed(uint8_t keyChar) {
  return TGL_FE_GF_platform->keyPressed ? TGL_FE_GF_platform->keyPressed(keyChar) : 0;
}

uint32_t TGL_FE_GF_microseconds(void) {
  return TGL_FE_GF_platform->microseconds ? TGL_FE_GF_platform->microseconds() : 0;
}

void TGL_FE_GF_printLine(const char *line) {
  if (TGL_FE_GF_platform->printLine) TGL_FE_GF_platform->printLine(line);
}

uint8_t TGL_FE_GF_rewindPoll(void) {
  return TGL_FE_GF_platform->rewindPoll ? TGL_FE_GF_platform->rewindPoll() : TGL_FE_GF_REWIND_GO_ON;
}

uint8_t TGL_FE_GF_mayWrite(void) {
  if (!TGL_FE_GF_writeAsked) {
    TGL_FE_GF_writeAsked = 1;
    TGL_FE_GF_writeAllowed =
        TGL_FE_GF_platform->mayWrite ? (uint8_t)(TGL_FE_GF_platform->mayWrite() != 0) : 1;
    if (!TGL_FE_GF_writeAllowed) {
      char line[64 + 3 * TGL_FE_GF_NAME_SIZE];
      char *end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(line, "another "), TGL_FE_GF_name());
      end = TGL_FE_GF_appendText(end, " runs in this directory: not writing ");
      end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, TGL_FE_GF_saveFileName()), " or ");
      TGL_FE_GF_appendText(end, TGL_FE_GF_demoFileName());
      TGL_FE_GF_say(line, 0);
    }
  }
  return TGL_FE_GF_writeAllowed;
}

uint8_t TGL_FE_GF_demoFileOpen(uint8_t mode) {
  if (mode != TGL_FE_GF_FILE_READ && !TGL_FE_GF_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  return TGL_FE_GF_platform->demoFileOpen
             ? TGL_FE_GF_platform->demoFileOpen(TGL_FE_GF_demoFileName(), mode)
             : TGL_FE_GF_FILE_FAILED;
}

int16_t TGL_FE_GF_demoFileReadByte(void) {
  return TGL_FE_GF_platform->demoFileReadByte ? TGL_FE_GF_platform->demoFileReadByte() : -1;
}

uint8_t TGL_FE_GF_demoFileRestart(void) {
  return TGL_FE_GF_platform->demoFileRestart ? TGL_FE_GF_platform->demoFileRestart()
                                             : TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_GF_demoFileWrite(const char *bytes, uint8_t length) {
  return TGL_FE_GF_platform->demoFileWrite ? TGL_FE_GF_platform->demoFileWrite(bytes, length)
                                           : TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_GF_demoFileCut(uint32_t written) {
  return TGL_FE_GF_platform->demoFileCut ? TGL_FE_GF_platform->demoFileCut(written)
                                         : TGL_FE_GF_FILE_FAILED;
}

void TGL_FE_GF_demoFileClose(void) {
  if (TGL_FE_GF_platform->demoFileClose) TGL_FE_GF_platform->demoFileClose();
}

uint8_t TGL_FE_GF_demoFileSync(void) {
  return TGL_FE_GF_platform->demoFileSync ? TGL_FE_GF_platform->demoFileSync() : TGL_FE_GF_FILE_OK;
}

uint8_t TGL_FE_GF_fileRename(const char *from, const char *to) {
  if (!TGL_FE_GF_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  return TGL_FE_GF_platform->fileRename ? TGL_FE_GF_platform->fileRename(from, to)
                                        : TGL_FE_GF_FILE_FAILED;
}

int32_t TGL_FE_GF_stateFileRead(uint8_t *bytes, uint32_t size) {
  return TGL_FE_GF_platform->stateFileRead
             ? TGL_FE_GF_platform->stateFileRead(TGL_FE_GF_stateFileName(), bytes, size)
             : -1;
}

uint8_t TGL_FE_GF_stateFileWrite(const uint8_t *bytes, uint32_t size) {
  if (!TGL_FE_GF_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  return TGL_FE_GF_platform->stateFileWrite
             ? TGL_FE_GF_platform->stateFileWrite(TGL_FE_GF_stateFileName(), bytes, size)
             : TGL_FE_GF_FILE_FAILED;
}

uint32_t TGL_FE_GF_programIdentity(void) {
  return TGL_FE_GF_platform->programIdentity ? TGL_FE_GF_platform->programIdentity() : 0;
}

uint8_t TGL_FE_GF_saveFileRead(uint8_t *bytes, uint8_t size) {
  return TGL_FE_GF_platform->saveFileRead
             ? TGL_FE_GF_platform->saveFileRead(TGL_FE_GF_saveFileName(), bytes, size)
             : TGL_FE_GF_SAVE_READ;
}

uint8_t TGL_FE_GF_saveFileWrite(const uint8_t *bytes, uint8_t size) {
  if (!TGL_FE_GF_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  return TGL_FE_GF_platform->saveFileWrite
             ? TGL_FE_GF_platform->saveFileWrite(TGL_FE_GF_saveFileName(), bytes, size)
             : TGL_FE_GF_FILE_OK;
}

uint8_t TGL_FE_GF_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                             uint8_t replace) {
  return TGL_FE_GF_platform->fileCreate ? TGL_FE_GF_platform->fileCreate(name, bytes, size, replace)
                                        : TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_GF_nameTaken(const char *name) {
  return TGL_FE_GF_platform->nameTaken ? TGL_FE_GF_platform->nameTaken(name) : 0;
}

// The hooks of tgl.h ------------------------------------------------------------

void TGL_FE_drawPixel(uint8_t x, uint8_t y, uint8_t color) {
  TGL_FE_GF_screen[y * TGL_SCREEN_WIDTH + x] = color;
}

uint8_t TGL_FE_buttonPressed(uint8_t button) {
  return TGL_FE_GF_buttonPressed(button);
}

void TGL_FE_playSound(uint8_t sound) {
  TGL_FE_GF_playSound(sound);
}

void TGL_FE_save(uint8_t index, uint8_t data) {
  TGL_FE_GF_save(index, data);
}

uint8_t TGL_FE_load(uint8_t index) {
  return TGL_FE_GF_load(index);
}

const char *TGL_FE_extension(const char *string) {
  return TGL_FE_GF_extension(string);
}

// The life cycle --------------------------------------------------------------------

// The title follows the pause (the key, the end of a replay).
static void TGL_FE_GF_followPause(void) {
  uint8_t paused = TGL_FE_GF_paused ? 1 : 0;
  if (TGL_FE_GF_titleSet && paused == TGL_FE_GF_titlePaused) return;
  TGL_FE_GF_titlePaused = paused;
  TGL_FE_GF_titleSet = 1;
  if (TGL_FE_GF_platform->setTitle) TGL_FE_GF_platform->setTitle(TGL_FE_GF_title(paused));
}

// "WHAT NAME" as a status line.
static void TGL_FE_GF_nameLine(const char *what) {
  char line[16 + TGL_FE_GF_NAME_SIZE];
  TGL_FE_GF_appendText(TGL_FE_GF_appendText(line, what), TGL_FE_GF_name());
  TGL_FE_GF_printLine(line);
}

uint8_t TGL_FE_GF_startUp(int argc, char **argv, const TGL_FE_GF_Platform *platform) {
  TGL_FE_GF_setPlatform(platform);
  const TGL_FE_GF_Platform *p = TGL_FE_GF_platform;
  TGL_FE_GF_commandLine = argv != 0;
  if (argv) {
    static_assert(TGL_CLIENT_NAME_MAX == 24, "the line below names the longest name");
    if (!TGL_FE_GF_safeName(TGL_clientName()))
      TGL_FE_GF_printLine(
          "the game's name is not 1 to 24 lower-case letters, digits, - or _: it plays "
          "as " TGL_CLIENT_NAME_DEFAULT);
    TGL_FE_GF_parseArguments(argc, argv);
    if (TGL_FE_GF_parameters['h']) {
      TGL_FE_GF_printHelp();
      TGL_FE_GF_stop();
      return TGL_FE_GF_START_HELP;
    }
  }
  TGL_FE_GF_chooseResume();
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_resetScreen();
  TGL_FE_GF_takeVolume();
  if (argv) {
    TGL_FE_GF_nameLine("starting ");
    TGL_FE_GF_printLine("run with -h for help");
    TGL_FE_GF_reportArguments(argc, argv);
  }
  // -H (the desktop entry's start): play in the data directory.
  if (TGL_FE_GF_parameters['H'] && p->enterDataHome) p->enterDataHome(TGL_FE_GF_name());
  if (p->start) {
    if (TGL_FE_GF_parameters['d']) TGL_FE_GF_printLine("initializing frontend");
    // Without a window there is nothing to run: the platform has said why.
    if (!p->start(TGL_FE_GF_parameters)) {
      TGL_FE_GF_stop();
      return TGL_FE_GF_START_FAILED;
    }
  }
  TGL_FE_GF_followPause();
  if (p->icon) {
    static uint8_t icon[TGL_FE_GF_SCREEN_SIZE];
    uint8_t side = TGL_FE_GF_drawIcon(icon);
    if (side) p->icon(icon, side);
  }
  if (TGL_FE_GF_parameters['d']) TGL_FE_GF_printLine("initializing client program");
  TGL_FE_init();
  TGL_FE_GF_startDemoOrResume();
  // A replay that ended at once may have paused the game.
  TGL_FE_GF_followPause();
  TGL_FE_GF_firstStartHint();
  TGL_FE_GF_showOverlay();
  // A game resumed from its snapshot is on the screen before any frame.
  if (TGL_FE_GF_resumedPicture() && p->present) p->present(TGL_FE_GF_screen);
  return TGL_FE_GF_START_RUN;
}

uint8_t TGL_FE_GF_pass(uint32_t time) {
  if (!TGL_FE_GF_running) return 0;
  TGL_FE_GF_takeVolume();
  TGL_FE_GF_noticeClock(time);
  uint8_t shown = TGL_FE_GF_framePass(time);
  // What is said over the picture changed (a key, the end of a replay, a
  // notice's time up): the picture is shown again with it.
  uint8_t changed = TGL_FE_GF_showOverlay();
  if ((shown || changed) && TGL_FE_GF_platform->present)
    TGL_FE_GF_platform->present(TGL_FE_GF_screen);
  // The pause key and the end of a replay change the pause inside the pass.
  TGL_FE_GF_followPause();
  // Escape quits, or closes the controls screen while it shows.
  if (TGL_FE_GF_escapePressed()) {
    if (TGL_FE_GF_controlsShown()) {
      TGL_FE_GF_closeControls();
      if (TGL_FE_GF_showOverlay() && TGL_FE_GF_platform->present)
        TGL_FE_GF_platform->present(TGL_FE_GF_screen);
    } else {
      TGL_FE_GF_stop();
    }
  }
  // The game asked to end, or the user did: the recording ends with the run.
  if (!TGL_FE_GF_running) TGL_FE_GF_endGif();
  TGL_FE_GF_keepAfterPass(time);
  return shown;
}

uint8_t TGL_FE_GF_step(void) {
  TGL_FE_GF_takeVolume();
  uint8_t result = TGL_FE_GF_runFrame(1);
  TGL_FE_GF_clearButtonTaps();
  if (!result) TGL_FE_GF_stop();
  return result;
}

void TGL_FE_GF_shutDown(void) {
  TGL_FE_GF_stop();
  TGL_FE_GF_endGif();
  TGL_FE_GF_keepAtEnd();
  TGL_FE_GF_demoEnd();
  if (TGL_FE_GF_commandLine) TGL_FE_GF_nameLine("ending ");
  if (TGL_FE_GF_platform->end) TGL_FE_GF_platform->end();
}

void TGL_FE_GF_resetLifecycle(void) {
  TGL_FE_GF_setPlatform(0);
  TGL_FE_GF_commandLine = 0;
  TGL_FE_GF_titlePaused = 0;
  TGL_FE_GF_titleSet = 0;
  TGL_FE_GF_writeAsked = 0;
  TGL_FE_GF_writeAllowed = 0;
}
