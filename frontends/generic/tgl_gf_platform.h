// What a platform supplies to the generic front-end layer: the calls below,
// each implemented once per platform (frontends/sdl2/ for the desktop,
// posix.cpp for files on a POSIX system, and so on). The layer itself
// needs no C library beyond memset, memcpy and strlen, so it also builds
// for targets without one.
//
// A front-end built on the layer supplies:
//   - these platform calls (keys, clock, output, files, the rewind's poll);
//   - TGL_FE_playSound, its own sound start (TGL_FE_GF_fillSamples does the
//     rest);
//   - its main loop: drain its events, call TGL_FE_GF_framePass with its
//     clock, present TGL_FE_GF_screen when that returns 1, sleep
//     TGL_FE_GF_sleepTime, end when TGL_FE_GF_running drops.
// The layer supplies the other hooks of tgl.h (pixels, buttons, save
// memory, extension), the options, the demo, the screenshot and the frame
// scheduling.
#ifndef TGL_GF_PLATFORM_H
#define TGL_GF_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Input ----------------------------------------------------------------------

// Non-zero while the key character is held: "a".."z" letter keys (by
// position), "U" "D" "L" "R" the arrows or a D-pad, "E" Escape, "X" a
// controller's left face button, "Y" its top or right one, "Z" its bottom
// one or START; any other character is never held.
uint8_t TGL_FE_GF_keyPressed(uint8_t keyChar);

// Clock and output -------------------------------------------------------------

// A microsecond clock for the frame-time measurement (-d): any start, and it
// may wrap; only differences over a few frames are used.
uint32_t TGL_FE_GF_microseconds(void);
// Prints one status line; the platform adds the line end.
void TGL_FE_GF_printLine(const char *line);
// Called every TGL_FE_GF_REWIND_POLL_FRAMES frames of a rewind, which
// otherwise handles no events: the platform may show that it is loading
// (TGL_FE_GF_rewindProgress says how far it is) and answers one of these.
#define TGL_FE_GF_REWIND_QUIT 0   // the user asked to quit: the run ends here
#define TGL_FE_GF_REWIND_GO_ON 1  // the rewind goes on in this pass
// The pass ends here and the next due pass goes on with the rewind, so a
// platform whose main thread must not be held (a web page) rewinds in
// slices between its own work.
#define TGL_FE_GF_REWIND_YIELD 2
uint8_t TGL_FE_GF_rewindPoll(void);

// The demo file "ramplet.rec" -------------------------------------------------

#define TGL_FE_GF_FILE_READ 0
#define TGL_FE_GF_FILE_WRITE 1   // created or emptied
#define TGL_FE_GF_FILE_APPEND 2  // created or continued at its end

// Results of the opening and writing calls.
#define TGL_FE_GF_FILE_OK 1
#define TGL_FE_GF_FILE_FAILED 0
// Writing is refused because another copy of the program holds the files of
// this place; the platform has said so once.
#define TGL_FE_GF_FILE_LOCKED 2
// The name is not a regular file (a link, a pipe, a directory, a device):
// it is left alone, the demo is off; the platform has said so once.
#define TGL_FE_GF_FILE_KEPT 4

// Opens the demo file in one of the modes above; one demo file at a time.
// Returns TGL_FE_GF_FILE_OK, TGL_FE_GF_FILE_FAILED, TGL_FE_GF_FILE_LOCKED
// (writing) or TGL_FE_GF_FILE_KEPT.
uint8_t TGL_FE_GF_demoFileOpen(uint8_t mode);
// The next byte of the demo file opened for reading, or -1 at its end or on
// a read error.
int16_t TGL_FE_GF_demoFileReadByte(void);
// Goes back to the first byte of the demo file opened for reading:
// TGL_FE_GF_FILE_OK, or TGL_FE_GF_FILE_FAILED for a file that cannot be read
// twice (a pipe, a device), whose position is then left as it was.
uint8_t TGL_FE_GF_demoFileRestart(void);
// Appends length bytes and makes them durable against a killed process.
// Returns TGL_FE_GF_FILE_OK, or TGL_FE_GF_FILE_FAILED after putting the file
// back to its length before the call (so it stays whole lines); the file
// stays open either way.
uint8_t TGL_FE_GF_demoFileWrite(const char *bytes, uint8_t length);
// Cuts the demo file opened for writing back to where it stood after the
// first written bytes that this opening wrote (0: as it was opened).
// Returns TGL_FE_GF_FILE_OK or TGL_FE_GF_FILE_FAILED.
uint8_t TGL_FE_GF_demoFileCut(uint32_t written);
// Closes the demo file if one is open.
void TGL_FE_GF_demoFileClose(void);

// The save file "ramplet.sav" -------------------------------------------------

#define TGL_FE_GF_SAVE_MISSING 0  // no save file: the memory starts at 0
#define TGL_FE_GF_SAVE_READ 1     // read; bytes beyond its length stay 0
#define TGL_FE_GF_SAVE_KEEP 2     // exists but must not be replaced
// Reads up to size bytes of the save file into bytes and reports which of
// the three cases above it was. A file that exists but cannot be read, or
// that this program may not replace, or that another copy holds, is
// TGL_FE_GF_SAVE_KEEP (with whatever could be read); the platform prints one
// line saying why.
uint8_t TGL_FE_GF_saveFileRead(uint8_t *bytes, uint8_t size);
// Replaces the save file with size bytes, atomically: after a crash it holds
// either the old or the new bytes (where the platform has no way to do that
// but to write in place, its header says when it does). TGL_FE_GF_FILE_OK
// on success.
uint8_t TGL_FE_GF_saveFileWrite(const uint8_t *bytes, uint8_t size);

// Screenshots and other new files --------------------------------------------

#define TGL_FE_GF_CREATE_EXISTS 3  // the name is taken and must not be replaced
// Creates the file name with size bytes. Unless replace is set, an existing
// name is left alone (TGL_FE_GF_CREATE_EXISTS). A link planted under the
// name is never followed. On a failed write nothing is left under the name.
// Returns TGL_FE_GF_FILE_OK, TGL_FE_GF_FILE_FAILED or TGL_FE_GF_CREATE_EXISTS.
uint8_t TGL_FE_GF_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                             uint8_t replace);

#ifdef __cplusplus
}
#endif

#endif
