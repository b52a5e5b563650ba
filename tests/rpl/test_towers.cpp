// Towers: stats and upgrades, who may attack whom, the range test, the tower
// tick, landing shots (freeze, shock, knock-back, splash, kill, split) and
// the Magic tower's aura.
#include <string.h>

#include <string>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

static uint16_t towerWord(uint8_t type, uint8_t slot = 0, uint8_t progress = 0,
                          uint16_t upgrades = 0) {
  return (uint16_t)(RPL_TOWER_FLAG | type | upgrades | (progress << RPL_TOWER_PROGRESS_SHIFT) |
                    (slot << RPL_TOWER_TARGET_SHIFT));
}

static uint8_t progressOf(uint16_t w) {
  return (uint8_t)((w & RPL_TOWER_PROGRESS_MASK) >> RPL_TOWER_PROGRESS_SHIFT);
}
static uint8_t targetOf(uint16_t w) {
  return (uint8_t)((w & RPL_TOWER_TARGET_MASK) >> RPL_TOWER_TARGET_SHIFT);
}
static uint8_t healthOf(uint8_t slot) {
  return RPL_creeps[slot].healthLives & 63;
}

// The generator state after n draws from state.
static uint8_t stateAfterDraws(uint8_t state, uint8_t n) {
  uint8_t saved = TEST_RANDOM_STATE;
  TEST_RANDOM_STATE = state;
  for (uint8_t i = 0; i < n; i++) TGL_random();
  uint8_t result = TEST_RANDOM_STATE;
  TEST_RANDOM_STATE = saved;
  return result;
}

// A generator state whose next number is (or is not) a multiple of m.
static uint8_t stateDrawingMultipleOf(uint8_t m, bool multiple) {
  for (uint16_t s = 0; s < 256; s++) {
    TEST_RANDOM_STATE = (uint8_t)s;
    bool isMultiple = TGL_random() % m == 0;
    if (isMultiple == multiple) return (uint8_t)s;
  }
  ADD_FAILURE() << "no such state";
  return 0;
}

// Map 0 with creeps on the first run of its path, which goes down column 1
// from (12, 12): a creep at position p stands at (12, 12 + p).
static void setUpMap0(void) {
  TEST_resetGame();
  RPL_loadMap(0);
  RPL_gameState = RPL_STATE_ROUND;
}

TEST(TowerStats, BaseTableAndUpgradeCost) {
  const uint8_t expected[RPL_TOWER_TYPES][6] = {
      {30, 5, 2, 8, 0x21, 5},    {27, 7, 2, 8, 0x31, 5},   {26, 6, 0, 17, 0x12, 11},
      {35, 7, 4, 30, 0x43, 20},  {60, 4, 3, 45, 0x12, 30}, {25, 7, 2, 60, 0x53, 40},
      {40, 3, 7, 100, 0x01, 66}, {38, 5, 8, 100, 0x01, 66}};
  for (uint8_t t = 0; t < RPL_TOWER_TYPES; t++) {
    uint8_t range = 0, speed = 0, damage = 0, price = 0, upgrades = 0;
    RPL_getTowerStats(towerWord(t), &range, &speed, &damage, &price, &upgrades);
    EXPECT_EQ(range, expected[t][0]) << int(t);
    EXPECT_EQ(speed, expected[t][1]) << int(t);
    EXPECT_EQ(damage, expected[t][2]) << int(t);
    EXPECT_EQ(price, expected[t][3]) << int(t);
    EXPECT_EQ(upgrades, expected[t][4]) << int(t);
    EXPECT_EQ(RPL_getUpgradeCost(towerWord(t, 3, 2, RPL_TOWER_UPGRADE_1)), expected[t][5])
        << int(t);
  }
  EXPECT_EQ(RPL_getUpgradeCost(0x0007), 0);
  // Only the plain words 0x8000..0x8007 have base stats.
  for (uint16_t w : {0x0000, 0x0006, 0x8008, 0x8080, 0x8103, 0xFFFF}) {
    uint8_t range = 99, speed = 99, damage = 99, price = 99, upgrades = 99;
    RPL_getTowerStats(w, &range, &speed, &damage, &price, &upgrades);
    EXPECT_EQ(range + speed + damage + price + upgrades, 5 * 99) << w;
  }
  uint8_t price = 0;
  RPL_getTowerStats(0x8005, 0, 0, 0, &price, 0);
  EXPECT_EQ(price, 60);
}

TEST(TowerStats, InstanceStatsApplyTheBoughtUpgrades) {
  const uint16_t U1 = RPL_TOWER_UPGRADE_1, U2 = RPL_TOWER_UPGRADE_2;
  struct Case {
    uint16_t word;
    uint8_t range, damage, speed;
  } cases[] = {
      {towerWord(0), 30, 2, 5},           {towerWord(0, 0, 0, U1), 37, 2, 5},
      {towerWord(0, 0, 0, U2), 30, 2, 3}, {towerWord(0, 9, 4, U1 | U2), 37, 2, 3},
      {towerWord(1, 0, 0, U1), 33, 2, 7}, {towerWord(1, 0, 0, U2), 27, 3, 7},
      {towerWord(2, 0, 0, U1), 26, 0, 4}, {towerWord(2, 0, 0, U2), 32, 0, 6},
      {towerWord(3, 0, 0, U1), 35, 6, 7}, {towerWord(3, 0, 0, U2), 35, 4, 7},
      {towerWord(4, 0, 0, U1), 60, 3, 2}, {towerWord(4, 0, 0, U2), 75, 3, 4},
      {towerWord(5, 0, 0, U1), 25, 3, 7}, {towerWord(5, 0, 0, U2), 25, 2, 7},
      {towerWord(6, 0, 0, U1), 50, 7, 3}, {towerWord(6, 0, 0, U2), 40, 7, 3},
      {towerWord(7, 0, 0, U1), 47, 8, 5}, {towerWord(7, 1, 1, U1 | U2), 47, 8, 5},
  };
  for (const Case &c : cases) {
    uint8_t range = 0, damage = 0, speed = 0;
    RPL_getTowerInstanceStats(c.word, &range, &damage, &speed);
    EXPECT_EQ(range, c.range) << std::hex << c.word;
    EXPECT_EQ(damage, c.damage) << std::hex << c.word;
    EXPECT_EQ(speed, c.speed) << std::hex << c.word;
  }
  uint8_t range = 99;
  RPL_getTowerInstanceStats(0x0005, &range, 0, 0);
  EXPECT_EQ(range, 99);
}

TEST(CanAttack, Matrix) {
  // Rows tower types 0..7, columns creep types 0..10.
  const char *matrix[RPL_TOWER_TYPES] = {"11111110110", "11110110110", "11111111110",
                                         "11111111110", "11111110110", "11111111110",
                                         "11111111111", "11111111111"};
  for (uint8_t t = 0; t < RPL_TOWER_TYPES; t++)
    for (uint8_t c = 0; c < RPL_CREEP_TYPES; c++)
      EXPECT_EQ(RPL_canAttack(towerWord(t, 5, 3, RPL_TOWER_UPGRADE_1), c), matrix[t][c] - '0')
          << "tower " << int(t) << " creep " << int(c);
}

TEST(IsWithinRange, DistanceRoundedDownAndBothDifferences) {
  struct Case {
    int8_t x, y, x2, y2;
    uint8_t range, inRange;
  } cases[] = {
      {0, 0, 18, 24, 30, 1},     {0, 0, 22, 21, 30, 1},
      {0, 0, 31, 0, 30, 0},      {40, 40, 9, 40, 30, 0},
      {40, 40, 10, 40, 30, 1},   {0, 0, 22, 22, 30, 0},  // 968: root 31
      {-10, -10, 10, 10, 28, 1}, {-10, -10, 10, 10, 27, 0},
      {5, 5, 5, 5, 0, 1},        {100, 10, -100, 10, 200, 1},
      {0, 0, 0, 13, 12, 0},      {0, 0, 8, 9, 12, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RPL_isWithinRange(c.x, c.y, c.x2, c.y2, c.range), c.inRange)
        << int(c.x) << "," << int(c.y) << " to " << int(c.x2) << "," << int(c.y2) << " range "
        << int(c.range);
}

// For every range and horizontal difference, the vertical differences on
// both sides of the edge, where the rounded-down root of the squared
// distance passes the range: in range exactly up to the edge.
TEST(IsWithinRange, EdgeOfEveryRange) {
  for (int range = 0; range < 256; range++) {
    int edge = range;  // the largest vertical difference still in range
    for (int dx = 0; dx < 256; dx++) {
      if (dx > range) edge = -1;
      while (edge >= 0 && TGL_sqrt((uint32_t)(dx * dx + edge * edge)) > (uint32_t)range) edge--;
      for (int dy : {edge, edge + 1}) {
        if (dy < 0 || dy > 255) continue;
        // From -128 the differences reach 0..255 in signed bytes.
        ASSERT_EQ(
            RPL_isWithinRange(-128, -128, (int8_t)(dx - 128), (int8_t)(dy - 128), (uint8_t)range),
            dy == edge ? 1 : 0)
            << "dx " << dx << " dy " << dy << " range " << range;
      }
    }
  }
}

// The tower takes the lowest slot it may shoot that is on the map and in
// range.
TEST(TowerTick, TargetsTheFirstCreepItMayShoot) {
  setUpMap0();
  RPL_addCreep(0, 0, -5, 0);   // still waiting
  RPL_addCreep(7, 0, 10, 0);   // a Guard cannot attack type 7
  RPL_addCreep(0, 0, 200, 0);  // at (68, 28), out of range
  RPL_addCreep(2, 0, 10, 0);   // at (12, 22)
  RPL_addCreep(0, 0, 12, 0);
  RPL_mapTiles[0x22] = towerWord(0, 9, 0, RPL_TOWER_UPGRADE_1);
  RPL_mapTiles[0x2C] = towerWord(0);  // nothing within 30 pixels of (100, 20)
  RPL_towerTick();
  EXPECT_EQ(RPL_mapTiles[0x22], towerWord(0, 3, 5, RPL_TOWER_UPGRADE_1));
  EXPECT_EQ(RPL_mapTiles[0x2C], towerWord(0));
}

TEST(TowerTick, IceSkipsFrozenCreeps) {
  setUpMap0();
  RPL_addCreep(0, 0, 10, 0);
  RPL_addCreep(0, 0, 11, 0);
  RPL_creeps[0].typeFreeze = 0x30;
  RPL_mapTiles[0x02] = towerWord(2);
  RPL_mapTiles[0x03] = towerWord(0);  // a Guard shoots the frozen creep
  RPL_towerTick();
  EXPECT_EQ(RPL_mapTiles[0x02], towerWord(2, 1, 6));
  EXPECT_EQ(RPL_mapTiles[0x03], towerWord(0, 0, 5));
}

// A one-square tower measures its range from its square's centre, a 2 x 2
// tower from the corner its four squares share. Each creep below is in
// range from the one point and out of range from the other.
TEST(TowerTick, RangeIsMeasuredFromTheTowersCentre) {
  struct Case {
    uint8_t type, square;
    int16_t position;  // at (12, 12 + position)
    uint8_t targeted;
  } cases[] = {
      {6, 0x00, 34, 1},  // from (8, 8): 38.2; from (4, 4) dy = 42 > 40
      {7, 0x00, 32, 1},  // from (8, 8): 36.2; from (4, 4) dy = 40 > 38
      {7, 0x00, 35, 0},  // dy = 39 > 38
      {0, 0x44, 10, 1},  // from (36, 36): 27.8; from (40, 40): 33.3 > 30
  };
  for (const Case &c : cases) {
    setUpMap0();
    RPL_addCreep(0, 0, c.position, 0);
    RPL_mapTiles[c.square] = towerWord(c.type);
    RPL_towerTick();
    uint8_t speed = 0;
    RPL_getTowerInstanceStats(towerWord(c.type), 0, 0, &speed);
    EXPECT_EQ(RPL_mapTiles[c.square], c.targeted ? towerWord(c.type, 0, speed) : towerWord(c.type))
        << "type " << int(c.type) << " position " << c.position;
  }
}

// Ticks on which the tower's shots land, over n ticks with a creep in range
// that never dies.
static std::string landingTicks(uint16_t tower, uint8_t n) {
  setUpMap0();
  RPL_addCreep(9, 0, 10, 0);
  RPL_mapTiles[0x22] = tower;
  std::string ticks;
  for (uint8_t tick = 0; tick < n; tick++) {
    RPL_creeps[0].healthLives = 63;
    RPL_towerTick();
    if (healthOf(0) != 63) ticks += std::to_string(tick) + " ";
  }
  return ticks;
}

TEST(TowerTick, ShotsLandAfterSpeedTicks) {
  EXPECT_EQ(landingTicks(towerWord(0), 20), "5 11 17 ");  // Guard: every 6 ticks
  EXPECT_EQ(landingTicks(towerWord(0, 0, 0, RPL_TOWER_UPGRADE_1 | RPL_TOWER_UPGRADE_2), 13),
            "3 7 11 ");
  EXPECT_EQ(landingTicks(towerWord(4, 0, 0, RPL_TOWER_UPGRADE_1), 10), "2 5 8 ");  // Sniper
  EXPECT_EQ(landingTicks(towerWord(6), 9), "3 7 ");
}

TEST(TowerTick, LandingLeavesTheTowerIdle) {
  setUpMap0();
  RPL_addCreep(1, 0, 10, 0);
  RPL_addCreep(1, 0, 12, 0);
  RPL_mapTiles[0x22] = towerWord(0, 1, 1, RPL_TOWER_UPGRADE_2);
  RPL_towerTick();
  EXPECT_EQ(healthOf(1), 6);
  EXPECT_EQ(RPL_mapTiles[0x22], towerWord(0, 1, 0, RPL_TOWER_UPGRADE_2));
  RPL_towerTick();
  EXPECT_EQ(RPL_mapTiles[0x22], towerWord(0, 0, 3, RPL_TOWER_UPGRADE_2));
}

// Two towers aim at one creep; the first shot kills it. The other tower's
// shot never lands: it goes idle at once and, visited before the killer in
// the tick, looks for a new target at the next tick.
TEST(TowerTick, AKillStopsEveryShotAtTheCreep) {
  setUpMap0();
  RPL_sound = 1;
  RPL_addCreep(0, 0, 10, 0);
  RPL_addCreep(1, 0, 14, 0);
  RPL_creeps[0].healthLives = 2;
  RPL_mapTiles[0x02] = towerWord(1, 0, 4);
  RPL_mapTiles[0x22] = towerWord(0, 0, 1);
  RPL_mapTiles[0x24] = towerWord(0, 1, 3);
  RPL_towerTick();
  ASSERT_EQ(RPL_creepCount, 1);
  EXPECT_EQ(RPL_money, 11);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_NOISE);
  EXPECT_EQ(RPL_mapTiles[0x02], towerWord(1, 0, 0));
  EXPECT_EQ(RPL_mapTiles[0x22], towerWord(0, 0, 0));
  EXPECT_EQ(RPL_mapTiles[0x24], towerWord(0, 0, 2));  // its creep moved down a slot
  EXPECT_EQ(healthOf(0), 8);
  RPL_towerTick();
  EXPECT_EQ(RPL_mapTiles[0x02], towerWord(1, 0, 7));
  EXPECT_EQ(RPL_mapTiles[0x22], towerWord(0, 0, 5));
}

TEST(TowerHits, IceFreezesWithoutDrawing) {
  setUpMap0();
  RPL_addCreep(0, 0, 10, 0);
  RPL_addCreep(3, 0, 10, 0);
  RPL_creeps[0].typeFreeze = 0x20;
  TEST_RANDOM_STATE = 77;
  RPL_towerHits(towerWord(2, 0, 1), 0);
  RPL_towerHits(towerWord(2, 1, 1, RPL_TOWER_UPGRADE_1), 0);
  EXPECT_EQ(RPL_creeps[0].typeFreeze, 0xF0);
  EXPECT_EQ(RPL_creeps[1].typeFreeze, 0x73);  // type 3 thaws sooner
  EXPECT_EQ(healthOf(0), 7);
  EXPECT_EQ(healthOf(1), 20);
  EXPECT_EQ(TEST_RANDOM_STATE, 77);
}

TEST(TowerHits, ShockFreezesOnAQuarterOfTheDraws) {
  struct Case {
    uint16_t upgrades;
    bool multipleOf4;
    uint8_t draws, frozen;
  } cases[] = {{RPL_TOWER_UPGRADE_2, true, 1, 1},
               {RPL_TOWER_UPGRADE_2, false, 2, 0},
               {RPL_TOWER_UPGRADE_1, true, 1, 0},
               {0, false, 1, 0}};
  for (const Case &c : cases) {
    setUpMap0();
    RPL_addCreep(3, 0, 10, 0);
    uint8_t state = stateDrawingMultipleOf(4, c.multipleOf4);
    TEST_RANDOM_STATE = state;
    RPL_towerHits(towerWord(3, 0, 1, c.upgrades), 0);
    EXPECT_EQ(TEST_RANDOM_STATE, stateAfterDraws(state, c.draws)) << c.upgrades;
    EXPECT_EQ(RPL_creeps[0].typeFreeze, c.frozen ? 0x73 : 0x03) << c.upgrades;
    EXPECT_EQ(healthOf(0), c.upgrades == RPL_TOWER_UPGRADE_1 ? 14 : 16) << c.upgrades;
  }
}

TEST(TowerHits, WaterKnocksBackOnATenthOfTheDraws) {
  struct Case {
    uint8_t type;
    bool multipleOf10;
    int16_t position;
  } cases[] = {{6, true, 20}, {6, false, 30}, {0, true, 30}, {3, true, 30},
               {4, true, 30}, {5, true, 30},  {7, true, 30}};
  for (const Case &c : cases) {
    setUpMap0();
    RPL_addCreep(8, 0, 30, 0);
    uint8_t state = stateDrawingMultipleOf(10, c.multipleOf10);
    TEST_RANDOM_STATE = state;
    RPL_towerHits(towerWord(c.type), 0);
    EXPECT_EQ(RPL_creeps[0].pathPosition, c.position) << int(c.type);
    EXPECT_EQ(TEST_RANDOM_STATE, stateAfterDraws(state, 1)) << int(c.type);
    EXPECT_EQ(RPL_creeps[0].typeFreeze, 8);
  }
  setUpMap0();
  RPL_addCreep(8, 0, 30, 0);
  RPL_towerHits(towerWord(6), 0);
  EXPECT_EQ(healthOf(0), 51);  // the knock-back comes with the normal damage
}

TEST(TowerHits, SplashHitsNeighboursIncludingWaitingCreepsButNeverKills) {
  setUpMap0();
  RPL_addCreep(0, 0, -5, 0);  // waiting creeps stand on the start square's centre
  RPL_addCreep(0, 0, 4, 0);   // the target, at (12, 16)
  RPL_addCreep(0, 0, -10, 1);
  RPL_addCreep(0, 0, 16, 0);  // at (12, 28): exactly 12 away
  RPL_addCreep(0, 0, 17, 0);  // 13 away
  RPL_addCreep(10, 0, -15, 0);
  RPL_addCreep(2, 0, 5, 0);  // at (12, 17)
  RPL_creeps[0].healthLives = 3;
  RPL_creeps[2].healthLives = 64 + 1;
  RPL_creeps[6].healthLives = 4;  // exactly the splash damage
  uint8_t state = TEST_RANDOM_STATE;
  RPL_towerHits(towerWord(7, 1, 1), 0);  // FIRE: damage 8, splash 4
  EXPECT_EQ(RPL_creepCount, 6);          // the target died, nobody else
  EXPECT_EQ(RPL_money, 11);
  EXPECT_EQ(RPL_creeps[0].healthLives, 1);
  EXPECT_EQ(RPL_creeps[1].healthLives, 64 + 1);
  EXPECT_EQ(healthOf(2), 3);
  EXPECT_EQ(healthOf(3), 7);
  EXPECT_EQ(healthOf(4), 59);
  EXPECT_EQ(healthOf(5), 1);
  // One draw for the direct hit and one for each of the five splashes.
  EXPECT_EQ(TEST_RANDOM_STATE, stateAfterDraws(state, 6));
  RPL_towerHits(towerWord(7, 0, 1), 1);
  EXPECT_EQ(RPL_creeps[0].healthLives, 1);
}

TEST(TowerHits, CannonSplashSkipsWhatItCannotAttack) {
  setUpMap0();
  RPL_addCreep(0, 0, 20, 0);
  RPL_addCreep(4, 0, 21, 0);
  RPL_addCreep(7, 0, 22, 0);
  RPL_addCreep(2, 0, 23, 0);
  RPL_towerHits(towerWord(1, 0, 1, RPL_TOWER_UPGRADE_2), 0);  // damage 3, splash 1
  EXPECT_EQ(healthOf(0), 4);
  EXPECT_EQ(healthOf(1), 13);
  EXPECT_EQ(healthOf(2), 30);
  EXPECT_EQ(healthOf(3), 11);
  RPL_towerHits(towerWord(0, 0, 1), 0);  // other towers do not splash
  EXPECT_EQ(healthOf(0), 2);
  EXPECT_EQ(healthOf(3), 11);
}

TEST(TowerHits, KillPaysTheRewardAndUsesAnExtraLife) {
  setUpMap0();
  RPL_sound = 1;
  RPL_money = 100;
  RPL_addCreep(8, 0, 30, 2);
  RPL_creeps[0].healthLives = 2 * 64 + 3;
  RPL_towerHits(towerWord(4), 0);
  ASSERT_EQ(RPL_creepCount, 1);
  EXPECT_EQ(RPL_money, 103);
  EXPECT_EQ(RPL_creeps[0].healthLives, 64 + 58);
  EXPECT_EQ(RPL_creeps[0].pathPosition, -5);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_NOISE);
  RPL_creeps[0].healthLives = 64 + 3;
  RPL_towerHits(towerWord(4), 0);
  EXPECT_EQ(RPL_creeps[0].healthLives, 58);
  RPL_creeps[0].healthLives = 3;
  RPL_towerHits(towerWord(4), 0);
  EXPECT_EQ(RPL_creepCount, 0);
  EXPECT_EQ(RPL_money, 109);
}

// A type-6 creep splits into two type-0 creeps on its own path, at its
// position and 5 pixels behind, also when an extra life restarts it; a full
// array keeps only what fits.
TEST(TowerHits, Type6SplitsOnItsOwnPath) {
  struct Case {
    uint8_t others, lives;
    uint8_t added;
  } cases[] = {{0, 0, 2}, {48, 0, 2}, {49, 0, 1}, {3, 1, 2}, {48, 1, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.others) << " others, lives " << int(c.lives));
    TEST_resetGame();
    RPL_loadMap(1);
    for (uint8_t i = 0; i < c.others / 2; i++) RPL_addCreep(1, 0, -100, 0);
    RPL_addCreep(6, 1, 50, 0);  // the second path, offset 12
    uint8_t slot = (uint8_t)(RPL_creepCount - 1);
    while (RPL_creepCount < c.others + 1) RPL_addCreep(1, 0, -100, 0);
    RPL_creeps[slot].healthLives = (uint8_t)(c.lives * 64 + 2);
    RPL_towerHits(towerWord(0, slot, 1), 0);
    EXPECT_EQ(RPL_money, 12);
    uint8_t kept = (uint8_t)(c.others + (c.lives ? 1 : 0));
    ASSERT_EQ(RPL_creepCount, kept + c.added);
    if (c.lives) {
      EXPECT_EQ(RPL_creeps[slot].typeFreeze, 6);
      EXPECT_EQ(RPL_creeps[slot].pathPosition, -5);
      EXPECT_EQ(RPL_creeps[slot].healthLives, (c.lives - 1) * 64 + 20);
    }
    for (uint8_t i = 0; i < c.added; i++) {
      const RPL_Creep &split = RPL_creeps[kept + i];
      EXPECT_EQ(split.typeFreeze, 0);
      EXPECT_EQ(split.healthLives, 7);
      EXPECT_EQ(split.pathStart, 12);
      EXPECT_EQ(split.pathPosition, 50 - 5 * i);
    }
  }
}

// Far back in the queue, a knock-back and the second creep of a split stop
// at the lowest path position instead of wrapping round past the path's end.
TEST(TowerHits, MovesBackStopAtTheLowestPosition) {
  setUpMap0();
  RPL_addCreep(8, 0, INT16_MIN + 5, 0);
  TEST_RANDOM_STATE = stateDrawingMultipleOf(10, true);
  RPL_towerHits(towerWord(6), 0);
  EXPECT_EQ(RPL_creeps[0].pathPosition, INT16_MIN);

  TEST_resetGame();
  RPL_loadMap(1);
  RPL_addCreep(6, 1, INT16_MIN + 2, 0);
  RPL_creeps[0].healthLives = 2;
  RPL_towerHits(towerWord(0, 0, 1), 0);
  ASSERT_EQ(RPL_creepCount, 2);
  EXPECT_EQ(RPL_creeps[0].pathPosition, INT16_MIN + 2);
  EXPECT_EQ(RPL_creeps[1].pathPosition, INT16_MIN);
}

TEST(Aura, SpeedsUpTheEightNeighboursOnTheGrid) {
  TEST_resetGame();
  for (uint8_t s = 0; s < RPL_MAP_SQUARES; s++) RPL_mapTiles[s] = towerWord(0, 1, 5);
  RPL_mapTiles[0x45] = towerWord(5, 0, 0, RPL_TOWER_UPGRADE_2);
  RPL_mapTiles[0x46] = towerWord(7, 2, 1);
  RPL_mapTiles[0x54] = 0x0005;  // a path square is left alone
  RPL_updateCounter = 0x45 ^ 8;
  RPL_applySpeedAura(0x45);
  for (uint8_t s = 0; s < RPL_MAP_SQUARES; s++) {
    uint8_t expected = 5;
    if (s == 0x34 || s == 0x35 || s == 0x36 || s == 0x44 || s == 0x55 || s == 0x56) expected = 4;
    if (s == 0x45) expected = 0;
    if (s == 0x46) expected = 1;  // a shot about to land is not skipped
    if (s == 0x54) continue;
    EXPECT_EQ(progressOf(RPL_mapTiles[s]), expected) << std::hex << int(s);
  }
  EXPECT_EQ(RPL_mapTiles[0x54], 0x0005);
  EXPECT_EQ(targetOf(RPL_mapTiles[0x34]), 1);
  for (uint8_t x = 1; x < 8; x++) {  // not its turn
    RPL_updateCounter = (uint8_t)(0x45 ^ 8 ^ x);
    RPL_applySpeedAura(0x45);
    EXPECT_EQ(progressOf(RPL_mapTiles[0x34]), 4) << int(x);
  }
}

TEST(Aura, StopsAtTheGridsEdges) {
  struct Case {
    uint8_t center;
    uint8_t affected[8];
    uint8_t count;
  } cases[] = {{0x4F, {0x3E, 0x3F, 0x4E, 0x5E, 0x5F}, 5},
               {0x40, {0x30, 0x31, 0x41, 0x50, 0x51}, 5},
               {0x00, {0x01, 0x10, 0x11}, 3},
               {0x7F, {0x6E, 0x6F, 0x7E}, 3}};
  for (const Case &c : cases) {
    TEST_resetGame();
    for (uint8_t s = 0; s < RPL_MAP_SQUARES; s++) RPL_mapTiles[s] = towerWord(3, 0, 6);
    RPL_updateCounter = c.center;
    RPL_applySpeedAura(c.center);
    for (uint8_t s = 0; s < RPL_MAP_SQUARES; s++) {
      bool affected = false;
      for (uint8_t i = 0; i < c.count; i++) affected = affected || c.affected[i] == s;
      EXPECT_EQ(progressOf(RPL_mapTiles[s]), affected ? 5 : 6)
          << "centre " << std::hex << int(c.center) << " square " << int(s);
    }
  }
}

// In the tick, only a Magic tower with the aura acts, once every 8 ticks of
// the counter relative to its square.
TEST(Aura, ActsFromTheTowerTick) {
  TEST_resetGame();
  RPL_mapTiles[0x10] = towerWord(5, 0, 0, RPL_TOWER_UPGRADE_2);
  RPL_mapTiles[0x13] = towerWord(5, 0, 0, RPL_TOWER_UPGRADE_1);
  RPL_mapTiles[0x11] = towerWord(0, 0, 4);
  RPL_mapTiles[0x12] = towerWord(0, 0, 4);
  RPL_updateCounter = 0x10 ^ 16;
  RPL_towerTick();  // the aura makes it 3, then its own countdown 2
  EXPECT_EQ(progressOf(RPL_mapTiles[0x11]), 2);
  EXPECT_EQ(progressOf(RPL_mapTiles[0x12]), 3);
  RPL_updateCounter = 0x10 ^ 19;
  RPL_towerTick();
  EXPECT_EQ(progressOf(RPL_mapTiles[0x11]), 1);
  EXPECT_EQ(progressOf(RPL_mapTiles[0x12]), 2);
}
