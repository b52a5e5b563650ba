// The six maps, laying their paths into the tile grid, and the conversions
// from squares and path positions to map pixels.
#include <string.h>

#include "rpl.h"

struct RPL_MapInfo {
  uint8_t record[RPL_MAP_RECORD_SIZE];  // paths; zero-filled after the last
  int8_t lives;
  uint8_t money;
  uint8_t backColor;
};

// A path is its start square, then one byte per straight run (high nibble
// direction 0 up, 1 right, 2 down, 3 left; low nibble length in squares),
// ended by 0xFF (another path follows) or 0x00 (end of the record).
static const RPL_MapInfo RPL_maps[RPL_MAP_COUNT] = {
    {{0x11, 0x25, 0x12, 0x05, 0x18, 0x22, 0x35, 0x23, 0x17, 0x05}, 20, 10, 254},
    {{0x11, 0x22, 0x17, 0x21, 0x12, 0x22, 0x14, 0x03, 0x32, 0x02, 0x34, 0xFF,
      0x61, 0x03, 0x13, 0x22, 0x11, 0x21, 0x19, 0x03, 0x32, 0x02, 0x34},
     25,
     10,
     222},
    {{0x11, 0x25, 0x12, 0x02, 0x12, 0x22, 0x13, 0x03, 0x32, 0x02, 0x33, 0xFF, 0x1E, 0x34, 0x25,
      0x12, 0x03, 0x12, 0x23},
     20,
     10,
     223},
    {{0x72, 0x02, 0x1C, 0x22, 0x37, 0x06, 0x32, 0x22, 0x34, 0x01, 0x13, 0xFF,
      0x72, 0x02, 0x1C, 0x22, 0x37, 0x06, 0x12, 0x22, 0x14, 0x01, 0x33},
     25,
     8,
     251},
    {{0x44, 0x02, 0x33, 0x24, 0x15, 0x05, 0x12, 0x25, 0x13, 0x05, 0x13,
      0xFF, 0x6D, 0x03, 0x35, 0x23, 0x32, 0x03, 0x31, 0x02, 0x33, 0x23},
     30,
     22,
     190},
    {{0x55, 0x34, 0x04, 0x13, 0x21, 0x15, 0x01, 0x15, 0x23, 0x11, 0x22,
      0x36, 0x02, 0x34, 0xFF, 0x55, 0x11, 0x01, 0x13, 0x22, 0x16, 0x02,
      0x31, 0x03, 0x35, 0x21, 0x35, 0x01, 0x33, 0x24, 0x13, 0x01, 0x11},
     1,
     30,
     218},
};

// Per segment direction (up, right, down, left): the step between square
// positions, the connection bit of the side left and of the side entered,
// and the pixel direction. Directions above 3 do not move.
static const int8_t RPL_directionSteps[4] = {-16, 1, 16, -1};
static const uint8_t RPL_directionExits[4] = {RPL_PATH_UP, RPL_PATH_RIGHT, RPL_PATH_DOWN,
                                              RPL_PATH_LEFT};
static const uint8_t RPL_directionEntries[4] = {RPL_PATH_DOWN, RPL_PATH_LEFT, RPL_PATH_UP,
                                                RPL_PATH_RIGHT};
static const int8_t RPL_directionDx[4] = {0, 1, 0, -1};
static const int8_t RPL_directionDy[4] = {-1, 0, 1, 0};

const uint8_t *RPL_mapRecord(uint8_t index) {
  return index < RPL_MAP_COUNT ? RPL_maps[index].record : 0;
}

void RPL_layPaths(const uint8_t *record, uint16_t *tiles) {
  // Each run ORs its exit bit into the square it leaves and its entry bit
  // into the square it enters. The start and end markers are stored when the
  // path ends, end first, so a later path touching them ORs its bits in and
  // only its own markers are reset when it ends.
  uint8_t b = 0;
  while (b < RPL_MAP_RECORD_SIZE) {
    uint8_t start = record[b++];
    uint8_t current = start;
    uint8_t v = RPL_MAP_END;
    while (b < RPL_MAP_RECORD_SIZE) {
      v = record[b++];
      if (v == RPL_MAP_END || v == RPL_MAP_NEXT_PATH) break;
      uint8_t direction = (uint8_t)(v >> 4);
      int8_t step = 0;
      uint8_t exitBit = RPL_PATH_UP, entryBit = RPL_PATH_DOWN;
      if (direction < 4) {
        step = RPL_directionSteps[direction];
        exitBit = RPL_directionExits[direction];
        entryBit = RPL_directionEntries[direction];
      }
      for (uint8_t n = v & 15; n > 0; n--) {
        tiles[current] |= exitBit;
        current = (uint8_t)(current + step);
        tiles[current] |= entryBit;
      }
    }
    tiles[current] = RPL_PATH_END;
    tiles[start] = RPL_PATH_START;
    if (v != RPL_MAP_NEXT_PATH) break;
  }
}

void RPL_loadMap(uint8_t index) {
  if (index >= RPL_MAP_COUNT) return;
  const RPL_MapInfo *info = &RPL_maps[index];

  memset(RPL_map, 0, sizeof RPL_map);
  RPL_menuItem = 0;
  RPL_cursorPos = 17;
  RPL_cameraPos = 0;
  RPL_mapIndex = index;
  RPL_creepCount = 0;
  RPL_round = 0;
  RPL_gameState = RPL_STATE_MAP;
  memcpy(RPL_map, info->record, sizeof RPL_map);
  RPL_lives = info->lives;
  RPL_money = info->money;
  RPL_backColor = info->backColor;
  memset(RPL_mapTiles, 0, sizeof RPL_mapTiles);
  RPL_layPaths(RPL_map, RPL_mapTiles);
}

uint8_t RPL_nextPath(const uint8_t *record, uint8_t pathStart) {
  uint8_t b = pathStart;
  while (b < RPL_MAP_RECORD_SIZE && record[b] != RPL_MAP_END && record[b] != RPL_MAP_NEXT_PATH) b++;
  // Past the last path the walk starts again with the first one.
  return (b < RPL_MAP_RECORD_SIZE - 1 && record[b] == RPL_MAP_NEXT_PATH) ? (uint8_t)(b + 1) : 0;
}

uint8_t RPL_findPath(uint8_t pathIndex) {
  uint8_t offset = 0;
  for (uint8_t k = 0; k < pathIndex; k++) offset = RPL_nextPath(RPL_map, offset);
  return offset;
}

uint8_t RPL_recordPathPosition(const uint8_t *record, uint8_t pathStart, int16_t pathPosition,
                               int8_t *x, int8_t *y) {
  uint8_t square = pathStart < RPL_MAP_RECORD_SIZE ? record[pathStart] : 0;
  int px = 8 * (square & 15) + 4;
  int py = 8 * (square >> 4) + 4;
  uint8_t onPath = 0;
  if (pathPosition >= 0) {
    int position = pathPosition;
    for (uint8_t b = (uint8_t)(pathStart + 1); b < RPL_MAP_RECORD_SIZE; b++) {
      uint8_t segment = record[b];
      if (segment == RPL_MAP_END || segment == RPL_MAP_NEXT_PATH) break;
      uint8_t direction = (uint8_t)(segment >> 4);
      int dx = direction < 4 ? RPL_directionDx[direction] : 0;
      int dy = direction < 4 ? RPL_directionDy[direction] : 0;
      int length = 8 * (segment & 15);
      if (position <= length) {
        px += dx * position;
        py += dy * position;
        onPath = 1;
        break;
      }
      px += dx * length;
      py += dy * length;
      position -= length;
    }
  }
  if (x) *x = (int8_t)px;
  if (y) *y = (int8_t)py;
  return onPath;
}

uint8_t RPL_pathPositionTo2D(uint8_t pathStart, int16_t pathPosition, int8_t *x, int8_t *y) {
  return RPL_recordPathPosition(RPL_map, pathStart, pathPosition, x, y);
}

// A creep slot's map pixel, and the path and position it was worked out for.
struct RPL_CreepSpot {
  uint8_t known;
  uint8_t onPath;
  uint8_t pathStart;
  int16_t pathPosition;
  int8_t x, y;
};
static RPL_CreepSpot RPL_creepSpots[RPL_MAX_CREEPS];
// The map the kept spots were worked out on.
static uint8_t RPL_creepSpotsMap[RPL_MAP_RECORD_SIZE];

uint8_t RPL_creepSpot(uint8_t slot, int8_t *x, int8_t *y) {
  if (slot >= RPL_MAX_CREEPS) {
    *x = 0;
    *y = 0;
    return 0;
  }
  const RPL_Creep *creep = &RPL_creeps[slot];
  RPL_CreepSpot *spot = &RPL_creepSpots[slot];
  if (!spot->known || spot->pathStart != creep->pathStart ||
      spot->pathPosition != creep->pathPosition) {
    spot->onPath = RPL_pathPositionTo2D(creep->pathStart, creep->pathPosition, &spot->x, &spot->y);
    spot->pathStart = creep->pathStart;
    spot->pathPosition = creep->pathPosition;
    spot->known = 1;
  }
  *x = spot->x;
  *y = spot->y;
  return spot->onPath;
}

void RPL_checkCreepSpots(void) {
  if (memcmp(RPL_creepSpotsMap, RPL_map, sizeof RPL_map) == 0) return;
  memcpy(RPL_creepSpotsMap, RPL_map, sizeof RPL_map);
  for (uint8_t i = 0; i < RPL_MAX_CREEPS; i++) RPL_creepSpots[i].known = 0;
}

void RPL_squarePositionTo2D(uint8_t squarePosition, int8_t *x, int8_t *y) {
  *x = (int8_t)(8 * (squarePosition & 15) + 4);
  *y = (int8_t)(8 * (squarePosition >> 4) + 4);
}

void RPL_interpolateCoords(int8_t *x1, int8_t *y1, int8_t x2, int8_t y2, uint8_t t, uint8_t tMax) {
  if (tMax == 0) return;  // no fraction to move by
  // Formed in int: the difference and product overflow 8 bits; division
  // truncates toward zero and the result wraps back into a signed byte.
  *x1 = (int8_t)(*x1 + ((x2 - *x1) * t) / tMax);
  *y1 = (int8_t)(*y1 + ((y2 - *y1) * t) / tMax);
}
