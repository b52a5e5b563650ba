// Helpers for the SDL2 front-end's unit tests: state reset and faked key and
// controller state.
#ifndef SDL_TEST_SUPPORT_H
#define SDL_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <filesystem>
#include <string>

#include "tgl_generic.h"
#include "tgl_posix.h"
#include "tgl_sdl.h"

// Faked input: SDL_keyboardState and the controller override point here
// after TEST_SDL_reset().
extern uint8_t TEST_SDL_keys[SDL_NUM_SCANCODES];
extern uint8_t TEST_SDL_pad[SDL_CONTROLLER_BUTTON_MAX];

// Puts the library, the test client and every front-end global back to
// program start, the SDL2 platform's table handed to the layer, with the
// repaired default options (scale 4, volume 4,
// speed 3) and all faked keys and controller buttons up. Closes an open
// demo file.
void TEST_SDL_reset(void);

// A test in a fresh empty working directory, removed afterwards; the
// front-end is reset before and its files closed after.
class TEST_SDL_FileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path previous;
  std::string dir;
};

#endif
