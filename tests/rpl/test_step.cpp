// The game step: the buttons of every game state, the cursor and the camera,
// and the order of a round's frame.
#include <string.h>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

#define BIT(button) (1 << (button))
#define RIGHT BIT(TGL_BUTTON_RIGHT)
#define LEFT BIT(TGL_BUTTON_LEFT)
#define UP BIT(TGL_BUTTON_UP)
#define DOWN BIT(TGL_BUTTON_DOWN)
#define A BIT(TGL_BUTTON_A)
#define B BIT(TGL_BUTTON_B)

// One frame through the library with these buttons held.
static void frame(uint8_t buttons) {
  TGL_FE_MEM_runFrames(1, buttons);
}

static void startGame(uint8_t map) {
  TEST_resetGame();
  TGL_FE_init();
  RPL_loadMap(map);
}

TEST(MenuStep, SelectionWrapsAndRepeats) {
  TEST_resetGame();
  TGL_FE_init();
  frame(LEFT);
  EXPECT_EQ(RPL_menuItem, 6);
  frame(0);
  frame(RIGHT);
  EXPECT_EQ(RPL_menuItem, 0);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 2u);
  frame(0);
  TGL_FE_MEM_runFrames(30, RIGHT);  // frames 1 and 18 to 30
  EXPECT_EQ(TGL_FE_MEM_soundCount, 2u + 14u);
  EXPECT_EQ(RPL_menuItem, 0);
  frame(0);
  frame(RIGHT | A);  // only the first matching rule acts
  EXPECT_EQ(RPL_menuItem, 1);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
}

TEST(MenuStep, AChoosesAMapOrSwitchesSound) {
  TEST_resetGame();
  TGL_FE_init();
  RPL_menuItem = 6;
  frame(A);
  EXPECT_EQ(RPL_sound, 0);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);  // switched off: silent
  frame(A);                              // held: not pressed again
  EXPECT_EQ(RPL_sound, 0);
  frame(0);
  frame(A);
  EXPECT_EQ(RPL_sound, 1);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_TICK);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
  frame(0);
  RPL_menuItem = 2;
  frame(A);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(RPL_mapIndex, 2);
  EXPECT_EQ(RPL_money, 10);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 2u);
}

// A on the map opens the play menu at item 0; on an empty square covered by
// a 2 x 2 tower the cursor first jumps onto its origin.
TEST(MapStep, AOpensThePlayMenuOnTheTowersOrigin) {
  struct Case {
    uint8_t map;
    uint8_t towerSquare;
    uint16_t tower;
    uint8_t cursor, camera;
    uint8_t expectedCursor, expectedCamera;
  } cases[] = {
      {0, 0x34, 0x8006, 0x35, 2, 0x34, 1},  // right of a WATER origin
      {0, 0x34, 0x8006, 0x35, 0, 0x34, 0},
      {0, 0x34, 0x8007, 0x45, 3, 0x34, 2},  // below-right of a FIRE origin
      {0, 0x34, 0x8007, 0x44, 3, 0x34, 3},  // below: the camera stays
      {0, 0x34, 0x80C7, 0x34, 3, 0x34, 3},  // on the origin itself
      {0, 0x34, 0x8000, 0x35, 2, 0x35, 2},  // a one-square tower covers nothing
      {0, 0x34, 0x8006, 0x33, 2, 0x33, 2},  // a path square
      {0, 0x00, 0x0000, 0x47, 1, 0x47, 1},  // above-left holds path value 6
      {0, 0x3F, 0x8006, 0x40, 1, 0x40, 1},  // no covering across the row's edge
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "cursor " << int(c.cursor));
    startGame(c.map);
    if (c.tower) RPL_mapTiles[c.towerSquare] = c.tower;
    RPL_cursorPos = c.cursor;
    RPL_cameraPos = c.camera;
    RPL_menuItem = 9;
    frame(A | RIGHT);
    EXPECT_EQ(RPL_gameState, RPL_STATE_PLAY_MENU);
    EXPECT_EQ(RPL_menuItem, 0);
    EXPECT_EQ(RPL_cursorPos, c.expectedCursor);
    EXPECT_EQ(RPL_cameraPos, c.expectedCamera);
  }
}

// The scroll with B and the follow step both start from the camera before
// the move, so together they move it by one column (the last two cases).
TEST(Cursor, MovesWithinTheGrid) {
  struct Case {
    uint8_t cursor, camera, buttons;
    uint8_t expectedCursor, expectedCamera;
  } cases[] = {
      {0x11, 0, RIGHT, 0x12, 0},        {0x11, 0, LEFT, 0x10, 0},
      {0x11, 0, UP, 0x01, 0},           {0x11, 0, DOWN, 0x21, 0},
      {0x10, 0, LEFT, 0x10, 0},         {0x1F, 8, RIGHT, 0x1F, 8},
      {0x05, 0, UP, 0x05, 0},           {0x75, 0, DOWN, 0x75, 0},
      {0x11, 0, RIGHT | LEFT, 0x12, 0}, {0x11, 0, LEFT | UP, 0x10, 0},
      {0x17, 0, RIGHT, 0x18, 1},        {0x18, 1, LEFT, 0x17, 1},
      {0x11, 1, LEFT, 0x10, 0},         {0x13, 0, RIGHT | B, 0x14, 1},
      {0x14, 1, LEFT | B, 0x13, 0},     {0x10, 0, LEFT | B, 0x10, 0},
      {0x1E, 7, RIGHT | B, 0x1F, 8},    {0x1F, 8, RIGHT | B, 0x1F, 8},
      {0x1D, 7, RIGHT | B, 0x1E, 8},    {0x33, 2, UP | B, 0x23, 2},
      {0x1F, 3, RIGHT | B, 0x1F, 4},    {0x10, 5, LEFT | B, 0x10, 4},
  };
  for (const Case &c : cases) {
    startGame(0);
    RPL_cursorPos = c.cursor;
    RPL_cameraPos = c.camera;
    frame(c.buttons);
    EXPECT_EQ(RPL_cursorPos, c.expectedCursor)
        << std::hex << int(c.cursor) << " " << int(c.buttons);
    EXPECT_EQ(RPL_cameraPos, c.expectedCamera)
        << std::hex << int(c.cursor) << " " << int(c.buttons);
  }
}

TEST(Cursor, CameraFollowsOneColumnPerFrame) {
  startGame(0);
  RPL_cursorPos = 0x3C;
  for (uint8_t expected : {1, 2, 3, 4, 5, 5, 5}) {
    frame(0);
    EXPECT_EQ(RPL_cameraPos, expected);
  }
  RPL_cursorPos = 0x30;
  for (uint8_t expected : {4, 3, 2, 1, 0, 0}) {
    frame(0);
    EXPECT_EQ(RPL_cameraPos, expected);
  }
  // Holding right walks the cursor across the map and the camera along.
  RPL_cursorPos = 0x30;
  TGL_FE_MEM_runFrames(60, RIGHT);
  EXPECT_EQ(RPL_cursorPos, 0x3F);
  EXPECT_EQ(RPL_cameraPos, 8);
}

TEST(PlayMenuStep, StepsThroughTheItemsAndCloses) {
  startGame(0);
  RPL_gameState = RPL_STATE_PLAY_MENU;
  RPL_menuItem = 12;
  frame(RIGHT);
  EXPECT_EQ(RPL_menuItem, 0);
  frame(0);
  frame(LEFT);
  EXPECT_EQ(RPL_menuItem, 12);
  frame(0);
  frame(B | RIGHT);  // B closes the menu and nothing else happens
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(RPL_menuItem, 12);
  EXPECT_EQ(RPL_cursorPos, 0x11);
}

TEST(PlayMenuStep, AChoosesOnlyAvailableItems) {
  startGame(0);
  RPL_cursorPos = 0x22;
  RPL_gameState = RPL_STATE_PLAY_MENU;
  RPL_menuItem = 2;  // Ice costs 17 of the 10
  frame(A);
  EXPECT_EQ(RPL_gameState, RPL_STATE_PLAY_MENU);
  EXPECT_EQ(RPL_mapTiles[0x22], 0);
  EXPECT_EQ(RPL_money, 10);
  frame(0);
  RPL_menuItem = 0;
  frame(A);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(RPL_mapTiles[0x22], 0x8000);
  EXPECT_EQ(RPL_money, 2);
  // Sell with right held: sold, back on the map, the selection moved on.
  frame(0);
  frame(A);
  EXPECT_EQ(RPL_gameState, RPL_STATE_PLAY_MENU);
  frame(0);
  RPL_menuItem = 10;
  frame(A | RIGHT);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(RPL_mapTiles[0x22], 0);
  EXPECT_EQ(RPL_money, 6);
  EXPECT_EQ(RPL_menuItem, 11);
  frame(0);
  frame(A);
  EXPECT_EQ(RPL_menuItem, 0);
  // A held on from opening the menu never chooses: it must be pressed anew.
  frame(0);
  RPL_gameState = RPL_STATE_MAP;
  RPL_money = 20;
  TGL_FE_MEM_runFrames(30, A);
  EXPECT_EQ(RPL_gameState, RPL_STATE_PLAY_MENU);
  EXPECT_EQ(RPL_mapTiles[0x22], 0);
  EXPECT_EQ(RPL_money, 20);
}

TEST(RoundStep, AIsIgnoredAndTheCursorMoves) {
  startGame(0);
  RPL_round = 3;
  RPL_choosePlayMenuItem(RPL_ITEM_GO);
  frame(A | DOWN);
  EXPECT_EQ(RPL_gameState, RPL_STATE_ROUND);
  EXPECT_EQ(RPL_cursorPos, 0x21);
  EXPECT_EQ(RPL_updateCounter, 1);
  EXPECT_EQ(RPL_creepCount, 4);
  frame(0);
  frame(A);
  EXPECT_EQ(RPL_gameState, RPL_STATE_ROUND);
  EXPECT_EQ(RPL_updateCounter, 3);
}

// The frame in which the last creep dies ends the round.
TEST(RoundStep, LastKillEndsTheRoundInItsFrame) {
  startGame(0);
  TGL_FE_MEM_saveMemory[0] = 0;
  RPL_gameState = RPL_STATE_ROUND;
  RPL_addCreep(0, 0, 10, 0);
  RPL_creeps[0].healthLives = 1;
  RPL_mapTiles[0x22] = 0x8000 | (1 << 3);
  RPL_updateCounter = 1;
  frame(0);  // counter 2: no tick
  EXPECT_EQ(RPL_gameState, RPL_STATE_ROUND);
  frame(0);  // counter 3: the shot lands
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(RPL_creepCount, 0);
  EXPECT_EQ(RPL_round, 1);
  EXPECT_EQ(RPL_money, 16);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[0], 1);
}

// The frame in which the lives run out still ticks the towers and moves the
// cursor, but does not end the round.
TEST(RoundStep, LosingFrameTicksButDoesNotEndTheRound) {
  startGame(5);
  RPL_gameState = RPL_STATE_ROUND;
  RPL_addCreep(1, 0, 328, 0);
  RPL_mapTiles[0x00] = 0x8000 | (5 << 8) | (3 << 3);  // a shot under way, aimed past the creep
  RPL_updateCounter = 2;
  frame(RIGHT);
  EXPECT_EQ(RPL_gameState, RPL_STATE_LOST);
  EXPECT_EQ(RPL_lives, 0);
  EXPECT_EQ(RPL_creepCount, 0);
  EXPECT_EQ(RPL_mapTiles[0x00], 0x8000 | (4 << 8) | (2 << 3));
  EXPECT_EQ(RPL_cursorPos, 0x12);
  EXPECT_EQ(RPL_round, 0);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 0u);
  frame(0);
  EXPECT_EQ(RPL_updateCounter, 3);  // the round no longer runs
}

TEST(QuitAndLostSteps, LeadBackToTheMenu) {
  startGame(1);
  RPL_gameState = RPL_STATE_QUIT;
  frame(B);
  EXPECT_EQ(RPL_gameState, RPL_STATE_PLAY_MENU);
  frame(0);
  RPL_gameState = RPL_STATE_QUIT;
  frame(A);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
  EXPECT_EQ(RPL_backColor, 255);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_NOISE);
  EXPECT_EQ(RPL_money, 10);  // nothing of the game is reset

  for (uint8_t button : {A, B}) {
    startGame(1);
    RPL_gameState = RPL_STATE_LOST;
    frame(RIGHT);
    EXPECT_EQ(RPL_gameState, RPL_STATE_LOST);
    frame(button);
    EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
    EXPECT_EQ(RPL_menuItem, 0);
    EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  }
}

TEST(GameStep, UnknownStateDoesNothing) {
  startGame(0);
  RPL_gameState = 6;
  frame(A | RIGHT);
  EXPECT_EQ(RPL_gameState, 6);
  EXPECT_EQ(RPL_cursorPos, 0x11);
  EXPECT_EQ(RPL_menuItem, 0);
}
