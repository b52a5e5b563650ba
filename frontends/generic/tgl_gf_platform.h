// What a platform supplies to the generic front-end layer: one table of
// calls, TGL_FE_GF_Platform, handed to the layer's start-up
// (TGL_FE_GF_startUp, tgl_gf_lifecycle.h). The compiler checks every member
// against its type; a null member means "this platform has none" and the
// layer does what its comment says instead. The layer defines every hook of
// tgl.h itself, in the object of its life cycle, so a platform defines none
// and may call any function of the layer.
//
// frontends/template/ is a platform with every member stubbed and
// commented, the starting point of a new one; frontends/sdl2/ (a desktop
// window), frontends/web/ (a page), frontends/replay/ (no window at all) and
// frontends/libretro/ (a core its host drives frame by frame) are the ones
// in use. frontends/posix/ has the file and output members for a POSIX
// system.
//
// The layer itself needs no C library beyond memset, memcpy and strlen, so
// it also builds for targets without one.
#ifndef TGL_GF_PLATFORM_H
#define TGL_GF_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Answers of the rewind poll.
#define TGL_FE_GF_REWIND_QUIT 0   // the user asked to quit: the run ends here
#define TGL_FE_GF_REWIND_GO_ON 1  // the rewind goes on in this pass
// The pass ends here and the next due pass goes on with the rewind, so a
// platform whose main thread must not be held (a web page) rewinds in
// slices between its own work.
#define TGL_FE_GF_REWIND_YIELD 2

// Modes of the demo file.
#define TGL_FE_GF_FILE_READ 0
#define TGL_FE_GF_FILE_WRITE 1   // created or emptied
#define TGL_FE_GF_FILE_APPEND 2  // created or continued at its end

// Results of the file calls.
#define TGL_FE_GF_FILE_OK 1
#define TGL_FE_GF_FILE_FAILED 0
// Writing is refused because another copy of the program holds the files of
// this place (see mayWrite).
#define TGL_FE_GF_FILE_LOCKED 2
// The name is taken and must not be replaced (new files).
#define TGL_FE_GF_CREATE_EXISTS 3
// The name is not a regular file (a link, a pipe, a directory, a device):
// it is left alone, the demo is off; the platform has said so once.
#define TGL_FE_GF_FILE_KEPT 4
// Reading: there is no file of that name.
#define TGL_FE_GF_FILE_MISSING 5

// Results of reading the save file.
#define TGL_FE_GF_SAVE_MISSING 0  // no save file: the memory starts at 0
#define TGL_FE_GF_SAVE_READ 1     // read; bytes beyond its length stay 0
#define TGL_FE_GF_SAVE_KEEP 2     // exists but must not be replaced

// What the layer tells the player over the picture (tgl_gf_notice.h).
struct TGL_FE_GF_Overlay;

typedef struct TGL_FE_GF_Platform {
  // Start-up and shut-down ----------------------------------------------------

  // The platform's own start-up (window, renderer, devices), after the
  // start-up lines and -H, with the option table: 1 when the run can go on;
  // 0 when it cannot (it has printed one line saying why): the start-up ends
  // there and the program with status 1. Null: nothing to start.
  uint8_t (*start)(const uint8_t *parameters);
  // Takes the client's icon (TGL_clientIcon): side x side colour bytes,
  // row-major, valid during the call. Called once, right after start.
  // Null: the platform shows no icon, and the client's is never drawn.
  void (*icon)(const uint8_t *pixels, uint8_t side);
  // The platform's shut-down, the last step of the run. Null: nothing to
  // release.
  void (*end)(void);
  // -H: makes the data directory of the program called name the working
  // directory and returns 1, or prints one line saying why not and returns 0
  // (the run goes on where it is). Null: -H changes nothing.
  uint8_t (*enterDataHome)(const char *name);

  // Picture ---------------------------------------------------------------------

  // Shows the 64 x 64 screen (RGB332 bytes); TGL_FE_GF_pass calls it once
  // in every pass whose frames ran. Null: nothing is shown by the layer
  // (the platform shows TGL_FE_GF_screen itself when the pass returns 1).
  void (*present)(const uint8_t *screen);
  // Sets the window's title: the game's name, with " (paused)" while
  // paused (TGL_FE_GF_title). Called after start and whenever the pause
  // changes. Null: no title.
  void (*setTitle)(const char *title);
  // Shows what the layer tells the player over the picture
  // (tgl_gf_notice.h): a notice, the paused mark, the controls screen, the
  // GIF recording's mark; TGL_FE_GF_drawOverlay draws it on a surface of
  // pixels. Called at the end of start-up and whenever it changes; the
  // overlay stays valid and the same until the next call, and the layer
  // calls present right after each change in a pass. The platform draws it
  // over every picture it shows from then on, on its own surface, never
  // into TGL_FE_GF_screen (screenshots, GIFs and replays stay the game's).
  // Null: nothing is shown over the picture.
  void (*overlay)(const struct TGL_FE_GF_Overlay *overlay);

  // Input, clock and output ---------------------------------------------------

  // Non-zero while the key character is held: "a".."z" letter keys (by
  // position), "U" "D" "L" "R" the arrows or a D-pad, "E" Escape, "F" F1
  // (the controls screen's key), "X" a
  // controller's left face button, "Y" its top or right one, "Z" its bottom
  // one or START; any other character is never held. For a tap shorter than
  // a frame the platform also calls TGL_FE_GF_keyWentDown from its key-down
  // event. Null: no key is ever held.
  uint8_t (*keyPressed)(uint8_t keyChar);
  // A microsecond clock for the frame-time measurement (-d): any start, and
  // it may wrap; only differences over a few frames are used. Null: 0 (the
  // frame times read 0).
  uint32_t (*microseconds)(void);
  // Prints one status line; the platform adds the line end. Null: the
  // lines go nowhere.
  void (*printLine)(const char *line);
  // Called every TGL_FE_GF_REWIND_POLL_FRAMES frames of a rewind, which
  // otherwise handles no events: the platform may show that it is loading
  // (TGL_FE_GF_rewindProgress says how far it is) and answers one of
  // TGL_FE_GF_REWIND_QUIT, _GO_ON or _YIELD. Null: _GO_ON.
  uint8_t (*rewindPoll)(void);

  // Sound -----------------------------------------------------------------------

  // A platform whose audio thread calls TGL_FE_GF_fillSound takes that
  // thread's lock here, around every sound start, so a start reaches the
  // thread as one change. Null (both): one thread, no lock.
  void (*lockAudio)(void);
  void (*unlockAudio)(void);

  // The demo file (the layer names it: NAME.rec) ----------------------------------

  // Opens the demo file in one of the modes above; one demo file at a time.
  // Returns TGL_FE_GF_FILE_OK, _FAILED, _LOCKED (writing), _KEPT or, for
  // reading a name that does not exist, _MISSING. Null:
  // TGL_FE_GF_FILE_FAILED (no demo file: "couldn't open demo file ...").
  uint8_t (*demoFileOpen)(const char *name, uint8_t mode);
  // The next byte of the demo file opened for reading, or -1 at its end or
  // on a read error. Null: -1.
  int16_t (*demoFileReadByte)(void);
  // Goes back to the first byte of the demo file opened for reading:
  // TGL_FE_GF_FILE_OK, or _FAILED for a file that cannot be read twice (a
  // pipe, a device), whose position is then left as it was. Null: _FAILED.
  uint8_t (*demoFileRestart)(void);
  // Appends length bytes and makes them durable against a killed process.
  // Returns TGL_FE_GF_FILE_OK, or _FAILED after putting the file back to its
  // length before the call (so it stays whole lines); the file stays open
  // either way. Null: _FAILED.
  uint8_t (*demoFileWrite)(const char *bytes, uint8_t length);
  // Cuts the demo file opened for writing back to where it stood after the
  // first written bytes that this opening wrote (0: as it was opened).
  // Returns TGL_FE_GF_FILE_OK or _FAILED. Null: _FAILED.
  uint8_t (*demoFileCut)(uint32_t written);
  // Closes the demo file if one is open. Null: nothing to close.
  void (*demoFileClose)(void);
  // Makes what demoFileWrite has written to the demo file open for writing
  // durable against a power cut as well (the layer calls it before each
  // snapshot, so a snapshot never names demo bytes that a power cut can
  // take back): TGL_FE_GF_FILE_OK or _FAILED. Null: _OK (the writes are as
  // durable as the platform makes them).
  uint8_t (*demoFileSync)(void);
  // Renames the file from to to, replacing what to names, never following
  // a link under either name, durably (the demos -r keeps, NAME.1.rec ..).
  // TGL_FE_GF_FILE_OK, _MISSING when from does not exist (nothing is
  // renamed), or _FAILED. Null: _FAILED (no demo is kept: -r over one
  // records nothing).
  uint8_t (*fileRename)(const char *from, const char *to);

  // The save file (NAME.sav) and the lock of the place -----------------------------

  // 1 when this copy may write the save and demo files; 0 when another copy
  // of the program holds them (the layer then says so in one line and
  // writes neither). Asked once, before the first call that may write them.
  // Null: 1.
  uint8_t (*mayWrite)(void);
  // Reads up to size bytes of the save file into bytes and reports
  // TGL_FE_GF_SAVE_MISSING, _READ or _KEEP. A file that exists but cannot be
  // read, or that this program may not replace, or that another copy holds,
  // is _KEEP (with whatever could be read); the platform prints one line
  // saying why. Null: the save memory is the platform's own: nothing is
  // read and the memory stays as it stands (0 at program start).
  uint8_t (*saveFileRead)(const char *name, uint8_t *bytes, uint8_t size);
  // Replaces the save file with size bytes, atomically: after a crash it
  // holds either the old or the new bytes (where the platform has no way to
  // do that but to write in place, its header says when it does).
  // TGL_FE_GF_FILE_OK on success. Null: TGL_FE_GF_FILE_OK, nothing written
  // (the memory is all there is).
  uint8_t (*saveFileWrite)(const char *name, const uint8_t *bytes, uint8_t size);

  // Keeping the game: the snapshot (NAME.state, see tgl_gf_resume.h) ------------

  // Reads the snapshot file: up to size bytes into bytes; returns how many
  // were read, or -1 when there is none to use (missing, unreadable, or not
  // a regular file: never read through a link). Null: -1 (the demo is
  // replayed instead).
  int32_t (*stateFileRead)(const char *name, uint8_t *bytes, uint32_t size);
  // Replaces the snapshot file with size bytes, atomically and durably,
  // never following a link under its name: TGL_FE_GF_FILE_OK or _FAILED.
  // Null: _FAILED (no snapshot is kept; the next start replays the demo).
  uint8_t (*stateFileWrite)(const char *name, const uint8_t *bytes, uint32_t size);
  // A number that tells this build of the program from others (on a POSIX
  // system a hash of the executable's bytes): a snapshot another build
  // made is never used. Null: 0 (builds are told apart by the state's
  // layout alone).
  uint32_t (*programIdentity)(void);

  // New files: screenshots ------------------------------------------------------

  // Creates the file name with size bytes. Unless replace is set, an
  // existing name is left alone (TGL_FE_GF_CREATE_EXISTS). A link planted
  // under the name is never followed. On a failed write nothing is left
  // under the name. Returns TGL_FE_GF_FILE_OK, _FAILED or _CREATE_EXISTS.
  // Null: TGL_FE_GF_FILE_FAILED ("couldn't write screenshot NAME").
  uint8_t (*fileCreate)(const char *name, const uint8_t *bytes, uint32_t size, uint8_t replace);
  // 1 when name is someone's: a file, or a file being made under it (a GIF
  // recording of another copy). Null: 0, never.
  uint8_t (*nameTaken)(const char *name);

  // GIF recording (the G key; the layer keeps its policy and its lines) -----------

  // Begins a recording that will be named name: 1, or 0 when it cannot be
  // made ("couldn't write NAME: no GIF recorded"). Null: 1.
  uint8_t (*gifStart)(const char *name);
  // Adds the screen (64 x 64 colour indices) as frame index (0 for the
  // first) of the recording: 128 x 128, the 256 colours of TGL_colorToRGB,
  // looping, 4/100 s a frame. 0 when it could not be added (the layer then
  // drops the recording). Null: the platform records no GIF and the G key
  // does nothing.
  uint8_t (*gifFrame)(const uint8_t *screen, uint32_t index);
  // Completes the recording and gives it name, never replacing anything:
  // TGL_FE_GF_FILE_OK; _CREATE_EXISTS when name is taken (the finished
  // recording waits for another name); _FAILED. Null: _FAILED.
  uint8_t (*gifFinish)(const char *name);
  // After a gifFinish that did not succeed: the recording ends, its
  // finished file is left where it lies, and this returns where that is, or
  // null when nothing is left. Null: null.
  const char *(*gifKeep)(void);
  // Drops the recording: nothing is saved. Null: nothing to drop.
  void (*gifDrop)(void);
} TGL_FE_GF_Platform;

// The platform in use: the one TGL_FE_GF_startUp was given (tests and
// tools that drive the layer's modules without a start-up hand theirs to
// TGL_FE_GF_setPlatform). Null, every member's default, at program start.
extern const TGL_FE_GF_Platform *TGL_FE_GF_platform;
void TGL_FE_GF_setPlatform(const TGL_FE_GF_Platform *platform);

// The layer's calls of the platform, each with its member's default ------------
// (defined with the life cycle, lifecycle.cpp)

// Non-zero while the key character is held (the platform's keyPressed; the
// project's name for this question, asked of whichever platform runs).
uint8_t TGL_FE_GF_keyPressed(uint8_t keyChar);
uint32_t TGL_FE_GF_microseconds(void);
void TGL_FE_GF_printLine(const char *line);
uint8_t TGL_FE_GF_rewindPoll(void);
// The demo file NAME.rec.
uint8_t TGL_FE_GF_demoFileOpen(uint8_t mode);
int16_t TGL_FE_GF_demoFileReadByte(void);
uint8_t TGL_FE_GF_demoFileRestart(void);
uint8_t TGL_FE_GF_demoFileWrite(const char *bytes, uint8_t length);
uint8_t TGL_FE_GF_demoFileCut(uint32_t written);
void TGL_FE_GF_demoFileClose(void);
uint8_t TGL_FE_GF_demoFileSync(void);
uint8_t TGL_FE_GF_fileRename(const char *from, const char *to);
// The platform's mayWrite, asked once a run: the first answer 0 prints
// "another NAME runs in this directory: not writing NAME.sav or NAME.rec".
uint8_t TGL_FE_GF_mayWrite(void);
// The save file NAME.sav.
uint8_t TGL_FE_GF_saveFileRead(uint8_t *bytes, uint8_t size);
uint8_t TGL_FE_GF_saveFileWrite(const uint8_t *bytes, uint8_t size);
// The snapshot file NAME.state.
int32_t TGL_FE_GF_stateFileRead(uint8_t *bytes, uint32_t size);
uint8_t TGL_FE_GF_stateFileWrite(const uint8_t *bytes, uint32_t size);
uint32_t TGL_FE_GF_programIdentity(void);
uint8_t TGL_FE_GF_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                             uint8_t replace);
uint8_t TGL_FE_GF_nameTaken(const char *name);

#ifdef __cplusplus
}
#endif

#endif
