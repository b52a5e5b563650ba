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

void RPL_resetState(void) {
  RPL_gameState = RPL_STATE_MENU;
  RPL_mapIndex = 0;
  RPL_sound = 0;
  RPL_backColor = 255;
  RPL_menuItem = 0;
  RPL_cameraPos = 0;
  RPL_cursorPos = 0;
  RPL_lives = 0;
  RPL_money = 0;
  RPL_round = 0;
  RPL_updateCounter = 0;
  memset(RPL_creeps, 0, sizeof RPL_creeps);
  RPL_creepCount = 0;
  memset(RPL_mapTiles, 0, sizeof RPL_mapTiles);
  memset(RPL_map, 0, sizeof RPL_map);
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
