// Whole games played from button input alone through the library's frame
// step and the in-memory front-end, with the real drawing in every frame.
#include <string.h>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

#define BIT(button) (1 << (button))

static void frame(uint8_t buttons) {
  TGL_FE_MEM_runFrames(1, buttons);
}
// Presses buttons for one frame, then releases them for one.
static void tap(uint8_t buttons) {
  frame(buttons);
  frame(0);
}
static void wait(uint32_t frames) {
  TGL_FE_MEM_runFrames(frames, 0);
}

// Steers the cursor with the direction buttons onto a square.
static void moveCursorTo(uint8_t square) {
  for (int guard = 0; guard < 64 && RPL_cursorPos != square; guard++) {
    if ((RPL_cursorPos & 15) < (square & 15))
      tap(BIT(TGL_BUTTON_RIGHT));
    else if ((RPL_cursorPos & 15) > (square & 15))
      tap(BIT(TGL_BUTTON_LEFT));
    else if ((RPL_cursorPos >> 4) < (square >> 4))
      tap(BIT(TGL_BUTTON_DOWN));
    else
      tap(BIT(TGL_BUTTON_UP));
  }
  ASSERT_EQ(RPL_cursorPos, square);
}

// Opens the play menu on the cursor's square and chooses item index.
static void choose(uint8_t index) {
  tap(BIT(TGL_BUTTON_A));
  ASSERT_EQ(RPL_gameState, RPL_STATE_PLAY_MENU);
  if (index <= 6)
    for (uint8_t i = 0; i < index; i++) tap(BIT(TGL_BUTTON_RIGHT));
  else
    for (uint8_t i = index; i < RPL_PLAY_MENU_ITEMS; i++) tap(BIT(TGL_BUTTON_LEFT));
  ASSERT_EQ(RPL_menuItem, index);
  tap(BIT(TGL_BUTTON_A));
}

static void chooseOn(uint8_t square, uint8_t index) {
  moveCursorTo(square);
  choose(index);
}

// Starts the next round and waits until it is cleared or lost.
static void playRound(void) {
  choose(RPL_ITEM_GO);
  ASSERT_EQ(RPL_gameState, RPL_STATE_ROUND);
  for (int f = 0; f < 100000 && RPL_gameState == RPL_STATE_ROUND; f++) frame(0);
  ASSERT_NE(RPL_gameState, RPL_STATE_ROUND);
}

// From program start to a map chosen in the main menu.
static void startOnMap(uint8_t map) {
  TEST_resetGame();
  TGL_FE_init();
  wait(3);
  for (uint8_t i = 0; i < map; i++) tap(BIT(TGL_BUTTON_RIGHT));
  tap(BIT(TGL_BUTTON_A));
  ASSERT_EQ(RPL_gameState, RPL_STATE_MAP);
  ASSERT_EQ(RPL_mapIndex, map);
}

struct PlanStep {
  uint8_t square, item;
  uint16_t cost;
};

// Type and upgrade bits of a tile word; target and progress left out.
static uint16_t towerKind(uint8_t square) {
  return (uint16_t)(RPL_mapTiles[square] & (RPL_TOWER_FLAG | RPL_TOWER_TYPE_MASK |
                                            RPL_TOWER_UPGRADE_1 | RPL_TOWER_UPGRADE_2));
}

// None of the towers built in these games has an effect that depends on a
// random number (no WATER knock-back, no Electr shock, no FIRE), so their
// course is the same whatever else draws from the generator.
TEST(Scenario, Map0ToRound10WithBuildsUpgradesAndASale) {
  startOnMap(0);
  // Between rounds, every step whose cost the money covers, in order.
  const PlanStep plan[] = {{0x32, 0, 8},  {0x42, 0, 8},  // two Guards between the first two runs
                           {0x22, 1, 8},                 // a Cannon
                           {0x32, 8, 5},  {0x32, 9, 5},  // both upgrades of the first Guard
                           {0x22, 10, 0},                // the Cannon sold again
                           {0x28, 3, 30},  // Electr, for the creeps only some towers hit
                           {0x27, 0, 8},  {0x49, 0, 8}, {0x52, 2, 17}};
  size_t next = 0;
  const uint16_t moneyAfter[10] = {8, 7, 15, 11, 19, 32, 24, 32, 41, 68};
  const int8_t livesAfter[10] = {20, 20, 20, 20, 18, 16, 16, 16, 16, 16};
  while (RPL_round < 10) {
    while (next < sizeof plan / sizeof plan[0] && RPL_money >= plan[next].cost) {
      uint16_t money = RPL_money;
      chooseOn(plan[next].square, plan[next].item);
      ASSERT_EQ(RPL_gameState, RPL_STATE_MAP) << "plan step " << next;
      EXPECT_EQ(RPL_money, plan[next].item == RPL_ITEM_SELL ? money + 4 : money - plan[next].cost);
      next++;
    }
    uint16_t round = RPL_round;
    playRound();
    ASSERT_EQ(RPL_gameState, RPL_STATE_MAP) << "round " << round;
    EXPECT_EQ(RPL_round, round + 1);
    EXPECT_EQ(RPL_money, moneyAfter[round]) << "round " << round;
    EXPECT_EQ(RPL_lives, livesAfter[round]) << "round " << round;
    EXPECT_EQ(TGL_FE_MEM_saveMemory[0], RPL_round);
    EXPECT_EQ(RPL_creepCount, 0);
  }
  EXPECT_EQ(next, sizeof plan / sizeof plan[0]);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 10u);
  EXPECT_EQ(towerKind(0x32), 0x80C0);
  EXPECT_EQ(towerKind(0x42), 0x8000);
  EXPECT_EQ(RPL_mapTiles[0x22], 0);
  EXPECT_EQ(towerKind(0x28), 0x8003);
  EXPECT_EQ(towerKind(0x52), 0x8002);
  for (uint8_t square = 0; square < RPL_MAP_SQUARES; square++) {
    if (RPL_mapTiles[square] & RPL_TOWER_FLAG) {
      EXPECT_EQ(RPL_mapTiles[square] & RPL_TOWER_PROGRESS_MASK, 0) << "idle between rounds";
    }
  }

  // Quit through the play menu; the best round stays and a new game starts
  // from the map's own values.
  choose(RPL_ITEM_QUIT);
  ASSERT_EQ(RPL_gameState, RPL_STATE_QUIT);
  tap(BIT(TGL_BUTTON_A));
  ASSERT_EQ(RPL_gameState, RPL_STATE_MENU);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_NOISE);
  EXPECT_EQ(RPL_menuItem, 0);
  tap(BIT(TGL_BUTTON_A));
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(RPL_round, 0);
  EXPECT_EQ(RPL_money, 10);
  EXPECT_EQ(RPL_mapTiles[0x32], 0);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[0], 10);
}

TEST(Scenario, Map5IsLostWithItsOneLife) {
  startOnMap(5);
  EXPECT_EQ(RPL_lives, 1);
  for (uint8_t square : {0x65, 0x64, 0x66}) chooseOn(square, 0);  // Guards by the start and end
  EXPECT_EQ(RPL_money, 6);
  const uint16_t moneyAfter[3] = {13, 22, 35};
  for (uint16_t round = 0; round < 3; round++) {
    playRound();
    ASSERT_EQ(RPL_gameState, RPL_STATE_MAP) << "round " << round;
    EXPECT_EQ(RPL_money, moneyAfter[round]) << "round " << round;
    EXPECT_EQ(TGL_FE_MEM_saveMemory[5], round + 1);
  }
  playRound();
  EXPECT_EQ(RPL_gameState, RPL_STATE_LOST);
  EXPECT_EQ(RPL_lives, 0);
  EXPECT_EQ(RPL_round, 3);
  EXPECT_EQ(RPL_money, 39);                // the kills of the lost round still paid
  EXPECT_EQ(TGL_FE_MEM_saveMemory[5], 3);  // a lost round is not saved
  EXPECT_EQ(TGL_FE_MEM_calls.save, 3u);
  tap(BIT(TGL_BUTTON_RIGHT));
  EXPECT_EQ(RPL_gameState, RPL_STATE_LOST);
  tap(BIT(TGL_BUTTON_B));
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
  EXPECT_EQ(RPL_backColor, 255);

  // Without towers the first two creeps walk round and the game is lost at
  // once; the best round of the earlier game stays.
  for (uint8_t i = 0; i < 5; i++) tap(BIT(TGL_BUTTON_RIGHT));
  tap(BIT(TGL_BUTTON_A));
  ASSERT_EQ(RPL_mapIndex, 5);
  playRound();
  EXPECT_EQ(RPL_gameState, RPL_STATE_LOST);
  EXPECT_EQ(RPL_round, 0);
  EXPECT_EQ(RPL_lives, 0);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[5], 3);
  tap(BIT(TGL_BUTTON_A));
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
}

// Every frame of a long game with every tower type: live creeps stay within
// the array, every shot under way aims at a live creep, and the camera stays
// on the map. Holds whatever the random numbers are.
TEST(Scenario, InvariantsHoldInALongGameWithEveryTower) {
  startOnMap(4);
  RPL_money = 2000;  // a rich start, so that every tower can be tried
  const PlanStep plan[] = {{0x49, 7, 100}, {0x4E, 6, 100}, {0x37, 3, 30}, {0x37, 9, 20},
                           {0x54, 5, 60},  {0x54, 9, 40},  {0x55, 4, 45}, {0x55, 8, 30},
                           {0x53, 2, 17},  {0x52, 1, 8},   {0x27, 0, 8},  {0x49, 8, 66}};
  for (const PlanStep &step : plan) {
    chooseOn(step.square, step.item);
    ASSERT_EQ(RPL_gameState, RPL_STATE_MAP) << std::hex << int(step.square);
  }
  for (int round = 0; round < 25 && RPL_gameState == RPL_STATE_MAP; round++) {
    choose(RPL_ITEM_GO);
    for (int f = 0; f < 100000 && RPL_gameState == RPL_STATE_ROUND; f++) {
      frame(f % 40 == 0 ? BIT(TGL_BUTTON_RIGHT) | BIT(TGL_BUTTON_B) : 0);
      ASSERT_LE(RPL_creepCount, RPL_MAX_CREEPS);
      ASSERT_LE(RPL_cameraPos, 8);
      for (uint8_t square = 0; square < RPL_MAP_SQUARES; square++) {
        uint16_t w = RPL_mapTiles[square];
        if ((w & RPL_TOWER_FLAG) && (w & RPL_TOWER_PROGRESS_MASK)) {
          ASSERT_LT((w & RPL_TOWER_TARGET_MASK) >> RPL_TOWER_TARGET_SHIFT, RPL_creepCount)
              << "square " << int(square);
        }
      }
      for (uint8_t i = 0; i < RPL_creepCount; i++) {
        ASSERT_LE(RPL_creeps[i].typeFreeze & 15, 10);
        ASSERT_GT(RPL_creeps[i].healthLives & 63, 0);
      }
    }
    ASSERT_NE(RPL_gameState, RPL_STATE_ROUND);
  }
  EXPECT_GE(RPL_round, 10);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[4], RPL_round < 255 ? RPL_round : 255);
}
