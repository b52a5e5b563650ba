// The whole game on the in-memory front-end, driven by arbitrary button
// sequences for thousands of frames, with the game's invariants checked
// after every frame, among them that the game's check of a save state
// accepts the state.
//
// Input: one byte that seeds the best rounds in the save memory, then
// pairs of bytes: the buttons held (bit i is button id i) and for how many
// frames. Any broken invariant traps, so libFuzzer keeps the input.
#include <stdint.h>
#include <string.h>

#include "rpl.h"
#include "tgl_memory.h"

namespace {

const uint32_t MAX_FRAMES = 6000;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// Program start for the library, the in-memory front-end and the game.
void resetAll(uint8_t bestRoundSeed) {
  TGL_FE_MEM_resetConsole();
  for (uint8_t m = 0; m < RPL_MAP_COUNT; m++)
    TGL_FE_MEM_saveMemory[m] = (uint8_t)(bestRoundSeed * (m + 1));

  RPL_resetState();
  TGL_FE_init();
}

struct Before {
  uint8_t state;
  int8_t lives;
  uint16_t money;
  uint8_t saved[TGL_SAVE_SIZE];
};

void checkCreeps() {
  require(RPL_creepCount <= RPL_MAX_CREEPS);
  for (uint8_t i = 0; i < RPL_creepCount; i++) {
    const RPL_Creep &creep = RPL_creeps[i];
    uint8_t health = creep.healthLives & 63;
    require(health >= 1);
    require((creep.typeFreeze & 15) < RPL_CREEP_TYPES);
    require(creep.pathStart < RPL_MAP_RECORD_SIZE);
  }
}

void checkTowers(uint8_t state) {
  for (uint8_t square = 0; square < RPL_MAP_SQUARES; square++) {
    uint16_t word = RPL_mapTiles[square];
    if (!(word & RPL_TOWER_FLAG)) continue;
    uint8_t progress = (uint8_t)((word & RPL_TOWER_PROGRESS_MASK) >> RPL_TOWER_PROGRESS_SHIFT);
    uint8_t target = (uint8_t)((word & RPL_TOWER_TARGET_MASK) >> RPL_TOWER_TARGET_SHIFT);
    if (progress != 0) {
      require(target < RPL_creepCount);
      // Between rounds no shot is under way.
      require(state == RPL_STATE_ROUND || state == RPL_STATE_LOST || state == RPL_STATE_MENU);
    }
    uint8_t type = word & RPL_TOWER_TYPE_MASK;
    if (type >= 6) {
      // A 2 x 2 tower stands in its top-left square only.
      require((square & 15) <= 14 && (square >> 4) <= 6);
      require(RPL_mapTiles[square + 1] == 0 && RPL_mapTiles[square + 16] == 0 &&
              RPL_mapTiles[square + 17] == 0);
    }
  }
}

// The game's own check of a save state accepts every state it reaches.
void checkStateAccepted() {
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_clientState(&blocks);
  const uint8_t *candidates[256];
  for (uint8_t i = 0; i < count; i++) candidates[i] = (const uint8_t *)blocks[i].data;
  require(TGL_clientStateValid(candidates) == 1);
}

void checkFrame(const Before &before) {
  uint8_t state = RPL_gameState;
  require(state <= RPL_STATE_LOST);
  require(RPL_cameraPos <= 8);
  require(RPL_cursorPos < RPL_MAP_SQUARES);
  require(RPL_mapIndex < RPL_MAP_COUNT);
  require(RPL_menuItem < (state == RPL_STATE_MENU ? RPL_MAIN_MENU_ITEMS : RPL_PLAY_MENU_ITEMS));
  checkCreeps();
  checkTowers(state);
  checkStateAccepted();
  require(TGL_FE_MEM_calls.drawPixelOutside == 0);

  bool mapLoaded = before.state == RPL_STATE_MENU && state == RPL_STATE_MAP;
  if (state != RPL_STATE_MENU && state != RPL_STATE_LOST) require(RPL_lives >= 1);
  if (!mapLoaded) {
    // Lives only ever go down during a game; money moves by prices and
    // rewards, never by a wrap-around of the 16-bit counter.
    require(RPL_lives <= before.lives);
    int32_t change = (int32_t)RPL_money - (int32_t)before.money;
    require(change < 2000);
    if (change < 0) require(before.state == RPL_STATE_PLAY_MENU && change >= -255);
  }
  // The best round of the map being played is at least the rounds cleared;
  // the game writes only bytes 0 to 5 and only ever raises them.
  if ((state == RPL_STATE_MAP || state == RPL_STATE_PLAY_MENU || state == RPL_STATE_QUIT) &&
      RPL_round > 0 && RPL_round < 256)
    require(TGL_FE_MEM_saveMemory[RPL_mapIndex] >= RPL_round);
  for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++) {
    if (i >= RPL_MAP_COUNT)
      require(TGL_FE_MEM_saveMemory[i] == 0);
    else
      require(TGL_FE_MEM_saveMemory[i] >= before.saved[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  resetAll(data[0]);
  uint32_t frames = 0;
  for (size_t i = 1; i + 1 < size && frames < MAX_FRAMES; i += 2) {
    uint8_t buttons = (uint8_t)(data[i] & 0x7F);
    uint8_t d = data[i + 1];
    uint32_t count = d < 200 ? 1u + d % 32u : (uint32_t)(d - 199) * 64u;
    for (uint32_t f = 0; f < count && frames < MAX_FRAMES; f++, frames++) {
      Before before;
      before.state = RPL_gameState;
      before.lives = RPL_lives;
      before.money = RPL_money;
      memcpy(before.saved, TGL_FE_MEM_saveMemory, sizeof before.saved);
      require(TGL_FE_MEM_runFrames(1, buttons) == 1);
      checkFrame(before);
    }
  }
  return 0;
}
