// The example game hello on the in-memory front-end: its first frame, the
// face moving with the directions and stopping at the screen's edges, and
// button A's sound and count in save memory.
#include <gtest/gtest.h>
#include <string.h>

#include "test_support.h"
#include "tgl.h"
#include "tgl_memory.h"

#define FACE_COLOR 252
#define START 28  // the face's top-left corner at start, both ways

static uint8_t button(uint8_t id) {
  return (uint8_t)(1 << id);
}

// The top-left corner of the face's 8 x 8 box, found from its yellow pixels
// (the top row's middle four, the left column's middle four); false when
// there is none.
static bool facePosition(int *x, int *y) {
  int minX = 64, minY = 64;
  for (int i = 0; i < TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT; i++) {
    if (TGL_FE_MEM_screen[i] != FACE_COLOR) continue;
    if (i % 64 < minX) minX = i % 64;
    if (i / 64 < minY) minY = i / 64;
  }
  *x = minX;
  *y = minY;
  return minX < 64;
}

class Hello : public ::testing::Test {
 protected:
  void SetUp() override {
    TGL_FE_MEM_resetConsole();
    TGL_FE_init();
  }
};

TEST_F(Hello, FirstFrame) {
  TGL_FE_MEM_runFrames(1, 0);
  EXPECT_TRUE(TEST_matchesGolden("hello_first", TGL_FE_MEM_screen));
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 0u);
}

TEST_F(Hello, DirectionsMoveOnePixelPerFrameWithinTheScreen) {
  struct Case {
    const char *name;
    uint8_t buttons;
    uint32_t frames;
    int x, y;
  };
  const Case cases[] = {
      {"right", button(TGL_BUTTON_RIGHT), 5, START + 5, START},
      {"left", button(TGL_BUTTON_LEFT), 3, START - 3, START},
      {"up", button(TGL_BUTTON_UP), 7, START, START - 7},
      {"down and right", (uint8_t)(button(TGL_BUTTON_DOWN) | button(TGL_BUTTON_RIGHT)), 4,
       START + 4, START + 4},
      {"left and right cancel", (uint8_t)(button(TGL_BUTTON_LEFT) | button(TGL_BUTTON_RIGHT)), 4,
       START, START},
      {"right edge", button(TGL_BUTTON_RIGHT), 100, 56, START},
      {"left edge", button(TGL_BUTTON_LEFT), 100, 0, START},
      {"top edge", button(TGL_BUTTON_UP), 100, START, 0},
      {"bottom edge", button(TGL_BUTTON_DOWN), 100, START, 56},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TGL_FE_MEM_runFrames(c.frames, c.buttons);
    int x, y;
    ASSERT_TRUE(facePosition(&x, &y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(Hello, APlaysASoundAndCountsEachPressInSaveMemory) {
  TGL_FE_MEM_runFrames(1, 0);
  TGL_FE_MEM_runFrames(10, button(TGL_BUTTON_A));  // held: one press
  EXPECT_EQ(TGL_FE_MEM_soundCount, 1u);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_TICK);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[0], 1);
  TGL_FE_MEM_runFrames(1, 0);
  TGL_FE_MEM_runFrames(1, button(TGL_BUTTON_A));
  EXPECT_EQ(TGL_FE_MEM_soundCount, 2u);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[0], 2);
  // Only the count byte is ever written.
  for (int i = 1; i < TGL_SAVE_SIZE; i++) EXPECT_EQ(TGL_FE_MEM_saveMemory[i], 0) << i;
}

TEST_F(Hello, TheCountComesFromSaveMemoryAndWrapsAt256) {
  // A console whose save memory already holds 255: the screen shows it at
  // once, and the next press wraps to 0.
  TGL_FE_MEM_resetConsole();
  TGL_FE_MEM_saveMemory[0] = 255;
  TGL_FE_init();
  TGL_FE_MEM_runFrames(1, 0);
  EXPECT_TRUE(TEST_matchesGolden("hello_count_255", TGL_FE_MEM_screen));
  TGL_FE_MEM_runFrames(1, button(TGL_BUTTON_A));
  EXPECT_EQ(TGL_FE_MEM_saveMemory[0], 0);
}
