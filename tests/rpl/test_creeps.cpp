// Creeps and rounds: creep types, the round schedules of every map, movement
// and thawing, walking off the path, and the end of a round.
#include <string.h>

#include <vector>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

// Builds the map word of a tower that aims at a creep slot. Progress 0 means idle. Nothing is
// masked, so each argument has to fit its field. For example, towerAiming(0, 0, 2) is 0x8000 | 2
// << 3 = 0x8010.
static uint16_t towerAiming(uint8_t type, uint8_t slot, uint8_t progress) {
  return (uint16_t)(RPL_TOWER_FLAG | type | (progress << RPL_TOWER_PROGRESS_SHIFT) |
                    (slot << RPL_TOWER_TARGET_SHIFT));
}

TEST(CreepStats, TableOfTheElevenTypes) {
  // Columns are health, frames per pixel and reward. Health ends at 63 because a creep keeps it in
  // the low six bits of healthLives, below two bits of extra lives.
  const uint8_t expected[RPL_CREEP_TYPES][3] = {{7, 2, 1},  {8, 1, 1},  {12, 2, 1}, {20, 2, 1},
                                                {13, 1, 1}, {43, 4, 2}, {20, 2, 2}, {30, 3, 2},
                                                {58, 2, 3}, {63, 1, 3}, {63, 1, 3}};
  for (uint8_t type = 0; type < RPL_CREEP_TYPES; type++) {
    uint8_t hp = 0, speed = 0, reward = 0;
    RPL_getCreepStats(type, &hp, &speed, &reward);
    EXPECT_EQ(hp, expected[type][0]) << int(type);
    EXPECT_EQ(speed, expected[type][1]) << int(type);
    EXPECT_EQ(reward, expected[type][2]) << int(type);
  }
  // No row contains 99, so any write for a type past the table would show.
  uint8_t hp = 99, speed = 99, reward = 99;
  RPL_getCreepStats(11, &hp, &speed, &reward);
  RPL_getCreepStats(255, &hp, &speed, &reward);
  EXPECT_EQ(hp, 99);
  EXPECT_EQ(speed, 99);
  EXPECT_EQ(reward, 99);
  RPL_getCreepStats(5, 0, &speed, 0);  // null outputs are skipped
  EXPECT_EQ(speed, 4);
}

TEST(AddCreep, AppendsWithFullHealthUntilTheArrayIsFull) {
  TEST_resetGame();
  RPL_loadMap(5);
  RPL_addCreep(8, 1, -12, 2);
  ASSERT_EQ(RPL_creepCount, 1);
  EXPECT_EQ(RPL_creeps[0].typeFreeze, 8);
  // Two extra lives in bits 6-7 and type 8's full health of 58 below them: 186.
  EXPECT_EQ(RPL_creeps[0].healthLives, 2 * 64 + 58);
  EXPECT_EQ(RPL_creeps[0].pathStart, 15);
  EXPECT_EQ(RPL_creeps[0].pathPosition, -12);
  RPL_addCreep(3, 2, 7, 0);  // path number 2 of two is the first again
  EXPECT_EQ(RPL_creeps[1].pathStart, 0);
  EXPECT_EQ(RPL_creeps[1].healthLives, 20);
  while (RPL_creepCount < RPL_MAX_CREEPS) RPL_addCreep(0, 0, 0, 0);
  // Copied before the refused call, so that an overwrite of the last slot is caught as well as a
  // wrong count.
  RPL_Creep last = RPL_creeps[RPL_MAX_CREEPS - 1];
  RPL_addCreep(9, 0, 5, 3);
  EXPECT_EQ(RPL_creepCount, RPL_MAX_CREEPS);
  EXPECT_EQ(memcmp(&last, &RPL_creeps[RPL_MAX_CREEPS - 1], sizeof last), 0);
}

// The index wraps within from..to after both ends are capped at 10. Index 6 in 5..200 runs over
// the six types 5 to 10 and wraps to 5; in 63..255 both ends become 10, which leaves one type.
TEST(CycleCreeps, CyclesFromLowToHighCappedAtTen) {
  struct Case {
    uint8_t index, from, to, type;
  } cases[] = {{0, 1, 5, 1},  {4, 1, 5, 5},   {5, 1, 5, 1},      {7, 1, 5, 3},  {9, 0, 0, 0},
               {3, 5, 20, 8}, {6, 5, 200, 5}, {12, 63, 255, 10}, {255, 2, 4, 2}};
  for (const Case &c : cases)
    EXPECT_EQ(RPL_cycleCreeps(c.index, c.from, c.to), c.type)
        << int(c.index) << " " << int(c.from) << ".." << int(c.to);
}

// A negative position is a creep still waiting to enter the path. Health is left out, as the test
// takes it from the stats table.
struct ExpectedCreep {
  uint8_t type, pathStart;
  int16_t position;
  uint8_t lives;
};

// The list may be shorter than count: it pins the leading slots, while count pins the size of the
// whole round.
struct ScheduleCase {
  uint8_t map;
  uint16_t round;
  uint8_t count;
  std::vector<ExpectedCreep> first;
};

// Rounds count from 0. On map 0 in round 5, types 1 to 5 repeat 10 pixels apart, and the sixth
// creep stands 20 behind the fifth and again carries an extra life. Those lives are 1 in round 5,
// 2 in round 14 and 3 in round 15, the most two bits can hold. Map 5 appends a second wave: in
// round 3, four creeps from -30 on are followed by six from -16 on, so slot order is not the order
// of arrival.
TEST(SpawnCreeps, FirstCreepsOfTheRoundsOfEveryMap) {
  const ScheduleCase cases[] = {
      {0, 0, 1, {{0, 0, -20, 0}}},
      {0,
       5,
       6,
       {{1, 0, -20, 1},
        {2, 0, -30, 0},
        {3, 0, -40, 0},
        {4, 0, -50, 0},
        {5, 0, -60, 0},
        {1, 0, -80, 1}}},
      {0,
       14,
       15,
       {{3, 0, -20, 2},
        {4, 0, -30, 0},
        {5, 0, -40, 0},
        {6, 0, -50, 0},
        {7, 0, -60, 0},
        {8, 0, -80, 2},
        {3, 0, -90, 0}}},
      {0, 15, 16, {{3, 0, -20, 3}, {4, 0, -30, 0}, {5, 0, -40, 0}}},
      {1,
       20,
       21,
       {{5, 0, -20, 3},
        {6, 12, -30, 0},
        {7, 0, -40, 0},
        {8, 12, -50, 0},
        {9, 0, -60, 0},
        {10, 12, -80, 3}}},
      {2, 1, 3, {{0, 0, -10, 0}, {0, 12, -20, 0}, {0, 0, -20, 0}}},
      {2,
       7,
       12,
       {{2, 0, -10, 1},
        {2, 12, -20, 1},
        {3, 0, -20, 0},
        {4, 0, -30, 0},
        {4, 12, -40, 0},
        {2, 0, -40, 1}}},
      {2, 60, 50, {{10, 0, -10, 3}, {10, 12, -20, 3}, {10, 0, -20, 0}}},
      {3, 0, 3, {{0, 0, -14, 0}, {0, 12, -21, 0}, {0, 0, -28, 0}}},
      {3,
       9,
       21,
       {{3, 0, -14, 1},
        {4, 12, -21, 0},
        {5, 0, -28, 0},
        {6, 12, -35, 0},
        {7, 0, -49, 1},
        {3, 12, -56, 0}}},
      {3, 40, 50, {{10, 0, -14, 3}, {10, 12, -21, 0}}},
      {4,
       8,
       24,
       {{2, 0, -20, 1},
        {3, 12, -30, 0},
        {4, 0, -40, 0},
        {5, 12, -50, 0},
        {6, 0, -70, 1},
        {7, 12, -80, 0},
        {8, 0, -90, 0},
        {2, 12, -100, 0}}},
      {5, 0, 2, {{1, 0, -30, 0}, {1, 15, -45, 0}}},
      {5,
       3,
       10,
       {{2, 0, -30, 0},
        {3, 15, -45, 0},
        {4, 0, -60, 0},
        {2, 15, -75, 0},
        {0, 0, -16, 0},
        {1, 15, -24, 0},
        {0, 0, -32, 0},
        {1, 15, -40, 0},
        {0, 0, -56, 0},
        {1, 15, -64, 0}}},
      {5,
       7,
       22,
       {{3, 0, -30, 0},
        {4, 15, -45, 0},
        {5, 0, -60, 0},
        {6, 15, -75, 0},
        {7, 0, -90, 0},
        {8, 15, -120, 0},
        {3, 0, -135, 0},
        {4, 15, -150, 0},
        {1, 0, -16, 0},
        {2, 15, -24, 0},
        {3, 0, -32, 0},
        {1, 15, -40, 0},
        {2, 0, -56, 0}}},
  };
  for (const ScheduleCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << int(c.map) << " round " << c.round);
    TEST_resetGame();
    RPL_loadMap(c.map);
    RPL_round = c.round;
    // A stale count, to show that spawning starts again from slot 0 instead of appending.
    RPL_creepCount = 9;
    RPL_spawnCreeps();
    EXPECT_EQ(RPL_creepCount, c.count);
    for (size_t i = 0; i < c.first.size(); i++) {
      const ExpectedCreep &e = c.first[i];
      uint8_t hp = 0;
      RPL_getCreepStats(e.type, &hp, 0, 0);
      EXPECT_EQ(RPL_creeps[i].typeFreeze, e.type) << "slot " << i;
      EXPECT_EQ(RPL_creeps[i].pathStart, e.pathStart) << "slot " << i;
      EXPECT_EQ(RPL_creeps[i].pathPosition, e.position) << "slot " << i;
      EXPECT_EQ(RPL_creeps[i].healthLives, e.lives * 64 + hp) << "slot " << i;
    }
  }
}

// From round 255 on the schedules see round 254: the type ranges stay
// non-empty and every creep is of a real type, while the counter counts on.
TEST(SpawnCreeps, LateRoundsPlayLikeRound254) {
  for (uint8_t map = 0; map < RPL_MAP_COUNT; map++) {
    TEST_resetGame();
    RPL_loadMap(map);
    RPL_round = 254;
    RPL_spawnCreeps();
    // A copy is needed because the next spawn overwrites the array.
    std::vector<RPL_Creep> reference(RPL_creeps, RPL_creeps + RPL_creepCount);
    ASSERT_GT(reference.size(), 0u) << "map " << int(map);
    for (const RPL_Creep &creep : reference) {
      EXPECT_EQ(creep.typeFreeze, 10) << "map " << int(map);
      EXPECT_EQ(creep.healthLives & 63, 63) << "map " << int(map);
    }
    // 256 would look like round 0 if it were cut to eight bits, and 65535 is the largest value the
    // counter holds.
    for (uint16_t round : {255, 256, 300, 1000, 65535}) {
      RPL_round = round;
      RPL_spawnCreeps();
      EXPECT_EQ(RPL_round, round);
      // Stops the test on a mismatch, so the byte comparison below covers creeps that were really
      // spawned.
      ASSERT_EQ(RPL_creepCount, reference.size()) << "map " << int(map) << " round " << round;
      EXPECT_EQ(memcmp(RPL_creeps, reference.data(), reference.size() * sizeof(RPL_Creep)), 0)
          << "map " << int(map) << " round " << round;
    }
  }
}

// A creep moves when the counter is a multiple of its speed. Counters 1 to 12 hold 12, 6, 4 and 3
// multiples of 1, 2, 3 and 4, so the creep of speed 3 goes from -30 to -26.
TEST(MoveCreeps, OnePixelEverySpeedFrames) {
  TEST_resetGame();
  RPL_loadMap(0);
  for (uint8_t type : {1, 0, 7, 5}) RPL_addCreep(type, 0, -30, 0);  // speeds 1, 2, 3, 4
  for (uint8_t counter = 1; counter <= 12; counter++) {
    RPL_updateCounter = counter;
    RPL_moveCreeps();
  }
  EXPECT_EQ(RPL_creeps[0].pathPosition, -18);
  EXPECT_EQ(RPL_creeps[1].pathPosition, -24);
  EXPECT_EQ(RPL_creeps[2].pathPosition, -26);
  EXPECT_EQ(RPL_creeps[3].pathPosition, -27);
}

// The delay stays at the full 15 for as long as any freeze is left. Were it to shrink with the
// freeze counter, the creep would move at other counters than 17.
TEST(MoveCreeps, FrozenCreepsAreSlowerAndThaw) {
  TEST_resetGame();
  RPL_loadMap(0);
  RPL_addCreep(0, 0, 10, 0);
  RPL_addCreep(0, 0, 10, 0);
  RPL_creeps[0].typeFreeze = 0xF0;  // type 0 frozen for 15 frames
  RPL_creeps[1].typeFreeze = 0xF0;
  RPL_updateCounter = 10;
  std::vector<uint8_t> moves;  // the counters at which creep 0 moved
  // Counters 11 to 25 contain one multiple of 17, and 15 calls use up the freeze, one step each.
  for (uint8_t frame = 0; frame < 15; frame++) {
    RPL_updateCounter++;
    int16_t before = RPL_creeps[0].pathPosition;
    RPL_moveCreeps();
    if (RPL_creeps[0].pathPosition != before) moves.push_back(RPL_updateCounter);
  }
  EXPECT_EQ(moves, std::vector<uint8_t>{17});  // frames per pixel 2 + 15
  EXPECT_EQ(RPL_creeps[0].pathPosition, 11);
  EXPECT_EQ(RPL_creeps[0].typeFreeze, 0);
  RPL_updateCounter = 26;
  RPL_moveCreeps();
  EXPECT_EQ(RPL_creeps[0].pathPosition, 12);  // thawed: speed 2 again
}

TEST(MoveCreeps, LeavesTheMapOnePixelPastTheEnd) {
  TEST_resetGame();
  RPL_loadMap(0);
  // The reset leaves the sound off, and the ramp sound is checked below.
  RPL_sound = 1;
  RPL_gameState = RPL_STATE_ROUND;
  // Map 0's path ends at 336. A creep that steps onto 336 stays on the map; the step to 337 takes
  // it off.
  RPL_addCreep(1, 0, 335, 0);
  RPL_addCreep(1, 0, 336, 0);
  RPL_addCreep(1, 0, 336, 0);
  RPL_addCreep(1, 0, 100, 0);
  RPL_updateCounter = 1;
  RPL_moveCreeps();
  // Slot 1 walked off; slot 2 moved down into its place and waits a frame.
  ASSERT_EQ(RPL_creepCount, 3);
  EXPECT_EQ(RPL_creeps[0].pathPosition, 336);
  EXPECT_EQ(RPL_creeps[1].pathPosition, 336);
  // The last creep also moved down a slot but still took its step, so the removal costs a frame
  // only to the creep that fills the gap.
  EXPECT_EQ(RPL_creeps[2].pathPosition, 101);
  EXPECT_EQ(RPL_lives, 19);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_RAMP);
  RPL_updateCounter = 2;
  RPL_moveCreeps();
  EXPECT_EQ(RPL_creepCount, 2);
  EXPECT_EQ(RPL_creeps[0].pathPosition, 336);
  EXPECT_EQ(RPL_lives, 18);
  RPL_updateCounter = 3;
  RPL_moveCreeps();
  EXPECT_EQ(RPL_creepCount, 1);
  EXPECT_EQ(RPL_lives, 17);
  EXPECT_EQ(RPL_gameState, RPL_STATE_ROUND);
}

// A creep with extra lives is not removed. It spends one, gets full health and goes back to just
// before the path's start, still frozen, while the player loses lives all the same. Slots do not
// shift, so only shots aimed at this creep are cancelled.
TEST(CreepFinishes, ExtraLifeRestartsTheCreep) {
  TEST_resetGame();
  RPL_loadMap(0);
  RPL_addCreep(0, 0, 300, 2);
  RPL_addCreep(1, 0, 20, 0);
  RPL_creeps[0].typeFreeze = 0x50;
  RPL_creeps[0].healthLives = 2 * 64 + 3;
  RPL_mapTiles[0x00] = towerAiming(0, 0, 3);
  RPL_mapTiles[0x02] = towerAiming(4, 1, 2);
  RPL_creepFinishes(0);
  ASSERT_EQ(RPL_creepCount, 2);
  EXPECT_EQ(RPL_creeps[0].pathPosition, -5);
  // One extra life is left and the health of 3 is refilled to type 0's 7.
  EXPECT_EQ(RPL_creeps[0].healthLives, 1 * 64 + 7);
  EXPECT_EQ(RPL_creeps[0].typeFreeze, 0x50);
  EXPECT_EQ(RPL_lives, 19);
  EXPECT_EQ(RPL_mapTiles[0x00], towerAiming(0, 0, 0));
  EXPECT_EQ(RPL_mapTiles[0x02], towerAiming(4, 1, 2));
}

// A finishing creep costs as many lives as its reward: type 8 takes 3, so 2 lives become -1. From
// -127 the result would be -130, below what int8_t can hold, hence the stop at -128.
TEST(CreepFinishes, LosesTheGameAtZeroLivesOrBelow) {
  struct Case {
    int8_t lives;
    uint8_t type;
    int8_t after;
    uint8_t state;
  } cases[] = {{2, 8, -1, RPL_STATE_LOST},
               {1, 0, 0, RPL_STATE_LOST},
               {3, 5, 1, RPL_STATE_ROUND},
               {-127, 9, -128, RPL_STATE_LOST},  // stops at -128, never wraps to positive
               {-128, 9, -128, RPL_STATE_LOST}};
  for (const Case &c : cases) {
    TEST_resetGame();
    RPL_loadMap(0);
    RPL_gameState = RPL_STATE_ROUND;
    RPL_lives = c.lives;
    RPL_addCreep(c.type, 0, 337, 0);
    RPL_creepFinishes(0);
    EXPECT_EQ(RPL_lives, c.after) << int(c.lives) << " type " << int(c.type);
    EXPECT_EQ(RPL_gameState, c.state) << int(c.lives) << " type " << int(c.type);
    EXPECT_EQ(RPL_creepCount, 0);
  }
}

// Towers refer to creeps by slot, so a removal must adjust the map words too. Targets above the
// removed slot drop by one and keep their progress, those on it lose their progress, and lower
// ones stay as they are.
TEST(CreepEnds, RemovalShiftsSlotsAndTargets) {
  TEST_resetGame();
  RPL_loadMap(0);
  // Each type equals its first slot number, which makes the shift visible in the types.
  for (uint8_t i = 0; i < 5; i++) RPL_addCreep(i, 0, (int16_t)(10 * i), 0);
  // The upgrade bit must survive the change of the target field next to it.
  RPL_mapTiles[0x00] = (uint16_t)(towerAiming(2, 4, 3) | RPL_TOWER_UPGRADE_1);
  RPL_mapTiles[0x02] = towerAiming(0, 2, 5);
  RPL_mapTiles[0x20] = towerAiming(6, 1, 2);
  RPL_mapTiles[0x22] = towerAiming(5, 3, 0);  // idle, its target field shifts too
  RPL_creepEnds(2);
  ASSERT_EQ(RPL_creepCount, 4);
  const uint8_t types[] = {0, 1, 3, 4};
  for (uint8_t i = 0; i < 4; i++) EXPECT_EQ(RPL_creeps[i].typeFreeze, types[i]) << int(i);
  EXPECT_EQ(RPL_creeps[3].pathPosition, 40);
  EXPECT_EQ(RPL_mapTiles[0x00], towerAiming(2, 3, 3) | RPL_TOWER_UPGRADE_1);
  // The shot is cancelled but the target stays 2, although that slot now holds the former creep 3.
  EXPECT_EQ(RPL_mapTiles[0x02], towerAiming(0, 2, 0));
  EXPECT_EQ(RPL_mapTiles[0x20], towerAiming(6, 1, 2));
  EXPECT_EQ(RPL_mapTiles[0x22], towerAiming(5, 2, 0));
  EXPECT_EQ(RPL_mapTiles[0x11], RPL_PATH_START);  // path squares untouched
  // Nothing shifts here; the tower retargeted to slot 3 above just loses its progress.
  RPL_creepEnds(3);                               // the last slot
  EXPECT_EQ(RPL_creepCount, 3);
  EXPECT_EQ(RPL_mapTiles[0x00], towerAiming(2, 3, 0) | RPL_TOWER_UPGRADE_1);
}

// The bonus is 5 plus a quarter of the round, rounded down: round 7 pays 5 + 1, so 10 becomes 16.
// The best value is the number of rounds finished, round + 1, held at 255 to fit its byte, and it
// is saved only when it beats the stored one. Round 7 with a best of 8 therefore writes nothing.
TEST(EndRound, PaysTheBonusAndKeepsTheBestRound) {
  struct Case {
    uint16_t round;
    uint8_t storedBest;
    uint16_t money;
    uint8_t best;
    uint32_t writes;
  } cases[] =
      {
          {0, 0, 15, 1, 1},         {0, 3, 15, 3, 0},   {7, 8, 16, 8, 0},
          {8, 8, 17, 9, 1},         {40, 2, 25, 41, 1}, {254, 200, 78, 255, 1},
          {255, 255, 78, 255, 0},  // round 256 does not drop the best to 0
          {1000, 255, 265, 255, 0},
      };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "round " << c.round);
    TEST_resetGame();
    RPL_loadMap(4);
    // Map 4's best sits in save slot 4. Setting the memory directly keeps this out of the count of
    // saves checked below.
    TGL_FE_MEM_saveMemory[4] = c.storedBest;
    RPL_gameState = RPL_STATE_ROUND;
    RPL_money = 10;
    RPL_round = c.round;
    RPL_endRound();
    EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
    EXPECT_EQ(RPL_money, c.money);
    // The counter itself is not capped: after round 255 comes 256, though the stored best stays at
    // 255.
    EXPECT_EQ(RPL_round, c.round + 1);
    EXPECT_EQ(TGL_load(4), c.best);
    EXPECT_EQ(TGL_FE_MEM_saveMemory[4], c.best);
    EXPECT_EQ(TGL_FE_MEM_calls.save, c.writes);
    EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  }
}
