#include "rpl_test_support.h"

#include <string.h>

#include "rpl.h"
#include "test_support.h"

void TEST_resetGame(void) {
  TEST_resetLibrary();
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
