/*
 * Resets the front-end to a known state with its input read from two arrays the tests write to,
 * and wraps file tests in a temporary working directory.
 */
#include "sdl_test_support.h"

#include <string.h>
#include <unistd.h>

#include <vector>

#include "test_client.h"

uint8_t TEST_SDL_keys[SDL_NUM_SCANCODES];
uint8_t TEST_SDL_pad[SDL_CONTROLLER_BUTTON_MAX];

// The tests' client plays under the game's name: the front-end's files and
// lines are ramplet's.
const char *TGL_clientName(void) {
  return "ramplet";
}

void TEST_SDL_reset(void) {
  TGL_FE_reset();
  TEST_clientReset();

  TGL_FE_POSIX_reset();
  TGL_FE_GF_reset();
  TGL_FE_GF_setPlatform(TGL_SDL_platform());
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_takeVolume();

  memset(TEST_SDL_keys, 0, sizeof TEST_SDL_keys);
  memset(TEST_SDL_pad, 0, sizeof TEST_SDL_pad);
  SDL_keyboardState = TEST_SDL_keys;
  SDL_controller = NULL;
  TGL_FE_GF_controllerOverride = TEST_SDL_pad;
}

void TEST_SDL_FileTest::SetUp() {
  previous = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "tgl_sdl_XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp overwrites the X's in place, so it gets a writable, zero-terminated copy.
  buffer.push_back(0);
  ASSERT_NE(mkdtemp(buffer.data()), nullptr);
  dir = buffer.data();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  TEST_SDL_reset();
}

void TEST_SDL_FileTest::TearDown() {
  TGL_FE_POSIX_reset();
  // Leaves the directory before it is deleted.
  EXPECT_EQ(chdir(previous.c_str()), 0);
  // dir is still empty if mkdtemp failed in SetUp, as TearDown runs even then.
  if (!dir.empty()) std::filesystem::remove_all(dir);
}
