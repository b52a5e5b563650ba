// The defaults of the client's optional entries, seen through a client that
// defines only TGL_init and TGL_loop (the test client): an empty state list
// that every state's check accepts, and the library's mark as the icon, drawn
// through the library alone.
#include <string.h>

#include "test_client.h"
#include "test_support.h"
#include "tgl_memory.h"

namespace {

class Optional : public ::testing::Test {
 protected:
  void SetUp() override {
    TEST_resetLibrary();
    TEST_clientReset();
  }
};

TEST_F(Optional, StateIsAnEmptyList) {
  int anything = 0;
  const TGL_StateBlock marker = {&anything, 1};
  const TGL_StateBlock *blocks = &marker;
  EXPECT_EQ(TGL_clientState(&blocks), 0);
  EXPECT_EQ(blocks, nullptr);
  // Nothing in it to check, and the tag of no layout.
  const uint8_t *candidates[1] = {nullptr};
  EXPECT_EQ(TGL_clientStateValid(candidates), 1);
  EXPECT_EQ(TGL_clientStateLayout(), 0u);
}

TEST_F(Optional, IconIsTheMark) {
  EXPECT_EQ(TGL_clientIcon(), 32);
  EXPECT_TRUE(TEST_matchesGolden("tgl_default_icon", TGL_FE_MEM_screen));

  // Its parts as tgl.h describes them: the dark blue square, white text,
  // and the bar's red, green and blue in the widths 9, 9 and 6.
  struct Part {
    const char *name;
    uint8_t color;
    int pixels;
  };
  const Part parts[] = {
      {"bar red", TGL_COLOR(7, 0, 0), 9 * 5},
      {"bar green", TGL_COLOR(0, 7, 0), 9 * 5},
      {"bar blue", TGL_COLOR(0, 0, 3), 6 * 5},
  };
  for (const Part &part : parts) {
    int count = 0;
    for (int i = 0; i < TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT; i++)
      count += TGL_FE_MEM_screen[i] == part.color;
    EXPECT_EQ(count, part.pixels) << part.name;
  }
  int white = 0, outside = 0;
  for (int y = 0; y < TGL_SCREEN_HEIGHT; y++)
    for (int x = 0; x < TGL_SCREEN_WIDTH; x++) {
      uint8_t color = TGL_FE_MEM_screen[y * TGL_SCREEN_WIDTH + x];
      if (x >= 32 || y >= 32)
        outside += color != 0;
      else
        white += color == TGL_COLOR(7, 7, 3);
    }
  EXPECT_EQ(outside, 0) << "pixels drawn outside the 32 x 32 icon";
  EXPECT_GT(white, 40) << "the text";
  EXPECT_EQ(TGL_FE_MEM_screen[0], TGL_COLOR(0, 1, 2));
}

// The icon changes nothing but the screen: no random numbers, sounds,
// save calls or frames, so a front-end may draw it before TGL_init.
TEST_F(Optional, IconChangesNothingButTheScreen) {
  uint8_t random = TEST_RANDOM_STATE;
  TGL_clientIcon();
  EXPECT_EQ(TEST_RANDOM_STATE, random);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.load, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.extension, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.buttonPressed, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
  EXPECT_EQ(TGL_frame(), 0u);
  EXPECT_EQ(TEST_clientInitCalls + TEST_clientLoopCalls, 0u);
}

}  // namespace
