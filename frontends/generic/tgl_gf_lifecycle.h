// The life cycle of a run, which every front-end on the layer goes through
// with its platform table (tgl_gf_platform.h):
//
//   TGL_FE_GF_startUp   options, start-up lines, -H, the platform's own
//                       start-up, the client's icon, the client's start,
//                       the demo's start;
//   TGL_FE_GF_pass      one pass of a main loop on the platform's clock:
//                       the front-end keys (G T I U M N P), the frames due,
//                       the picture, the title, Escape;
//     or TGL_FE_GF_step one frame, for a platform whose host schedules the
//                       frames itself (a libretro front-end, a tool);
//   TGL_FE_GF_shutDown  the GIF's end, the demo's end record, the end line,
//                       the platform's shut-down.
//
// A desktop main is startUp, passes while TGL_FE_GF_running, shutDown.
#ifndef TGL_GF_LIFECYCLE_H
#define TGL_GF_LIFECYCLE_H

#include <stdint.h>

#include "tgl_gf_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

// What TGL_FE_GF_startUp did.
#define TGL_FE_GF_START_HELP 0    // -h: the help text was printed and nothing started
#define TGL_FE_GF_START_RUN 1     // running: passes (or steps), then TGL_FE_GF_shutDown
#define TGL_FE_GF_START_FAILED 2  // the platform could not start (it said why): exit 1

// Starts a run on platform:
//   1. The options: with a command line (argv not null), read from it;
//      -h or --help prints the help text and ends the start-up
//      (TGL_FE_GF_START_HELP, TGL_FE_GF_running 0). Without one (a tool, a
//      libretro core), the options are those set with TGL_FE_GF_setOption
//      before. Either way they are repaired and the implied ones applied.
//   2. With a command line: a line if the game's name is not a safe one,
//      "starting NAME", "run with -h for help" and a line per bad argument.
//   3. -H: the platform's enterDataHome with the game's name.
//   4. The platform's start (with -d, "initializing frontend" before it),
//      its title and the client's icon.
//   5. With -d, "initializing client program"; the client's start
//      (TGL_FE_init); the demo file the options ask for, or with -H alone
//      the resume of the game the demo holds (tgl_gf_resume.h), whose
//      picture, when it stands at once, is presented there.
uint8_t TGL_FE_GF_startUp(int argc, char **argv, const TGL_FE_GF_Platform *platform);
// One pass of a main loop, between the platform's events and its sleep,
// at time (ms on the platform's clock): when a frame is due, the
// front-end keys and the frames due (TGL_FE_GF_framePass); the platform's
// present when they ran; the title when the pause changed; Escape ends the
// run; a GIF recording ends with a run that ends in the pass; a -H run
// that records keeps its game when a second of play has gone by. Returns 1
// when the frames ran (the picture is new). A platform with a quit event
// calls TGL_FE_GF_stop before its next pass instead.
uint8_t TGL_FE_GF_pass(uint32_t time);
// One frame for a platform whose host calls it once per frame: the demo
// step and the frame, its picture drawn (no front-end keys, no clock).
// Returns what the game returned; after a 0 TGL_FE_GF_running is 0.
uint8_t TGL_FE_GF_step(void);
// Ends the run: a GIF recording ends (and is saved), a -H run keeps its
// game, a recording gets its demo end record and the file is closed, "ending NAME" (with a command
// line), the platform's end. TGL_FE_GF_running is 0 afterwards.
void TGL_FE_GF_shutDown(void);

// The life cycle's own state back to program start: no platform, no
// command line, no title, the platform's mayWrite not asked.
void TGL_FE_GF_resetLifecycle(void);
// Puts the whole layer back to program start: no platform, options cleared
// (running 1, not paused), demo, input, frame times, screen, sound, GIF and
// save memory. For tests and tools that run several sessions in one
// process.
void TGL_FE_GF_reset(void);
// The same but for the save memory and the save file's state, for a host
// that keeps the save memory across a power cycle.
void TGL_FE_GF_resetAllButSave(void);

#ifdef __cplusplus
}
#endif

#endif
