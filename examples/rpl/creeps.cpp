// Creeps: their types, the round schedules that fill the creep array, their
// movement and thawing, walking off the path, and the end of a round.
#include <string.h>

#include "rpl.h"

struct RPL_CreepType {
  uint8_t health;  // full health, at most 63
  uint8_t speed;   // frames per pixel walked
  uint8_t reward;  // money when killed, lives lost when it walks off
};

static const RPL_CreepType RPL_creepTypes[RPL_CREEP_TYPES] = {
    {7, 2, 1},  {8, 1, 1},  {12, 2, 1}, {20, 2, 1}, {13, 1, 1}, {43, 4, 2},
    {20, 2, 2}, {30, 3, 2}, {58, 2, 3}, {63, 1, 3}, {63, 1, 3},
};

// Frozen creeps count this much slower.
#define RPL_FROZEN_SLOWDOWN 15
// The round counter the schedules see at most: from 255 on their 8-bit
// parameters would wrap and leave empty or reversed type ranges.
#define RPL_SCHEDULE_MAX_ROUND 254

void RPL_getCreepStats(uint8_t creep, uint8_t *hp, uint8_t *speed, uint8_t *reward) {
  if (creep >= RPL_CREEP_TYPES) return;
  if (hp) *hp = RPL_creepTypes[creep].health;
  if (speed) *speed = RPL_creepTypes[creep].speed;
  if (reward) *reward = RPL_creepTypes[creep].reward;
}

void RPL_addCreep(uint8_t creep, uint8_t pathIndex, int16_t position, uint8_t lives) {
  if (RPL_creepCount >= RPL_MAX_CREEPS) return;
  uint8_t health = 0;
  RPL_getCreepStats(creep, &health, 0, 0);
  RPL_Creep *record = &RPL_creeps[RPL_creepCount];
  record->typeFreeze = creep;
  record->healthLives = (uint8_t)(lives * 64 + health);
  record->pathStart = RPL_findPath(pathIndex);
  record->pathPosition = position;
  RPL_creepCount++;
}

uint8_t RPL_cycleCreeps(uint8_t index, uint8_t levelFrom, uint8_t levelTo) {
  uint8_t lo = RPL_minU8(levelFrom, 10), hi = RPL_minU8(levelTo, 10);
  if (hi < lo) return lo;  // callers keep hi >= lo; never divide by zero
  return (uint8_t)(lo + index % (hi - lo + 1));
}

void RPL_cyclingSpawn(uint8_t total, uint8_t levelFrom, uint8_t levelTo, uint8_t maxLives,
                      uint8_t positionOffset, uint8_t groupSize) {
  if (total == 0) return;
  total = RPL_minU8(total, RPL_MAX_CREEPS);
  // Creeps queue positionOffset apart behind their path starts; each group
  // leader stands a double gap back and carries the extra lives.
  int16_t position = (int16_t)-positionOffset;
  for (uint8_t j = 0; j < total; j++) {
    uint8_t lives = 0;
    uint8_t leads = groupSize == 0 ? (j == 0) : (j % groupSize == 0);
    if (leads) {
      position = (int16_t)(position - positionOffset);
      lives = RPL_minU8(maxLives, 3);
    }
    RPL_addCreep(RPL_cycleCreeps(j, levelFrom, levelTo), j, position, lives);
    position = (int16_t)(position - positionOffset);
  }
}

// Map 2's schedule: the first path gets a creep every 10 pixels, the second
// a partner of every even one, 10 pixels further back.
static void RPL_pairedSpawn(uint16_t r) {
  uint8_t n = RPL_minU8((uint8_t)(r + 1), 33);
  int16_t position = -10;
  for (uint8_t i = 0; i < n; i++) {
    uint8_t type = RPL_cycleCreeps(i, (uint8_t)(r / 3), (uint8_t)(2 * r / 3));
    uint8_t lives = i % 3 == 0 ? RPL_minU8((uint8_t)(r / 7), 3) : 0;
    RPL_addCreep(type, 0, position, lives);
    if (i % 2 == 0) RPL_addCreep(type, 1, (int16_t)(position - 10), lives);
    position = (int16_t)(position - 10);
  }
}

void RPL_spawnCreeps(void) {
  RPL_creepCount = 0;
  uint16_t r = RPL_round < RPL_SCHEDULE_MAX_ROUND ? RPL_round : RPL_SCHEDULE_MAX_ROUND;
  switch (RPL_mapIndex) {
    case 0:
    case 1: {
      uint16_t last = r < 15 ? (r < 8 ? r : 8) : r;
      RPL_cyclingSpawn((uint8_t)(r + 1), (uint8_t)(r / 4), (uint8_t)last, (uint8_t)(r / 5), 10, 5);
      break;
    }
    case 2:
      RPL_pairedSpawn(r);
      break;
    case 3:
      RPL_cyclingSpawn((uint8_t)(2 * r + 3), (uint8_t)(r / 3), (uint8_t)(4 * r / 5),
                       (uint8_t)(r / 8), 7, 4);
      break;
    case 4:
      RPL_cyclingSpawn((uint8_t)(2 * r + 8), (uint8_t)(r / 3), (uint8_t)(4 * r / 5 + 2),
                       (uint8_t)(r / 8), 10, 4);
      break;
    case 5:
      RPL_cyclingSpawn((uint8_t)(2 * (r / 2) + 2), (uint8_t)(r / 3 + 1), (uint8_t)(r + 1),
                       (uint8_t)(r / 8), 15, 5);
      RPL_cyclingSpawn((uint8_t)(2 * r), (uint8_t)(r / 4), (uint8_t)(r / 2), (uint8_t)(r / 8), 8,
                       4);
      break;
    default:
      break;
  }
}

void RPL_creepEnds(uint8_t creepIndex) {
  if (creepIndex >= RPL_creepCount) return;
  RPL_Creep *creep = &RPL_creeps[creepIndex];
  uint8_t lives = creep->healthLives >> 6;
  uint8_t removed = 0;
  if (lives != 0) {
    uint8_t health = 0;
    RPL_getCreepStats(creep->typeFreeze & 15, &health, 0, 0);
    creep->pathPosition = -5;
    creep->healthLives = (uint8_t)((lives - 1) * 64 + health);
  } else {
    memmove(&RPL_creeps[creepIndex], &RPL_creeps[creepIndex + 1],
            (size_t)(RPL_creepCount - creepIndex - 1) * sizeof(RPL_Creep));
    RPL_creepCount--;
    removed = 1;
  }

  // Slots are the creeps' identities in the towers' target fields.
  for (uint8_t square = 0; square < RPL_MAP_SQUARES; square++) {
    uint16_t w = RPL_mapTiles[square];
    if (!(w & RPL_TOWER_FLAG)) continue;
    uint8_t target = (uint8_t)((w & RPL_TOWER_TARGET_MASK) >> RPL_TOWER_TARGET_SHIFT);
    if (target == creepIndex)
      w = (uint16_t)(w & ~RPL_TOWER_PROGRESS_MASK);
    else if (removed && target > creepIndex)
      w = (uint16_t)(w - (1 << RPL_TOWER_TARGET_SHIFT));
    RPL_mapTiles[square] = w;
  }
}

void RPL_creepFinishes(uint8_t index) {
  if (index >= RPL_creepCount) return;
  uint8_t reward = 0;
  RPL_getCreepStats(RPL_creeps[index].typeFreeze & 15, 0, 0, &reward);
  RPL_creepEnds(index);
  // Many creeps can walk off in one frame after the game is already lost;
  // the count stops at -128 instead of wrapping round to a positive value.
  int16_t lives = (int16_t)(RPL_lives - reward);
  RPL_lives = (int8_t)(lives < INT8_MIN ? INT8_MIN : lives);
  if (RPL_lives <= 0) RPL_gameState = RPL_STATE_LOST;
  RPL_playSound(TGL_SOUND_RAMP);
}

void RPL_moveCreeps(void) {
  RPL_checkCreepSpots();
  // A creep removed here lets the next one move down into its slot; that one
  // is processed again only in the next frame.
  for (uint8_t i = 0; i < RPL_creepCount; i++) {
    RPL_Creep *creep = &RPL_creeps[i];
    uint8_t speed = 1;  // every type has stats; 1 keeps the test defined
    RPL_getCreepStats(creep->typeFreeze & 15, 0, &speed, 0);
    if (creep->typeFreeze >> 4) {
      speed = (uint8_t)(speed + RPL_FROZEN_SLOWDOWN);
      creep->typeFreeze = (uint8_t)(creep->typeFreeze - 16);
    }
    if (RPL_updateCounter % speed == 0) creep->pathPosition = (int16_t)(creep->pathPosition + 1);
    int8_t x, y;
    if (creep->pathPosition >= 0 && !RPL_creepSpot(i, &x, &y)) RPL_creepFinishes(i);
  }
}

void RPL_endRound(void) {
  RPL_gameState = RPL_STATE_MAP;
  RPL_money = (uint16_t)(RPL_money + RPL_round / 4 + 5);
  RPL_round = (uint16_t)(RPL_round + 1);
  // The best round is one save byte: the stored value never exceeds 255, so
  // from round 255 on it stays 255 instead of dropping to the low 8 bits.
  uint8_t best = RPL_round < 255 ? (uint8_t)RPL_round : 255;
  if (TGL_load(RPL_mapIndex) < best) TGL_save(RPL_mapIndex, best);
}
