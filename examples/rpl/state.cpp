// The game's global state, its two library entries, the check of a save
// state's candidate bytes and small shared helpers.
#include <string.h>

#include "rpl.h"

uint8_t RPL_gameState = RPL_STATE_MENU;
uint8_t RPL_mapIndex = 0;
uint8_t RPL_sound = 0;
uint8_t RPL_backColor = 255;
uint8_t RPL_menuItem = 0;
uint8_t RPL_cameraPos = 0;
uint8_t RPL_cursorPos = 0;
int8_t RPL_lives = 0;
uint16_t RPL_money = 0;
uint16_t RPL_round = 0;
uint8_t RPL_updateCounter = 0;
RPL_Creep RPL_creeps[RPL_MAX_CREEPS];
uint8_t RPL_creepCount = 0;
uint16_t RPL_mapTiles[RPL_MAP_SQUARES];
uint8_t RPL_map[RPL_MAP_RECORD_SIZE];

// Every mutable game global, in one list: what a save state copies, and
// what the reset puts back. The program-start values are the initial values
// of the definitions above (and of the sprite buffers); the reset copies
// them back from RPL_startValues, taken before main.
static constexpr TGL_StateBlock RPL_stateBlocks[] = {
    {&RPL_gameState, sizeof RPL_gameState},
    {&RPL_mapIndex, sizeof RPL_mapIndex},
    {&RPL_sound, sizeof RPL_sound},
    {&RPL_backColor, sizeof RPL_backColor},
    {&RPL_menuItem, sizeof RPL_menuItem},
    {&RPL_cameraPos, sizeof RPL_cameraPos},
    {&RPL_cursorPos, sizeof RPL_cursorPos},
    {&RPL_lives, sizeof RPL_lives},
    {&RPL_money, sizeof RPL_money},
    {&RPL_round, sizeof RPL_round},
    {&RPL_updateCounter, sizeof RPL_updateCounter},
    {RPL_creeps, sizeof RPL_creeps},
    {&RPL_creepCount, sizeof RPL_creepCount},
    {RPL_mapTiles, sizeof RPL_mapTiles},
    {RPL_map, sizeof RPL_map},
    {RPL_ramImage, sizeof RPL_ramImage},
    {RPL_ramMask, sizeof RPL_ramMask},
};

#define RPL_STATE_BLOCK_COUNT (sizeof RPL_stateBlocks / sizeof RPL_stateBlocks[0])

static constexpr uint16_t RPL_stateSize(void) {
  uint16_t size = 0;
  for (const TGL_StateBlock &block : RPL_stateBlocks) size = (uint16_t)(size + block.size);
  return size;
}

// The listed blocks one after the other, as they were at program start.
static uint8_t RPL_startValues[RPL_stateSize()];

// Copies every block into RPL_startValues (toBlocks 0) or back (1).
static uint8_t RPL_copyStartValues(uint8_t toBlocks) {
  uint8_t *copy = RPL_startValues;
  for (const TGL_StateBlock &block : RPL_stateBlocks) {
    if (toBlocks)
      memcpy(block.data, copy, block.size);
    else
      memcpy(copy, block.data, block.size);
    copy += block.size;
  }
  return 1;
}

// Taken during static initialisation, before main, when every global still
// holds its initial value.
static const uint8_t RPL_startValuesTaken = RPL_copyStartValues(0);

void RPL_resetState(void) {
  (void)RPL_startValuesTaken;
  RPL_copyStartValues(1);
}

uint8_t TGL_clientState(const TGL_StateBlock **blocks) {
  *blocks = RPL_stateBlocks;
  return (uint8_t)RPL_STATE_BLOCK_COUNT;
}

// Positions in the list, for the check.
enum {
  RPL_AT_GAME_STATE,
  RPL_AT_MAP_INDEX,
  RPL_AT_SOUND,
  RPL_AT_BACK_COLOR,
  RPL_AT_MENU_ITEM,
  RPL_AT_CAMERA,
  RPL_AT_CURSOR,
  RPL_AT_LIVES,
  RPL_AT_MONEY,
  RPL_AT_ROUND,
  RPL_AT_UPDATE_COUNTER,
  RPL_AT_CREEPS,
  RPL_AT_CREEP_COUNT,
  RPL_AT_TILES,
  RPL_AT_MAP,
  RPL_AT_RAM_IMAGE,
  RPL_AT_RAM_MASK,
};
static_assert(RPL_stateBlocks[RPL_AT_GAME_STATE].data == &RPL_gameState &&
                  RPL_stateBlocks[RPL_AT_MAP_INDEX].data == &RPL_mapIndex &&
                  RPL_stateBlocks[RPL_AT_SOUND].data == &RPL_sound &&
                  RPL_stateBlocks[RPL_AT_MENU_ITEM].data == &RPL_menuItem &&
                  RPL_stateBlocks[RPL_AT_CAMERA].data == &RPL_cameraPos &&
                  RPL_stateBlocks[RPL_AT_CURSOR].data == &RPL_cursorPos &&
                  RPL_stateBlocks[RPL_AT_CREEPS].data == RPL_creeps &&
                  RPL_stateBlocks[RPL_AT_CREEP_COUNT].data == &RPL_creepCount &&
                  RPL_stateBlocks[RPL_AT_TILES].data == RPL_mapTiles &&
                  RPL_stateBlocks[RPL_AT_MAP].data == RPL_map &&
                  RPL_stateBlocks[RPL_AT_RAM_IMAGE].data == RPL_ramImage &&
                  RPL_stateBlocks[RPL_AT_RAM_MASK].data == RPL_ramMask,
              "the check reads each value at its place in the list");

// Raised by hand whenever a block's meaning changes at the same size (a
// field of the creep record or a bit of the tile word reassigned, a value's
// range changed); the block count and sizes are seen without it.
#define RPL_STATE_LAYOUT 1

uint32_t TGL_clientStateLayout(void) {
  return RPL_STATE_LAYOUT;
}

// A candidate state, copied out of the candidate bytes.
struct RPL_CandidateState {
  uint8_t gameState, mapIndex, sound, menuItem, cameraPos, cursorPos, creepCount;
  RPL_Creep creeps[RPL_MAX_CREEPS];
  uint16_t tiles[RPL_MAP_SQUARES];
  uint8_t map[RPL_MAP_RECORD_SIZE];
  uint8_t ramImage[sizeof RPL_ramImage], ramMask[sizeof RPL_ramMask];
};

static void RPL_readCandidate(const uint8_t *const *candidates, RPL_CandidateState *c) {
  memcpy(&c->gameState, candidates[RPL_AT_GAME_STATE], sizeof c->gameState);
  memcpy(&c->mapIndex, candidates[RPL_AT_MAP_INDEX], sizeof c->mapIndex);
  memcpy(&c->sound, candidates[RPL_AT_SOUND], sizeof c->sound);
  memcpy(&c->menuItem, candidates[RPL_AT_MENU_ITEM], sizeof c->menuItem);
  memcpy(&c->cameraPos, candidates[RPL_AT_CAMERA], sizeof c->cameraPos);
  memcpy(&c->cursorPos, candidates[RPL_AT_CURSOR], sizeof c->cursorPos);
  memcpy(&c->creepCount, candidates[RPL_AT_CREEP_COUNT], sizeof c->creepCount);
  memcpy(c->creeps, candidates[RPL_AT_CREEPS], sizeof c->creeps);
  memcpy(c->tiles, candidates[RPL_AT_TILES], sizeof c->tiles);
  memcpy(c->map, candidates[RPL_AT_MAP], sizeof c->map);
  memcpy(c->ramImage, candidates[RPL_AT_RAM_IMAGE], sizeof c->ramImage);
  memcpy(c->ramMask, candidates[RPL_AT_RAM_MASK], sizeof c->ramMask);
}

// The grid of a loaded map: every path square as the map's paths lay it,
// every other square free or a tower. A tower's target is a creep slot, and
// while a shot is under way (attack progress not 0, at most the tower's
// speed, which it counts down from) a live one, so never between rounds; a
// 2 x 2 tower stands in its top-left square with its three other squares
// free; no two towers share a square.
static uint8_t RPL_tilesValid(const RPL_CandidateState *c, const uint8_t *record) {
  uint16_t paths[RPL_MAP_SQUARES] = {0};
  RPL_layPaths(record, paths);
  uint8_t taken[RPL_MAP_SQUARES] = {0};
  for (uint8_t square = 0; square < RPL_MAP_SQUARES; square++) {
    uint16_t w = c->tiles[square];
    if (paths[square] != 0) {
      if (w != paths[square]) return 0;
      continue;
    }
    if (w == 0) continue;
    if (!(w & RPL_TOWER_FLAG)) return 0;
    uint8_t progress = (uint8_t)((w & RPL_TOWER_PROGRESS_MASK) >> RPL_TOWER_PROGRESS_SHIFT);
    uint8_t target = (uint8_t)((w & RPL_TOWER_TARGET_MASK) >> RPL_TOWER_TARGET_SHIFT);
    uint8_t speed = 0;
    RPL_getTowerInstanceStats(w, 0, 0, &speed);
    if (target >= RPL_MAX_CREEPS || progress > speed) return 0;
    if (progress != 0 && target >= c->creepCount) return 0;
    uint8_t side = RPL_isBigTower(w) ? 2 : 1;
    if ((square & 15) + side > RPL_MAP_WIDTH || (square >> 4) + side > RPL_MAP_HEIGHT) return 0;
    for (uint8_t dy = 0; dy < side; dy++)
      for (uint8_t dx = 0; dx < side; dx++) {
        uint8_t s = (uint8_t)(square + RPL_MAP_WIDTH * dy + dx);
        if (taken[s] || paths[s] != 0 || (s != square && c->tiles[s] != 0)) return 0;
        taken[s] = 1;
      }
  }
  return 1;
}

// The live creeps of a loaded map: a type with stats, a freeze counter its
// type can have, health 1 up to its type's full health, walking a path of
// the map (its start square's offset) and not yet past that path's end:
// the path code takes a negative position as waiting to enter, and every
// move checks the end at once. The slots past the live ones are never read.
static uint8_t RPL_creepsValid(const RPL_CandidateState *c, const uint8_t *record) {
  uint8_t pathStarts[RPL_MAP_RECORD_SIZE] = {0};
  uint8_t start = 0;
  do {
    pathStarts[start] = 1;
    start = RPL_nextPath(record, start);
  } while (start != 0 && !pathStarts[start]);
  for (uint8_t i = 0; i < c->creepCount; i++) {
    const RPL_Creep *creep = &c->creeps[i];
    uint8_t type = creep->typeFreeze & 15, freeze = creep->typeFreeze >> 4;
    uint8_t health = creep->healthLives & 63, fullHealth = 0;
    RPL_getCreepStats(type, &fullHealth, 0, 0);
    if (type >= RPL_CREEP_TYPES || (type == RPL_CREEP_QUICK_THAW && freeze > 7)) return 0;
    if (health == 0 || health > fullHealth) return 0;
    if (creep->pathStart >= RPL_MAP_RECORD_SIZE || !pathStarts[creep->pathStart]) return 0;
    if (creep->pathPosition >= 0 &&
        !RPL_recordPathPosition(record, creep->pathStart, creep->pathPosition, 0, 0))
      return 0;
  }
  return 1;
}

// Every value the game uses as an index, count, id or bound, as the game
// can hold it: the game state 0..5; the menu item 0..6 on the main menu
// (the map it loads and shows the best round of, or the sound switch),
// else 0..12 (a play-menu item); the camera 0..8 and the cursor a square
// (both index the tiles); at most 50 creeps; the sprite buffers' 8 x 8
// headers (the image drawing reads that many rows); a map index 0..5 whose
// record is the one in RPL_map, or before the first map a record of zeros
// on the main menu with nothing on the grid; then the tiles and the creeps.
// The sound switch is 0 or 1. The colour, lives, money, round and update
// counter are never used as an index or bound; every value of theirs is
// taken as it is.
uint8_t TGL_clientStateValid(const uint8_t *const *candidates) {
  RPL_CandidateState c;
  RPL_readCandidate(candidates, &c);
  if (c.gameState > RPL_STATE_LOST || c.sound > 1) return 0;
  if (c.menuItem >= (c.gameState == RPL_STATE_MENU ? RPL_MAIN_MENU_ITEMS : RPL_PLAY_MENU_ITEMS))
    return 0;
  if (c.cameraPos > RPL_MAP_WIDTH - 8 || c.cursorPos >= RPL_MAP_SQUARES) return 0;
  if (c.creepCount > RPL_MAX_CREEPS) return 0;
  if (c.ramImage[0] != 8 || c.ramImage[1] != 8 || c.ramMask[0] != 8 || c.ramMask[1] != 8) return 0;
  if (c.mapIndex >= RPL_MAP_COUNT) return 0;

  const uint8_t *record = RPL_mapRecord(c.mapIndex);
  if (memcmp(c.map, record, RPL_MAP_RECORD_SIZE) != 0) {
    // No map loaded yet: everything as at program start but the menu item.
    static const uint8_t noMap[RPL_MAP_RECORD_SIZE] = {0};
    static const uint16_t noTiles[RPL_MAP_SQUARES] = {0};
    return c.mapIndex == 0 && c.gameState == RPL_STATE_MENU && c.cameraPos == 0 &&
                   c.cursorPos == 0 && c.creepCount == 0 &&
                   memcmp(c.map, noMap, sizeof noMap) == 0 &&
                   memcmp(c.tiles, noTiles, sizeof noTiles) == 0
               ? 1
               : 0;
  }
  // Between rounds no creep is left.
  if ((c.gameState == RPL_STATE_MAP || c.gameState == RPL_STATE_PLAY_MENU ||
       c.gameState == RPL_STATE_QUIT) &&
      c.creepCount != 0)
    return 0;
  return RPL_tilesValid(&c, record) && RPL_creepsValid(&c, record) ? 1 : 0;
}

// The game's name: its window, its files (ramplet.sav, ramplet.rec, ...)
// and its data directory.
const char *TGL_clientName(void) {
  return "ramplet";
}

// What the buttons do, for the front-end's controls screen: the directions
// move the cursor, A chooses, B goes back (held, it scrolls the map), C has
// no use.
const char *TGL_clientButtonMeaning(uint8_t button) {
  if (button <= TGL_BUTTON_RIGHT) return "move";
  if (button == TGL_BUTTON_A) return "choose";
  if (button == TGL_BUTTON_B) return "back";
  return button == TGL_BUTTON_C ? "not used" : 0;
}

void TGL_init(void) {
  RPL_sound = 1;
  RPL_goToMenu();
}

uint8_t TGL_loop(void) {
  RPL_gameStep();
  RPL_draw();
  return 1;
}

void RPL_goToMenu(void) {
  RPL_gameState = RPL_STATE_MENU;
  RPL_menuItem = 0;
  RPL_backColor = 255;
}

void RPL_playSound(uint8_t index) {
  if (RPL_sound != 0) TGL_playSound(index);
}

uint8_t RPL_buttonPressedOrHeld(uint8_t key) {
  uint8_t held = TGL_buttonPressed(key);
  return (held == 1 || held > 17) ? 1 : 0;
}

uint8_t RPL_minU8(uint8_t a, uint8_t b) {
  return a < b ? a : b;
}
