// A platform of the tests' own for the generic front-end layer: keys held by
// key character from an array, a microsecond clock the test sets, status
// lines on standard output (the POSIX calls), a rewind poll the test
// scripts. Files are the POSIX calls of tgl_posix, in a fresh directory per
// file test. The client is named "ramplet", so the layer's names are the
// game's, unless a test names it otherwise.
#ifndef GF_TEST_PLATFORM_H
#define GF_TEST_PLATFORM_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <filesystem>
#include <string>

#include "tgl_generic.h"
#include "tgl_posix.h"

// The test platform's table (TEST_GF_reset hands it to the layer).
const TGL_FE_GF_Platform *TEST_GF_platform(void);
// What TGL_clientName returns: "ramplet" until a test sets another.
extern const char *TEST_GF_clientName;
// When set, the save file the platform reads and writes instead of the one
// the layer names (a path into another directory).
extern const char *TEST_GF_saveName;

// The platform's keyPressed(c) answers TEST_GF_keys[c]: set an entry to hold the
// key with that character ('j' for J, 'U' for up, 'E' for Escape, ...).
extern uint8_t TEST_GF_keys[256];
// What the platform's microseconds returns.
extern uint32_t TEST_GF_time;
// What the platform's programIdentity returns (1 after a reset): another
// value stands for another build.
extern uint32_t TEST_GF_identity;

// Calls of the platform's rewind poll so far, and what each call answers
// (1 goes on, 0 asks to quit).
extern uint32_t TEST_GF_rewindPolls;
extern uint8_t TEST_GF_rewindPollAnswer;
// When set, called by the rewind poll (after counting) for its answer.
extern uint8_t (*TEST_GF_rewindPollHook)(void);

// Fills count samples of the layer's playing sound at the option table's
// volume, as a platform's audio output does.
void TEST_GF_fillSamples(int16_t *out, uint32_t count);

// Puts the library, the test client, the layer and this platform back to
// program start and hands the layer this platform, with the repaired
// default options (scale 4, volume 4, speed 3), every key up, the clock at
// 0, no sound, every rewind poll answered 1. Closes an open demo file.
void TEST_GF_reset(void);

// The whole content of a file, or "<missing>" when it cannot be opened.
std::string TEST_GF_readFile(const char *name);
// Replaces a file's content with bytes.
void TEST_GF_writeFile(const char *name, const std::string &bytes);
// 1 when name exists (file or directory).
bool TEST_GF_exists(const char *name);

// A test that runs in a fresh empty working directory, removed afterwards;
// the layer is reset before and its demo file closed after.
class TEST_GF_FileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string previousDir;
  std::string dir;
};

#endif
