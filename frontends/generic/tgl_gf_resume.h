// Keeping the game: a run started as the desktop entry starts it (-H, no
// demo option) comes back where the last one left off, and a run with -H
// that records keeps its game so that the next one can.
//
// The demo stays the saved game: the resumed game is, by construction, the
// game a replay of NAME.rec from frame 0 (-P) reaches. The snapshot NAME.state
// only makes coming back instant: it holds the console's state (the
// layer's save-state format, tgl_gf_state.h: the library's list, the
// client's, and the layer's own below) at a point of the recording, with the
// demo's mark (tgl_gf_demo.h: the frame, the file's length and a hash of its
// bytes up to that point), this build's identity and, last, a hash of all
// its other bytes (FNV-1a, 64 bits). A resume loads it when that hash holds,
// every list's owner accepts its bytes, the build is this one, its frame is
// the mark's, the demo file begins with the marked bytes and its next record
// is one that a replay would apply at the mark's frame or later; it then
// replays the records after the mark. Any other snapshot, or none, and the
// whole demo is replayed instead: nothing is lost either way.
//
// While a -H run records, it keeps its game at least every
// TGL_FE_GF_KEEP_EVERY_MS of play (passes in which frames ran, paused time
// not counted): the demo gets a record of the last frame run if its last
// record names an earlier one, so that it says where the game stands (a
// replay runs up to there); the demo file is synced; then the snapshot is
// replaced. So a killed run, or a power cut, loses at most that last stretch
// of play. The end of the run keeps it once more, before the demo's end
// record.
#ifndef TGL_GF_RESUME_H
#define TGL_GF_RESUME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Play between two keepings, at most (ms on the platform's clock).
#define TGL_FE_GF_KEEP_EVERY_MS 1000
// Bytes of the largest snapshot: the library's, the client's and the
// layer's lists, the header included.
#define TGL_FE_GF_SNAPSHOT_CAPACITY 16384
// Raised by hand whenever a block of the layer's list changes its meaning
// at the same size.
#define TGL_FE_GF_SNAPSHOT_LAYOUT 2

// Before the options are applied: -H without -r, -p, -P or -l is a resume,
// which loads the demo as -l does (so its options are set) and keeps the
// game.
void TGL_FE_GF_chooseResume(void);
// The demo's start (instead of TGL_FE_GF_demoStart), after the client's:
// a resume comes back to the game of the demo file (from the snapshot, or
// by replaying it); any other run starts its demo as its options say. A -H
// run that records keeps its game from then on.
void TGL_FE_GF_startDemoOrResume(void);
// 1 when the screen shows the resumed game already (a snapshot with no
// record after its mark): the platform may present it at once.
uint8_t TGL_FE_GF_resumedPicture(void);
// After a pass at time (ms): keeps the game when TGL_FE_GF_KEEP_EVERY_MS of
// play have gone by since it was last kept (or at once after the replay
// that a resume started has ended).
void TGL_FE_GF_keepAfterPass(uint32_t time);
// After a frame (not one of a rewind): keeps the game when the frames run
// since it was last kept make TGL_FE_GF_KEEP_EVERY_MS of play, also within a
// pass that catches up.
void TGL_FE_GF_keepAfterFrame(void);
// Keeps the game now, if this run keeps it and records: the demo's record
// of where it stands, the sync, the snapshot. 1 when the snapshot was
// written; a failure says "couldn't write NAME.state: the next start
// replays NAME.rec" once. (The page calls it when it is hidden.)
uint8_t TGL_FE_GF_keepGame(void);
// The end of the run, before the demo's end record: keeps the game.
void TGL_FE_GF_keepAtEnd(void);
// Back to program start: no resume, nothing kept.
void TGL_FE_GF_resetResume(void);

#ifdef __cplusplus
}
#endif

#endif
