// The quit paths of a whole pass of the SDL2 main loop.
#include "sdl_test_support.h"
#include "test_client.h"

namespace {

TEST(MainLoopPass, QuitEventEndsThePassBeforeAnyFrame) {
  TEST_SDL_reset();
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Event quit;
  SDL_memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // No key is held, so only the queued event can stop this run.
  _TGL_FE_GF_mainLoopIteration();
  EXPECT_EQ(TGL_FE_GF_running, 0);
  EXPECT_EQ(TEST_clientLoopCalls, 0u);
  SDL_Quit();
}

TEST(MainLoopPass, EscapeQuitsWhilePaused) {
  TEST_SDL_reset();
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  TGL_FE_GF_setPaused(1);
  // Held through the key array with no event queued, so the quit has to come from reading key
  // state.
  TEST_SDL_keys[SDL_SCANCODE_ESCAPE] = 1;
  // Makes the frame due now, so the pass has no due time to wait for.
  TGL_FE_GF_nextFrameTime = SDL_GetTicks();
  _TGL_FE_GF_mainLoopIteration();
  EXPECT_EQ(TGL_FE_GF_running, 0);
  EXPECT_EQ(TEST_clientLoopCalls, 0u);
  SDL_Quit();
}

}  // namespace
