/*
 * Copies the game's globals to and from a caller's BENCH_GameState, and fills them with a fixed,
 * busy scene. BENCH_setUpHeavyRound first goes through BENCH_startGame, then places towers, creeps
 * and shots in that order, because the shots refer to towers by square and to creeps by slot.
 * Library state, such as the frame number and the random generator, is not part of the copy.
 */
#include "bench_state.h"

#include <string.h>

#include "tgl_memory.h"

// Creeps and map tiles belong together: a tower's word holds its target's slot in the creep array.
// A new game global needs a line here and in BENCH_restoreGame.
void BENCH_saveGame(BENCH_GameState *state) {
  state->gameState = RPL_gameState;
  state->mapIndex = RPL_mapIndex;
  state->sound = RPL_sound;
  state->backColor = RPL_backColor;
  state->menuItem = RPL_menuItem;
  state->cameraPos = RPL_cameraPos;
  state->cursorPos = RPL_cursorPos;
  state->lives = RPL_lives;
  state->money = RPL_money;
  state->round = RPL_round;
  state->updateCounter = RPL_updateCounter;
  memcpy(state->creeps, RPL_creeps, sizeof RPL_creeps);
  state->creepCount = RPL_creepCount;
  memcpy(state->mapTiles, RPL_mapTiles, sizeof RPL_mapTiles);
  memcpy(state->map, RPL_map, sizeof RPL_map);
}

void BENCH_restoreGame(const BENCH_GameState *state) {
  RPL_gameState = state->gameState;
  RPL_mapIndex = state->mapIndex;
  RPL_sound = state->sound;
  RPL_backColor = state->backColor;
  RPL_menuItem = state->menuItem;
  RPL_cameraPos = state->cameraPos;
  RPL_cursorPos = state->cursorPos;
  RPL_lives = state->lives;
  RPL_money = state->money;
  RPL_round = state->round;
  RPL_updateCounter = state->updateCounter;
  memcpy(RPL_creeps, state->creeps, sizeof RPL_creeps);
  RPL_creepCount = state->creepCount;
  memcpy(RPL_mapTiles, state->mapTiles, sizeof RPL_mapTiles);
  memcpy(RPL_map, state->map, sizeof RPL_map);
}

void BENCH_startGame(void) {
  TGL_FE_MEM_resetConsole();
  RPL_resetState();
  TGL_FE_init();
}

static uint8_t BENCH_isBigTower(uint16_t word) {
  // The flag is tested first because path squares also hold nonzero words.
  return (word & RPL_TOWER_FLAG) && (word & RPL_TOWER_TYPE_MASK) >= 6;
}

uint8_t BENCH_canBuild(uint8_t square, uint8_t type) {
  uint8_t column = square & 15, row = square >> 4;
  if (RPL_mapTiles[square] != 0) return 0;
  // A 2 x 2 tower is stored only at its top-left square, so the squares it covers read 0 and show
  // up only through the left, upper and upper-left neighbours.
  if (column > 0 && BENCH_isBigTower(RPL_mapTiles[square - 1])) return 0;
  if (row > 0 && BENCH_isBigTower(RPL_mapTiles[square - 16])) return 0;
  if (column > 0 && row > 0 && BENCH_isBigTower(RPL_mapTiles[square - 17])) return 0;
  if (type < 6) return 1;
  // Column 15 and row 7 leave no room for the second column or row; the furthest origin, 110,
  // reaches square 127.
  if (column > 14 || row > 6) return 0;
  return RPL_mapTiles[square + 1] == 0 && RPL_mapTiles[square + 16] == 0 &&
         RPL_mapTiles[square + 17] == 0;
}

// Number of path squares among the 8 neighbours of a square.
static uint8_t BENCH_pathNeighbours(uint8_t square) {
  // Signed, so that -1 beyond the left or top edge can be rejected.
  int8_t column = (int8_t)(square & 15), row = (int8_t)(square >> 4);
  uint8_t count = 0;
  for (int8_t dy = -1; dy <= 1; dy++)
    for (int8_t dx = -1; dx <= 1; dx++) {
      int8_t c = (int8_t)(column + dx), r = (int8_t)(row + dy);
      if (c < 0 || c > 15 || r < 0 || r > 7 || (dx == 0 && dy == 0)) continue;
      uint16_t word = RPL_mapTiles[r * 16 + c];
      if (word != 0 && !(word & RPL_TOWER_FLAG)) count++;
    }
  return count;
}

void BENCH_setUpHeavyRound(void) {
  BENCH_startGame();
  RPL_loadMap(4);

  // Towers: the 2 x 2 types first, where they fit best, then the small ones,
  // each on the free square of the visible half with most path neighbours.
  static const uint8_t types[20] = {6, 7, 6, 7, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 3, 5, 4, 1};
  uint8_t towerSquares[20];
  for (uint8_t i = 0; i < 20; i++) {
    uint8_t type = types[i], best = 0xFF, bestScore = 0;
    for (uint8_t pass = 0; pass < 2 && best == 0xFF; pass++)
      for (uint16_t square = 0; square < RPL_MAP_SQUARES; square++) {
        // Pass 0 keeps to columns 0 to 7, the ones on screen.
        if (pass == 0 && (square & 15) > 7) continue;
        if (!BENCH_canBuild((uint8_t)square, type)) continue;
        // The added 1 lets a square without path neighbours still beat the initial score of 0. On
        // a tie the lowest square wins.
        uint8_t score = (uint8_t)(BENCH_pathNeighbours((uint8_t)square) + 1);
        if (score > bestScore) {
          bestScore = score;
          best = (uint8_t)square;
        }
      }
    uint16_t word = (uint16_t)(RPL_TOWER_FLAG | type | RPL_TOWER_UPGRADE_1);
    if (type < 6) word |= RPL_TOWER_UPGRADE_2;
    // Stored at once, so that BENCH_canBuild sees this tower when the next is placed.
    RPL_mapTiles[best] = word;
    towerSquares[i] = best;
  }

  // Creeps: 25 on each path, every type, with extra lives so that few leave.
  RPL_creepCount = 0;
  for (uint8_t i = 0; i < RPL_MAX_CREEPS; i++) {
    uint8_t path = i & 1;
    int16_t length = path ? 200 : 296;
    // Path 0 runs from 4 to 4 + 24 * 288 / 25 = 280, path 1 from 4 to 188.
    int16_t position = (int16_t)(4 + (i >> 1) * (length - 8) / 25);
    RPL_addCreep((uint8_t)(i % RPL_CREEP_TYPES), path, position, 3);
  }

  // A shot in flight from every tower, at a different stage for each.
  for (uint8_t i = 0; i < 20; i++) {
    uint16_t word = RPL_mapTiles[towerSquares[i]];
    uint8_t speed = 1;
    RPL_getTowerInstanceStats(word, nullptr, nullptr, &speed);
    // Progress runs from 1 to speed, as 0 means no shot: with speed 10, tower 13 gets 4.
    uint8_t progress = (uint8_t)(1 + i % speed);
    uint8_t target = (uint8_t)((i * 7) % RPL_MAX_CREEPS);
    RPL_mapTiles[towerSquares[i]] = (uint16_t)(word | (progress << RPL_TOWER_PROGRESS_SHIFT) |
                                               (target << RPL_TOWER_TARGET_SHIFT));
  }

  RPL_gameState = RPL_STATE_ROUND;
  RPL_updateCounter = 0;
  RPL_lives = 120;
  RPL_money = 500;
  RPL_round = 30;
  RPL_cameraPos = 0;
  RPL_cursorPos = 0x33;
}
