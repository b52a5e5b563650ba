// What the SDL2 platform does so that nothing is lost: a rewind ends on a
// quit event or Escape, its loading bar goes into the window and not into
// the game's screen, and key and controller events are taps.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gf_watch.h"
#include "sdl_test_support.h"
#include "test_client.h"
#include "tgl_files.h"

namespace {

// The front-end with the watching client and the option letters set.
void start(const char *options) {
  TEST_SDL_reset();
  TEST_watch(options);
}

void writeFile(const char *name, const std::string &bytes) {
  ASSERT_TRUE(TGL_FILES_write(name, bytes)) << name;
}

// A rewind that is asked to quit --------------------------------------------------

using RewindQuit = TEST_SDL_FileTest;

TEST_F(RewindQuit, AQuitEventOrEscapeEndsAVeryLongRewindAtItsFirstPoll) {
  const struct {
    const char *name;
    bool quitEvent;
    bool escape;     // held
    bool escapeTap;  // went down and up again before the poll
  } cases[] = {{"quit event", true, false, false},
               {"escape", false, true, false},
               {"escape tapped", false, false, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start("P");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // 16 million frames of rewind: minutes without a poll.
    writeFile("ramplet.rec", "00ffffff 10\n");
    TGL_FE_GF_demoStart();
    if (c.quitEvent) {
      SDL_Event quit;
      SDL_memset(&quit, 0, sizeof quit);
      quit.type = SDL_QUIT;
      ASSERT_EQ(SDL_PushEvent(&quit), 1);
    }
    if (c.escapeTap) {
      SDL_Event down;
      SDL_memset(&down, 0, sizeof down);
      down.type = SDL_KEYDOWN;
      down.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      ASSERT_EQ(SDL_PushEvent(&down), 1);
    }
    TEST_SDL_keys[SDL_SCANCODE_ESCAPE] = c.escape;
    // The platform is polled after 4095 frames of the rewind, and the run
    // ends there.
    EXPECT_EQ(TGL_FE_GF_runDueFrames(0), (uint32_t)TGL_FE_GF_REWIND_POLL_FRAMES);
    EXPECT_EQ(_TGL_frame, (uint32_t)TGL_FE_GF_REWIND_POLL_FRAMES - 1);
    EXPECT_EQ(TGL_FE_GF_running, 0);
    SDL_Quit();
  }
}

// Keys other than Escape pressed during a rewind do nothing, also after it:
// G there starts no GIF recording, T takes no screenshot.
TEST_F(RewindQuit, OtherKeysTappedDuringARewindAreDropped) {
  start("P");
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  writeFile("ramplet.rec", "00002000 10\n");
  TGL_FE_GF_demoStart();
  for (SDL_Scancode code : {SDL_SCANCODE_G, SDL_SCANCODE_T, SDL_SCANCODE_J}) {
    SDL_Event down;
    SDL_memset(&down, 0, sizeof down);
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
  }
  TGL_FE_GF_runDueFrames(0);
  EXPECT_EQ(TGL_FE_GF_running, 1);
  EXPECT_EQ(TGL_FE_GF_demoRewinding(), 0);
  for (uint8_t k : {'g', 't', 'j'}) EXPECT_EQ(TGL_FE_GF_keyDown(k), 0) << k;
  SDL_Quit();
}

// The loading bar of a long rewind goes over the last presented picture in
// the window; the game's screen is left as the game drew it.
TEST(RewindProgress, TheBarIsDrawnInTheWindowNotIntoTheGamesScreen) {
  TEST_SDL_reset();
  ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_window = SDL_CreateWindow("t", 0, 0, 64, 64, 0);
  ASSERT_NE(SDL_window, nullptr) << SDL_GetError();
  SDL_renderer = SDL_CreateRenderer(SDL_window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(SDL_renderer, nullptr) << SDL_GetError();
  SDL_texture =
      SDL_CreateTexture(SDL_renderer, SDL_PIXELFORMAT_RGB332, SDL_TEXTUREACCESS_STATIC, 64, 64);
  ASSERT_NE(SDL_texture, nullptr) << SDL_GetError();
  memset(TGL_FE_GF_screen, 0xe0, sizeof TGL_FE_GF_screen);  // red
  TGL_FE_GF_present(TGL_FE_GF_screen);
  memset(TGL_FE_GF_screen, 0x03, sizeof TGL_FE_GF_screen);  // the rewind's frames: blue
  TGL_SDL_presentProgress(500);
  std::vector<uint32_t> pixels(64 * 64);
  ASSERT_EQ(
      SDL_RenderReadPixels(SDL_renderer, NULL, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 64 * 4), 0)
      << SDL_GetError();
  for (int i = 0; i < 4096; i++) ASSERT_EQ(TGL_FE_GF_screen[i], 0x03) << i;
  // The picture above the bar is the one presented last.
  EXPECT_EQ(pixels[0] & 0xffffff, 0xff0000u);
  EXPECT_EQ(pixels[59 * 64 + 63] & 0xffffff, 0xff0000u);
  // The bar: 4 rows, filled half way.
  EXPECT_EQ(pixels[63 * 64 + 0] & 0xffffff, 0xffffffu);
  EXPECT_EQ(pixels[60 * 64 + 31] & 0xffffff, 0xffffffu);
  EXPECT_EQ(pixels[63 * 64 + 63] & 0xffffff, 0x242424u);
  SDL_DestroyTexture(SDL_texture);
  SDL_DestroyRenderer(SDL_renderer);
  SDL_DestroyWindow(SDL_window);
  SDL_texture = NULL;
  SDL_renderer = NULL;
  SDL_window = NULL;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  unsetenv("SDL_VIDEODRIVER");
}

// Key and controller events ----------------------------------------------------

using Taps = TEST_SDL_FileTest;

TEST_F(Taps, KeyEventsOfSDLAreTaps) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const struct {
    bool key;
    int code;  // scancode or controller button
    uint8_t button;
  } cases[] = {{true, SDL_SCANCODE_J, TGL_BUTTON_A},
               {true, SDL_SCANCODE_LEFT, TGL_BUTTON_LEFT},
               {false, SDL_CONTROLLER_BUTTON_X, TGL_BUTTON_A},
               {false, SDL_CONTROLLER_BUTTON_START, TGL_BUTTON_C},
               {false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, TGL_BUTTON_DOWN}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    start("");
    SDL_Event down;
    SDL_memset(&down, 0, sizeof down);
    if (c.key) {
      down.type = SDL_KEYDOWN;
      down.key.keysym.scancode = (SDL_Scancode)c.code;
    } else {
      down.type = SDL_CONTROLLERBUTTONDOWN;
      down.cbutton.button = (uint8_t)c.code;
    }
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    EXPECT_EQ(TGL_FE_GF_loop(TGL_FE_GF_parameters), 1);
    TEST_passes(2);
    ASSERT_EQ(TEST_seen.size(), 2u);
    EXPECT_EQ(TEST_seen[0].buttons, 1 << c.button);
    EXPECT_EQ(TEST_seen[1].buttons, 0);
  }
  // A key repeat is not a tap.
  start("");
  SDL_Event repeat;
  SDL_memset(&repeat, 0, sizeof repeat);
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.scancode = SDL_SCANCODE_J;
  repeat.key.repeat = 1;
  ASSERT_EQ(SDL_PushEvent(&repeat), 1);
  TGL_FE_GF_loop(TGL_FE_GF_parameters);
  TEST_passes(1);
  EXPECT_EQ(TEST_seen[0].buttons, 0);
  SDL_Quit();
}

}  // namespace
