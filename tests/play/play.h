// Whole games of ramplet played through the in-memory front-end: a small
// scripted player that turns a readable script into the buttons of every
// frame and the demo records of the SDL2 front-end ("ramplet.rec", read and
// written by tgl_files.h), and a
// replayer that runs a demo the way the front-end replays it, so that the
// pictures the real executable photographs can be derived from the game.
#ifndef PLAY_H
#define PLAY_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "tgl_files.h"

// Puts the library, the in-memory front-end (empty save memory) and the
// game back to program start and runs the game's start-up, as a fresh
// ramplet process does before its first frame.
void TEST_startGame(void);

// The records of a committed demo, tests/play/demos/NAME.rec; a test fails
// (and gets no records) when it cannot be read or is empty.
std::vector<TGL_FILES_DemoRecord> TEST_committedDemo(const std::string &name);

// From program start, runs frames 0 to frames - 1 with the buttons the
// records put in force, as the front-end's replay does; afterFrame, when
// given, runs after every frame. The screen then shows frame frames - 1,
// and the frame counter is frames, which names the screenshot taken then.
void TEST_replayInMemory(const std::vector<TGL_FILES_DemoRecord> &records, uint32_t frames,
                         const std::function<void(void)> &afterFrame = nullptr);

// Plays a script from program start through the in-memory front-end. A
// script has one command a line ('#' starts a comment); rows are 0-7,
// columns 0-15, a press holds a button for one frame and releases it for
// one, and each command checks that the game did what it asks:
//   map N            in the main menu, select MAP N (1-6) and start it
//   select N         in the main menu, select MAP N without starting it
//   sound            in the main menu, switch the sound
//   cursor R C       move the cursor to a square
//   build R C NAME   build a tower (Guard ... FIRE) on a square
//   upgrade R C K    buy the first (K 1) or second (K 2) upgrade there
//   sell R C         sell the tower there
//   go [B]           "Go!", and play the round to its end (B held)
//   start [B]        "Go!" only; the round goes on
//   rounds N [B]     go N times; the game must not be lost
//   untillost [B]    go until the game is lost
//   wait N [BUTTONS] N frames with these buttons held (letters UDLRABC)
//   quit             "Quit", and A on "QUIT?"
//   confirm          A on the lost screen
//   end [BUTTONS]    the last frame, with C and these buttons held On success the demo records,
//   ending
// with a frame that holds C (a button the game ignores) so that a replay
// runs to the script's end, and a log line per command and round; on a
// script that cannot be played (a bad line, an item not available) false
// and the reason.
bool TEST_playScript(const std::string &script, std::vector<TGL_FILES_DemoRecord> *records,
                     std::string *log, std::string *error);

#endif
