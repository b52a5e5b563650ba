// Game states for the benchmarks: set up directly through the game's
// globals, saved and restored whole.
#ifndef BENCH_STATE_H
#define BENCH_STATE_H

#include <stdint.h>

#include "rpl.h"

// Every global of the game.
struct BENCH_GameState {
  uint8_t gameState, mapIndex, sound, backColor, menuItem, cameraPos, cursorPos;
  int8_t lives;
  uint16_t money, round;
  uint8_t updateCounter;
  RPL_Creep creeps[RPL_MAX_CREEPS];
  uint8_t creepCount;
  uint16_t mapTiles[RPL_MAP_SQUARES];
  uint8_t map[RPL_MAP_RECORD_SIZE];
};

void BENCH_saveGame(BENCH_GameState *state);
void BENCH_restoreGame(const BENCH_GameState *state);

// The library, the in-memory front-end and the game back to program start,
// then the game's TGL_init: the main menu.
void BENCH_startGame(void);

// A heavy round on map 4: 20 towers of every type with upgrades (two each
// of the 2 x 2 types), 50 creeps spread over both paths with extra lives,
// every tower with a shot in flight, camera on the left half.
void BENCH_setUpHeavyRound(void);

// True when a build of tower type (0..7) on square would pass the game's
// own placement rule (money aside).
uint8_t BENCH_canBuild(uint8_t square, uint8_t type);

#endif
