// One frame of game logic: the buttons of every game state, the cursor and
// camera, and the order in which a round's pieces run.
#include "rpl.h"

// Cursor and camera on the map. Every test and move of the camera starts
// from its value before this frame's move, so the scroll with B and the
// follow step together move it by at most one column and keep it in 0..8.
static void RPL_moveCursor(void) {
  uint8_t camera = RPL_cameraPos;
  uint8_t column = RPL_cursorPos & 15, row = RPL_cursorPos >> 4;
  uint8_t scroll = TGL_buttonPressed(TGL_BUTTON_B) != 0;
  if (RPL_buttonPressedOrHeld(TGL_BUTTON_RIGHT)) {
    if (column != RPL_MAP_WIDTH - 1) RPL_cursorPos++;
    if (scroll && camera <= 7) RPL_cameraPos = (uint8_t)(camera + 1);
  } else if (RPL_buttonPressedOrHeld(TGL_BUTTON_LEFT)) {
    if (column != 0) RPL_cursorPos--;
    if (scroll && camera > 0) RPL_cameraPos = (uint8_t)(camera - 1);
  } else if (RPL_buttonPressedOrHeld(TGL_BUTTON_UP)) {
    if (row != 0) RPL_cursorPos = (uint8_t)(RPL_cursorPos - RPL_MAP_WIDTH);
  } else if (RPL_buttonPressedOrHeld(TGL_BUTTON_DOWN)) {
    if (row != RPL_MAP_HEIGHT - 1) RPL_cursorPos = (uint8_t)(RPL_cursorPos + RPL_MAP_WIDTH);
  }

  uint8_t x = RPL_cursorPos & 15;
  if (camera + 7 < x)
    RPL_cameraPos = (uint8_t)(camera + 1);
  else if (x < camera)
    RPL_cameraPos = (uint8_t)(camera - 1);
}

static void RPL_menuStep(void) {
  if (RPL_buttonPressedOrHeld(TGL_BUTTON_RIGHT)) {
    RPL_menuItem = (uint8_t)((RPL_menuItem + 1) % RPL_MAIN_MENU_ITEMS);
    RPL_playSound(TGL_SOUND_TICK);
  } else if (RPL_buttonPressedOrHeld(TGL_BUTTON_LEFT)) {
    RPL_menuItem = RPL_menuItem == 0 ? RPL_MAIN_MENU_ITEMS - 1 : (uint8_t)(RPL_menuItem - 1);
    RPL_playSound(TGL_SOUND_TICK);
  } else if (TGL_buttonJustPressed(TGL_BUTTON_A)) {
    if (RPL_menuItem < RPL_MAP_COUNT)
      RPL_loadMap(RPL_menuItem);
    else
      RPL_sound = RPL_sound == 0 ? 1 : 0;
    RPL_playSound(TGL_SOUND_TICK);  // silent when sound was just switched off
  }
}

// A opens the play menu. On an empty square covered by a 2 x 2 tower the
// cursor first jumps onto the tower's origin (left, above, above-left).
static void RPL_mapStep(void) {
  if (!TGL_buttonJustPressed(TGL_BUTTON_A)) {
    RPL_moveCursor();
    return;
  }
  RPL_menuItem = 0;
  uint8_t c = RPL_cursorPos;
  if (RPL_mapTiles[c] == 0) {
    uint8_t origin = RPL_coveringTowerOrigin(c);
    // A move to the left or above-left takes the camera along.
    if ((origin & 15) != (c & 15) && RPL_cameraPos > 0) RPL_cameraPos--;
    RPL_cursorPos = origin;
  }
  RPL_gameState = RPL_STATE_PLAY_MENU;
}

static void RPL_playMenuStep(void) {
  if (TGL_buttonJustPressed(TGL_BUTTON_B)) {
    RPL_gameState = RPL_STATE_MAP;
    return;
  }
  if (TGL_buttonJustPressed(TGL_BUTTON_A)) {
    uint16_t item = RPL_getPlayMenuItem(RPL_menuItem, 0, 0);
    if (RPL_playMenuItemAvailable(item)) RPL_choosePlayMenuItem(item);
  }
  // The selection moves in the same frame, whatever the item did.
  if (RPL_buttonPressedOrHeld(TGL_BUTTON_RIGHT))
    RPL_menuItem = RPL_menuItem >= RPL_PLAY_MENU_ITEMS - 1 ? 0 : (uint8_t)(RPL_menuItem + 1);
  else if (RPL_buttonPressedOrHeld(TGL_BUTTON_LEFT))
    RPL_menuItem = RPL_menuItem == 0 ? RPL_PLAY_MENU_ITEMS - 1 : (uint8_t)(RPL_menuItem - 1);
}

static void RPL_roundStep(void) {
  RPL_updateCounter = (uint8_t)(RPL_updateCounter + 1);
  RPL_moveCreeps();
  if (RPL_updateCounter % 3 == 0) RPL_towerTick();
  if (RPL_gameState != RPL_STATE_LOST && RPL_creepCount == 0) RPL_endRound();
  RPL_moveCursor();
}

void RPL_gameStep(void) {
  switch (RPL_gameState) {
    case RPL_STATE_MENU:
      RPL_menuStep();
      break;
    case RPL_STATE_MAP:
      RPL_mapStep();
      break;
    case RPL_STATE_PLAY_MENU:
      RPL_playMenuStep();
      break;
    case RPL_STATE_ROUND:
      RPL_roundStep();
      break;
    case RPL_STATE_QUIT:
      if (TGL_buttonJustPressed(TGL_BUTTON_A)) {
        RPL_goToMenu();
        RPL_playSound(TGL_SOUND_NOISE);
      } else if (TGL_buttonJustPressed(TGL_BUTTON_B)) {
        RPL_gameState = RPL_STATE_PLAY_MENU;
      }
      break;
    case RPL_STATE_LOST:
      if (TGL_buttonJustPressed(TGL_BUTTON_A) || TGL_buttonJustPressed(TGL_BUTTON_B))
        RPL_goToMenu();
      break;
    default:
      break;
  }
}
