// The eight tower types: stats and upgrades, targeting, shots landing, and
// the Magic tower's aura.
#include "rpl.h"

struct RPL_TowerType {
  uint8_t range;  // map pixels
  uint8_t speed;  // tower ticks a shot takes
  uint8_t damage;
  uint8_t price;
  uint8_t upgrades;  // low nibble: kind of the first upgrade, high: second
};

// Upgrade kinds.
#define RPL_UPGRADE_RANGE 1
#define RPL_UPGRADE_SPEED 2
#define RPL_UPGRADE_DAMAGE 3

static const RPL_TowerType RPL_towerTypes[RPL_TOWER_TYPES] = {
    {30, 5, 2, 8, 0x21},    // Guard: range, speed
    {27, 7, 2, 8, 0x31},    // Cannon: range, damage
    {26, 6, 0, 17, 0x12},   // Ice: speed, range
    {35, 7, 4, 30, 0x43},   // Electr: damage, shock
    {60, 4, 3, 45, 0x12},   // Sniper: speed, range
    {25, 7, 2, 60, 0x53},   // Magic: damage, aura
    {40, 3, 7, 100, 0x01},  // WATER: range
    {38, 5, 8, 100, 0x01},  // FIRE: range
};

#define RPL_SPLASH_RADIUS 12

void RPL_getTowerStats(uint16_t tower, uint8_t *range, uint8_t *speed, uint8_t *damage,
                       uint8_t *price, uint8_t *upgrades) {
  if (tower < RPL_TOWER_FLAG || tower >= RPL_TOWER_FLAG + RPL_TOWER_TYPES) return;
  const RPL_TowerType *type = &RPL_towerTypes[tower & RPL_TOWER_TYPE_MASK];
  if (range) *range = type->range;
  if (speed) *speed = type->speed;
  if (damage) *damage = type->damage;
  if (price) *price = type->price;
  if (upgrades) *upgrades = type->upgrades;
}

uint8_t RPL_getUpgradeCost(uint16_t tower) {
  if (!(tower & RPL_TOWER_FLAG)) return 0;
  return (uint8_t)(RPL_towerTypes[tower & RPL_TOWER_TYPE_MASK].price * 2 / 3);
}

static void RPL_applyUpgrade(uint8_t kind, uint8_t *range, uint8_t *damage, uint8_t *speed) {
  if (kind == RPL_UPGRADE_RANGE) *range = (uint8_t)(*range + *range / 4);
  if (kind == RPL_UPGRADE_SPEED) *speed = (uint8_t)(*speed - 2);
  if (kind == RPL_UPGRADE_DAMAGE) *damage = (uint8_t)(*damage + *damage / 2);
}

void RPL_getTowerInstanceStats(uint16_t towerInstance, uint8_t *range, uint8_t *damage,
                               uint8_t *speed) {
  if (!(towerInstance & RPL_TOWER_FLAG)) return;
  const RPL_TowerType *type = &RPL_towerTypes[towerInstance & RPL_TOWER_TYPE_MASK];
  uint8_t r = type->range, d = type->damage, s = type->speed;
  if (towerInstance & RPL_TOWER_UPGRADE_1) RPL_applyUpgrade(type->upgrades & 15, &r, &d, &s);
  if (towerInstance & RPL_TOWER_UPGRADE_2) RPL_applyUpgrade(type->upgrades >> 4, &r, &d, &s);
  if (range) *range = r;
  if (damage) *damage = d;
  if (speed) *speed = s;
}

uint8_t RPL_canAttack(uint16_t tower, uint8_t creepType) {
  uint8_t type = tower & RPL_TOWER_TYPE_MASK;
  if (type == RPL_TOWER_CANNON && creepType == RPL_CREEP_CANNON_PROOF) return 0;
  if (creepType == RPL_CREEP_SHIELDED)
    return (type == RPL_TOWER_ICE || type == RPL_TOWER_ELECTR || type == RPL_TOWER_MAGIC ||
            type == RPL_TOWER_WATER || type == RPL_TOWER_FIRE)
               ? 1
               : 0;
  if (creepType == RPL_CREEP_ARMOURED)
    return (type == RPL_TOWER_WATER || type == RPL_TOWER_FIRE) ? 1 : 0;
  return 1;
}

static uint8_t RPL_absDiff(int8_t a, int8_t b) {
  return (uint8_t)(a > b ? a - b : b - a);
}

uint8_t RPL_isWithinRange(int8_t x, int8_t y, int8_t x2, int8_t y2, uint8_t range) {
  uint8_t dx = RPL_absDiff(x, x2), dy = RPL_absDiff(y, y2);
  if (dx > range || dy > range) return 0;
  // isqrt(n) <= range exactly when n < (range + 1)^2: the rounded-down root
  // without computing it.
  return (uint32_t)(dx * dx + dy * dy) < (uint32_t)(range + 1) * (uint32_t)(range + 1) ? 1 : 0;
}

uint8_t RPL_isBigTower(uint16_t tower) {
  return ((tower & RPL_TOWER_FLAG) && (tower & RPL_TOWER_TYPE_MASK) >= RPL_TOWER_SMALL_TYPES) ? 1
                                                                                              : 0;
}

void RPL_towerCentre(uint16_t tower, int8_t x, int8_t y, int8_t *centreX, int8_t *centreY) {
  uint8_t half = RPL_isBigTower(tower) ? 8 : 4;
  *centreX = (int8_t)(x + half);
  *centreY = (int8_t)(y + half);
}

// A path position pixels further back; it stops at the lowest one, so a
// creep far back in the queue stays waiting instead of wrapping round past
// its path's end.
static int16_t RPL_movedBack(int16_t position, uint8_t pixels) {
  return position < INT16_MIN + pixels ? INT16_MIN : (int16_t)(position - pixels);
}

static void RPL_freezeCreep(RPL_Creep *creep) {
  uint8_t type = creep->typeFreeze & 15;
  uint8_t frames = type == RPL_CREEP_QUICK_THAW ? 7 : 15;
  creep->typeFreeze = (uint8_t)(type | (frames << 4));
}

void RPL_towerHits(uint16_t tower, uint8_t isSplash) {
  uint8_t k = (uint8_t)((tower & RPL_TOWER_TARGET_MASK) >> RPL_TOWER_TARGET_SHIFT);
  // A shot's target is always a live creep (every change of slots updates
  // the towers' targets); anything else has nothing to land on.
  if (k >= RPL_creepCount) return;
  RPL_Creep *creep = &RPL_creeps[k];
  uint8_t type = tower & RPL_TOWER_TYPE_MASK;
  uint8_t damage = 0;
  RPL_getTowerInstanceStats(tower, 0, &damage, 0);
  uint8_t health = creep->healthLives & 63;

  // Every hit, splash hits included, draws its random numbers in this order;
  // replays depend on the sequence.
  if (type == RPL_TOWER_ICE) {
    RPL_freezeCreep(creep);
  } else {
    uint8_t v = TGL_random();
    if (type == RPL_TOWER_ELECTR && (tower & RPL_TOWER_UPGRADE_2)) {
      if (v % 4 == 0)
        RPL_freezeCreep(creep);
      else
        (void)TGL_random();  // drawn as for any tower; an Electr never knocks back
    } else if (v % 10 == 0 && type == RPL_TOWER_WATER) {
      creep->pathPosition = RPL_movedBack(creep->pathPosition, 10);
    }
  }

  if (isSplash) {
    uint8_t half = damage / 2;
    uint8_t left = half < health ? (uint8_t)(health - half) : 1;  // a splash never kills
    creep->healthLives = (uint8_t)((creep->healthLives & 0xC0) | left);
    return;
  }

  if (type == RPL_TOWER_CANNON || type == RPL_TOWER_FIRE) {
    // The splash does not ask whether a creep is on the map: one still
    // waiting stands on its path's start square and can be hit there.
    int8_t px, py;
    RPL_pathPositionTo2D(creep->pathStart, creep->pathPosition, &px, &py);
    for (uint8_t j = 0; j < RPL_creepCount; j++) {
      if (j == k || !RPL_canAttack(tower, RPL_creeps[j].typeFreeze & 15)) continue;
      int8_t qx, qy;
      RPL_pathPositionTo2D(RPL_creeps[j].pathStart, RPL_creeps[j].pathPosition, &qx, &qy);
      if (RPL_isWithinRange(px, py, qx, qy, RPL_SPLASH_RADIUS))
        RPL_towerHits((uint16_t)((tower & ~RPL_TOWER_TARGET_MASK) | (j << RPL_TOWER_TARGET_SHIFT)),
                      1);
    }
  }

  if (damage < health) {
    creep->healthLives = (uint8_t)(creep->healthLives - damage);
    return;
  }

  uint8_t creepType = creep->typeFreeze & 15;
  uint8_t pathStart = creep->pathStart;
  int16_t position = creep->pathPosition;
  uint8_t reward = 0;
  RPL_getCreepStats(creepType, 0, 0, &reward);
  RPL_money = (uint16_t)(RPL_money + reward);
  RPL_creepEnds(k);
  RPL_playSound(TGL_SOUND_NOISE);
  if (creepType == RPL_CREEP_SPLITTER) {
    // Splits into two plain creeps on its own path; a full array drops them.
    for (uint8_t i = 0; i < 2; i++) {
      uint8_t count = RPL_creepCount;
      RPL_addCreep(RPL_CREEP_PLAIN, 0, RPL_movedBack(position, (uint8_t)(5 * i)), 0);
      if (RPL_creepCount != count) RPL_creeps[count].pathStart = pathStart;
    }
  }
}

void RPL_speedUpTower(uint8_t square) {
  if (square >= RPL_MAP_SQUARES) return;
  uint16_t w = RPL_mapTiles[square];
  if ((w & RPL_TOWER_FLAG) && ((w & RPL_TOWER_PROGRESS_MASK) >> RPL_TOWER_PROGRESS_SHIFT) >= 2)
    RPL_mapTiles[square] = (uint16_t)(w - (1 << RPL_TOWER_PROGRESS_SHIFT));
}

// Speeds up the towers on the up to eight neighbours of a square that lie
// on the grid (none across the left or right edge).
static void RPL_speedUpNeighbours(uint8_t center) {
  uint8_t row = center >> 4, column = center & 15;
  uint8_t up = row > 0, down = row < RPL_MAP_HEIGHT - 1;
  uint8_t left = column > 0, right = column < RPL_MAP_WIDTH - 1;
  if (up) RPL_speedUpTower((uint8_t)(center - 16));
  if (up && left) RPL_speedUpTower((uint8_t)(center - 17));
  if (up && right) RPL_speedUpTower((uint8_t)(center - 15));
  if (left) RPL_speedUpTower((uint8_t)(center - 1));
  if (right) RPL_speedUpTower((uint8_t)(center + 1));
  if (down) RPL_speedUpTower((uint8_t)(center + 16));
  if (down && left) RPL_speedUpTower((uint8_t)(center + 15));
  if (down && right) RPL_speedUpTower((uint8_t)(center + 17));
}

static uint8_t RPL_auraTurn(uint8_t square) {
  return ((RPL_updateCounter ^ square) % 8) == 0 ? 1 : 0;
}

void RPL_applySpeedAura(uint8_t center) {
  if (RPL_auraTurn(center)) RPL_speedUpNeighbours(center);
}

void RPL_towerTick(void) {
  // Every idle tower looks at every creep: each creep's map pixel is worked
  // out once, and again only after a hit has moved it.
  RPL_checkCreepSpots();
  for (uint8_t square = 0; square < RPL_MAP_SQUARES; square++) {
    uint16_t w = RPL_mapTiles[square];
    if (!(w & RPL_TOWER_FLAG)) continue;
    uint8_t type = w & RPL_TOWER_TYPE_MASK;
    if (type == RPL_TOWER_MAGIC && (w & RPL_TOWER_UPGRADE_2) && RPL_auraTurn(square))
      RPL_speedUpNeighbours(square);

    uint8_t progress = (uint8_t)((w & RPL_TOWER_PROGRESS_MASK) >> RPL_TOWER_PROGRESS_SHIFT);
    if (progress != 0) {
      if (progress == 1) RPL_towerHits(w, 0);
      // Written from the word read above: whatever the hit did to this
      // square's target, a landed shot leaves the tower idle.
      RPL_mapTiles[square] = (uint16_t)(w - (1 << RPL_TOWER_PROGRESS_SHIFT));
      continue;
    }

    uint8_t range = 0, speed = 0;
    RPL_getTowerInstanceStats(w, &range, 0, &speed);
    int8_t cx, cy;
    RPL_towerCentre(w, (int8_t)(8 * (square & 15)), (int8_t)(8 * (square >> 4)), &cx, &cy);
    for (uint8_t slot = 0; slot < RPL_creepCount; slot++) {
      const RPL_Creep *creep = &RPL_creeps[slot];
      if (!RPL_canAttack(w, creep->typeFreeze & 15)) continue;
      int8_t x, y;
      if (!RPL_creepSpot(slot, &x, &y)) continue;
      if (!RPL_isWithinRange(cx, cy, x, y, range)) continue;
      if (type == RPL_TOWER_ICE && (creep->typeFreeze >> 4) != 0) continue;  // skips frozen creeps
      RPL_mapTiles[square] =
          (uint16_t)((w & ~(RPL_TOWER_PROGRESS_MASK | RPL_TOWER_TARGET_MASK)) |
                     (slot << RPL_TOWER_TARGET_SHIFT) | (speed << RPL_TOWER_PROGRESS_SHIFT));
      break;
    }
  }
}
