// The demo: recording the buttons to the demo file (NAME.rec,
// "ramplet.rec" for ramplet) and playing them back.
//
// The file is text, one 12-byte record per change of the held buttons,
// "FFFFFFFF BB\n": the frame number and the button byte in lower-case hex.
// A record means: from this frame on, exactly these buttons are held. The
// button byte has bit 0 up, 1 right, 2 down, 3 left, 4 A, 5 B, 6 C.
//
// This module owns the file and the demo's mode. A front-end calls
// TGL_FE_GF_demoStart once after TGL_FE_init, TGL_FE_GF_demoBeforeFrame and
// TGL_FE_GF_demoAfterFrame around every TGL_FE_loop, and TGL_FE_GF_demoEnd
// at the end of the run; the button hook asks TGL_FE_GF_demoButton.
#ifndef TGL_GF_DEMO_H
#define TGL_GF_DEMO_H

#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

// The record format ----------------------------------------------------------

// The frame of no further record. A record that names this frame is not a
// record: it could never be told from the end.
#define TGL_FE_GF_DEMO_END 0xFFFFFFFFu
// Bytes of one record, the line feed included.
#define TGL_FE_GF_DEMO_RECORD_SIZE 12
// Characters kept of one line when reading; the rest of a longer line is
// consumed with it.
#define TGL_FE_GF_DEMO_LINE_MAX 63

// Demo bit of each button id (directions go clockwise in the byte).
extern const uint8_t TGL_FE_GF_demoBits[TGL_BUTTON_COUNT];

// Writes the two lower-case hex digits of b and a NUL to s; returns s.
char *TGL_FE_GF_byteToHex(uint8_t b, char *s);
// 16 * value(hex[0]) + value(hex[1]) kept to 8 bits, for hex digits
// "0".."9", "a".."f" and "A".."F".
uint8_t TGL_FE_GF_byteFromHex(const char *hex);
// Writes the record "FFFFFFFF BB\n" (TGL_FE_GF_DEMO_RECORD_SIZE bytes, no
// NUL) for frame and the button byte.
void TGL_FE_GF_formatDemoRecord(uint32_t frame, uint8_t buttons, char *record);
// Reads a line (its first length characters) as a record: 8 hex digits, a
// space, 2 hex digits, anything after them ignored (so CRLF files read).
// Returns 1 and the values, or 0 for a line that is not a record, and for a
// record of frame TGL_FE_GF_DEMO_END.
uint8_t TGL_FE_GF_parseDemoRecord(const char *line, uint16_t length, uint32_t *frame,
                                  uint8_t *buttons);
// The button byte of a set of button ids (bit i is button id i) and back.
uint8_t TGL_FE_GF_demoByteFromButtons(uint8_t buttons);
uint8_t TGL_FE_GF_buttonsFromDemoByte(uint8_t demoByte);

// The demo's mode ------------------------------------------------------------

#define TGL_FE_GF_DEMO_OFF 0     // no file: live keys only
#define TGL_FE_GF_DEMO_REPLAY 1  // reading records at the frame rate
#define TGL_FE_GF_DEMO_REWIND 2  // reading records, all frames in one pass
#define TGL_FE_GF_DEMO_RECORD 3  // writing a record per change
#define TGL_FE_GF_DEMO_HELD 4    // a replay without recording has ended: its last buttons stay
// This module's state, written only by its functions.
extern uint8_t TGL_FE_GF_demoMode;

// Frame of the record read but not yet applied, or TGL_FE_GF_DEMO_END.
extern uint32_t TGL_FE_GF_demoNextFrame;
// Button byte of that record.
extern uint8_t TGL_FE_GF_demoNextButtons;
// Replay: the button byte in force. Recording: the byte of the last record.
extern uint8_t TGL_FE_GF_buttonStates;
// Lines of the replay skipped because they could not be read as a record.
extern uint32_t TGL_FE_GF_demoSkippedLines;
// The frames a rewind runs, found by reading its file once when it starts:
// frame 0 up to the frame in which its last readable record applies. 0 when
// unknown: no rewind, or a file that cannot be read twice (a pipe).
extern uint64_t TGL_FE_GF_demoRewindFrames;

// Opens the demo file the options ask for: for a replay (p) it is read and
// its first record loaded (a rewind, P, first reads it whole to count its
// frames); for recording (r, and no replay) it is created
// or emptied. Prints one line and turns the option off when the file cannot
// be opened.
void TGL_FE_GF_demoStart(void);
// Before a frame: a replay applies the record due by this frame.
void TGL_FE_GF_demoBeforeFrame(void);
// Whether the demo holds button (0..6) in this frame. *liveKeys is set to 0
// while a replay feeds a recording: then only the file's buttons drive the
// game, so the recording continues from exactly what the file gave.
uint8_t TGL_FE_GF_demoButton(uint8_t button, uint8_t *liveKeys);
// After a frame that used the buttons frameButtons (bit i is button id i):
// recording writes a record when they differ from the last one.
void TGL_FE_GF_demoAfterFrame(uint8_t frameButtons);
// 1 while a rewind still has records to apply.
uint8_t TGL_FE_GF_demoRewinding(void);
// How far the rewind is, 0..1000: the frames run so far against
// TGL_FE_GF_demoRewindFrames (1000 once all have run); 0 while that is
// unknown. The desktop's loading bar, the page's and ramplet-replay's
// progress all show this share.
uint16_t TGL_FE_GF_rewindProgress(void);
// Applies the record read last and reads the next one; at the end of the
// file ends the replay: message, file closed, recording by appending with
// r, the pause with S.
void TGL_FE_GF_readNextDemoRecord(void);
// The end of the run: a recording gets its end record (see demo.cpp) and
// the file is closed.
void TGL_FE_GF_demoEnd(void);
// The end record that TGL_FE_GF_demoEnd would write now, for a copy of a
// recording that goes on (the browser's download): writes it to record
// (TGL_FE_GF_DEMO_RECORD_SIZE bytes, no NUL) and returns 1, or returns 0
// when none is due. The file itself is left as it is.
uint8_t TGL_FE_GF_demoEndRecord(char *record);
// Back to program start: no mode, no file, every demo value at its start.
void TGL_FE_GF_resetDemo(void);

// Keeping the demo ------------------------------------------------------------

// Demos that -r keeps instead of emptying them: NAME.1.rec (the last) to
// NAME.3.rec (see TGL_FE_GF_keptDemoName). -r over a demo file that holds
// anything first moves it to NAME.1.rec (and those before it a number up,
// the oldest given up) and says so; if it cannot, it records nothing.
#define TGL_FE_GF_DEMOS_KEPT 3

// Keeping the game (tgl_gf_resume.h) ----------------------------------------

// Where a recording stands, for a snapshot: after frame - 1 has run, the
// demo file's first length bytes (their FNV-1a hash) hold every record
// written, and none is waiting: their buttons, the last one's, are in
// force. A replay of those bytes from frame 0 brings the game to the same
// point, and each record after them goes on from it as in that replay.
typedef struct TGL_FE_GF_DemoMark {
  uint64_t hash;
  uint32_t frame;
  uint32_t length;
  // The frame of the last record (with hasLast), and the unreadable lines
  // before length.
  uint32_t lastFrame;
  uint32_t skipped;
  uint8_t buttons;
  uint8_t hasLast;
  uint8_t unused[6];
} TGL_FE_GF_DemoMark;
// The mark a snapshot holds: this module writes it (TGL_FE_GF_takeDemoMark)
// and loading a snapshot copies one in.
extern TGL_FE_GF_DemoMark TGL_FE_GF_demoMark;
// 1 when a mark's fields are such as this module writes.
uint8_t TGL_FE_GF_demoMarkValid(const TGL_FE_GF_DemoMark *mark);
// While recording, makes the file say where the game stands: a record of
// the last frame run with the buttons in force, unless the last record
// names that frame already. It changes nothing in a replay, which then
// runs up to that frame. 1 while the recording goes on (a write that fails
// stops it, with its line).
uint8_t TGL_FE_GF_demoHold(void);
// Sets TGL_FE_GF_demoMark to where the recording stands: 1, or 0 when
// nothing is recorded.
uint8_t TGL_FE_GF_takeDemoMark(void);
// Opens the demo file for a resume (-H; the options of -l set): 1 when it
// is open for reading; else the run goes on without it: a missing file is
// recorded from frame 0, one that cannot be read (its line printed) or is
// not a regular file is left as it is and nothing is recorded.
uint8_t TGL_FE_GF_demoOpenForResume(void);
// With the file open for reading from its start: reads mark's length bytes
// and the next record; 1 when their hash is the mark's and that record
// applies in the mark's frame or later, as in a replay from frame 0.
uint8_t TGL_FE_GF_demoCheckMark(const TGL_FE_GF_DemoMark *mark);
// After TGL_FE_GF_demoCheckMark accepted TGL_FE_GF_demoMark and the
// snapshot's state is in: the replay goes on from the mark, a rewind of the
// records after it (or its end at once).
void TGL_FE_GF_demoContinueAtMark(void);
// The replay of the whole file open for reading, from its first byte (a
// rewind with P): 1, or 0 when it cannot be read again (then nothing is
// replayed or recorded, with the line).
uint8_t TGL_FE_GF_demoReplayAll(void);

#ifdef __cplusplus
}
#endif

#endif
