// Game state: the two library entries, the menu switch, the sound switch,
// button auto-repeat and the byte minimum.
#include <string.h>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

TEST(Init, SwitchesSoundOnAndOpensTheMainMenu) {
  TEST_resetGame();
  RPL_gameState = RPL_STATE_ROUND;
  RPL_menuItem = 5;
  RPL_backColor = 12;
  RPL_lives = 3;
  TGL_FE_init();
  EXPECT_EQ(RPL_sound, 1);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
  EXPECT_EQ(RPL_menuItem, 0);
  EXPECT_EQ(RPL_backColor, 255);
  EXPECT_EQ(RPL_lives, 3);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
}

TEST(Loop, StepsThenDrawsAndGoesOn) {
  TEST_resetGame();
  TGL_FE_init();
  TGL_FE_MEM_buttons = 1 << TGL_BUTTON_RIGHT;
  EXPECT_EQ(TGL_FE_loop(), 1);
  EXPECT_EQ(RPL_menuItem, 1);            // the step ran
  EXPECT_EQ(TGL_FE_MEM_screen[0], 255);  // the frame was drawn on the menu's white
  TGL_FE_MEM_buttons = 1 << TGL_BUTTON_A;
  EXPECT_EQ(TGL_FE_MEM_runFrames(100, 0), 1);  // the game never asks to stop
}

TEST(GoToMenu, KeepsTheLastGame) {
  TEST_resetGame();
  RPL_loadMap(3);
  RPL_mapTiles[0x00] = 0x8002;
  RPL_money = 77;
  RPL_lives = 4;
  RPL_round = 9;
  RPL_menuItem = 8;
  RPL_gameState = RPL_STATE_QUIT;
  RPL_goToMenu();
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
  EXPECT_EQ(RPL_menuItem, 0);
  EXPECT_EQ(RPL_backColor, 255);
  EXPECT_EQ(RPL_money, 77);
  EXPECT_EQ(RPL_lives, 4);
  EXPECT_EQ(RPL_round, 9);
  EXPECT_EQ(RPL_mapIndex, 3);
  EXPECT_EQ(RPL_mapTiles[0x00], 0x8002);
  EXPECT_EQ(RPL_mapTiles[0x72], RPL_PATH_START);
}

TEST(PlaySound, FollowsTheSoundSwitch) {
  TEST_resetGame();
  RPL_sound = 0;
  RPL_playSound(TGL_SOUND_TICK);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  RPL_sound = 1;
  RPL_playSound(4);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  RPL_playSound(TGL_SOUND_NOISE);
  RPL_sound = 7;  // any non-zero value is on
  RPL_playSound(TGL_SOUND_TONE);
  ASSERT_EQ(TGL_FE_MEM_soundCount, 2u);
  EXPECT_EQ(TGL_FE_MEM_sounds[0], TGL_SOUND_NOISE);
  EXPECT_EQ(TGL_FE_MEM_sounds[1], TGL_SOUND_TONE);
}

// A held button acts on its first frame and again from its 18th frame on,
// up to the saturated counter.
TEST(ButtonPressedOrHeld, RepeatsFromTheEighteenthFrame) {
  TEST_resetGame();
  RPL_gameState = 6;  // a state without rules: the frames only count
  for (uint16_t frame = 1; frame <= 300; frame++) {
    TGL_FE_MEM_runFrames(1, 1 << TGL_BUTTON_DOWN);
    uint8_t expected = (frame == 1 || frame >= 18) ? 1 : 0;
    ASSERT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_DOWN), expected) << "frame " << frame;
    ASSERT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_UP), 0);
  }
  EXPECT_EQ(TGL_buttonPressed(TGL_BUTTON_DOWN), 255);
  EXPECT_EQ(RPL_buttonPressedOrHeld(7), 0);
  TGL_FE_MEM_runFrames(1, 0);
  EXPECT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_DOWN), 0);
  TGL_FE_MEM_runFrames(1, 1 << TGL_BUTTON_DOWN);
  EXPECT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_DOWN), 1);
}

TEST(MinU8, IsTheSmaller) {
  EXPECT_EQ(RPL_minU8(3, 10), 3);
  EXPECT_EQ(RPL_minU8(10, 3), 3);
  EXPECT_EQ(RPL_minU8(255, 255), 255);
  EXPECT_EQ(RPL_minU8(0, 255), 0);
}
