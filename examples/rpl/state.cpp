// The game's global state, its two library entries and small shared helpers.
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
