// Helpers shared by the unit tests.
#ifndef TEST_SUPPORT_H
#define TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>

// Puts the library (frame counter, button counters, random state, save
// cache, image decoder) and the in-memory front-end back to program start.
void TEST_resetLibrary(void);

// The library's random state, found through its public state list: the
// one-byte block that TGL_random changes. Tests set it to choose the next
// numbers and read it to count draws.
uint8_t *TEST_randomState(void);
#define TEST_RANDOM_STATE (*TEST_randomState())

// Compares a 64 x 64 screen with the golden picture tests/fixtures/NAME.txt.
// With TGL_UPDATE_GOLDEN=1 in the environment the fixture is rewritten
// instead. On a mismatch the result says how many pixels differ and shows
// a map of them; the actual and expected pictures are written as PPM files
// under the build's test-output folder. Use as
// EXPECT_TRUE(TEST_matchesGolden("name", screen)).
::testing::AssertionResult TEST_matchesGolden(const std::string &name, const uint8_t *screen);

// The screen as 64 lines of 128 hexadecimal digits (the fixture format).
std::string TEST_screenToHex(const uint8_t *screen);

#endif
