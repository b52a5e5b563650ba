// The screen, painted whole every frame from the game state: the main menu,
// the map view (squares, creeps, shots, cursor, health bars, play menu, the
// quit question, status line) and the lost screen.
//
// The drawing shares the library's random generator with the rules: every
// FIRE shot in flight takes one number per pixel of its square each frame,
// visible or not, so the count and order of those draws are part of the
// game's course and must not depend on the camera.
#include "rpl.h"

#define RPL_DRAW_LABEL_SIZE 16

// Values of the map view that every layer of one frame uses.
static int8_t RPL_cameraPixelOffset;
static int8_t RPL_xMin;
static uint8_t RPL_xMax;
static int8_t RPL_cursorX;
static int8_t RPL_cursorY;
static uint8_t RPL_barY;

static void RPL_drawNumber(int32_t number, int8_t x, int8_t y, uint8_t color, uint8_t size) {
  char text[12];
  TGL_intToStr(number, text);
  TGL_drawText(text, x, y, color, size);
}

static void RPL_drawMainMenu(void) {
  RPL_drawLogo();
  uint8_t f = (uint8_t)(TGL_frame() & 7);
  for (uint8_t k = 0; k < 9; k++) RPL_drawImage((uint8_t)(8 * k - f), 28, 70, 255, 1, 0, 0, 0);
  TGL_drawRect(0, 40, 64, 6, 73, 1);
  if (RPL_menuItem < RPL_MAP_COUNT) {
    char mapText[] = "MAP 1";
    mapText[4] = (char)('1' + RPL_menuItem);
    TGL_drawText(mapText, 18, 41, 248, 1);
    char bestText[18] = "best: ";
    TGL_intToStr(TGL_load(RPL_menuItem), bestText + 6);
    TGL_drawText(bestText, 1, 59, 73, 1);
  } else if (RPL_menuItem == RPL_MAP_COUNT) {
    TGL_drawText(RPL_sound ? "SND:on" : "SND:off", 15, 41, 248, 1);
  }
}

// Whether the creep in slot is drawn, and its map position.
static uint8_t RPL_creepVisible(uint8_t slot, int8_t *x, int8_t *y) {
  if (!RPL_creepSpot(slot, x, y)) return 0;
  return *x >= RPL_xMin && *x <= RPL_xMax;
}

static void RPL_drawSquares(void) {
  for (uint8_t r = 0; r < RPL_MAP_HEIGHT; r++) {
    // A 2 x 2 tower whose origin is just left of the view still shows its
    // right half: draw it one square left of the screen, clipped.
    if (RPL_cameraPos > 0) {
      uint16_t left = RPL_mapTiles[16 * r + RPL_cameraPos - 1];
      if (RPL_isBigTower(left)) {
        RPL_drawTower(left, (uint8_t)-8, (uint8_t)(8 * r));
      }
    }
    for (uint8_t i = 0; i < 8; i++) {
      uint16_t v = RPL_mapTiles[16 * r + RPL_cameraPos + i];
      if (v == 0) continue;
      if (v & RPL_TOWER_FLAG) {
        RPL_drawTower(v, (uint8_t)(8 * i), (uint8_t)(8 * r));
      } else {
        uint8_t color = (v == RPL_PATH_START || v == RPL_PATH_END) ? 0 : 73;
        RPL_drawImage((uint8_t)(8 * i), (uint8_t)(8 * r), (uint8_t)(19 + v), RPL_backColor, color,
                      0, 0, 0);
      }
    }
  }
}

static void RPL_drawCreeps(void) {
  for (uint8_t i = 0; i < RPL_creepCount; i++) {
    const RPL_Creep *creep = &RPL_creeps[i];
    int8_t x, y;
    if (!RPL_creepVisible(i, &x, &y)) continue;
    uint8_t type = (uint8_t)(creep->typeFreeze & 15);
    // Bob by one pixel with the walked distance and the round's time.
    uint8_t walkBit = (uint8_t)(((uint16_t)creep->pathPosition >> 3) & 1);
    uint8_t timeBit = (uint8_t)((RPL_updateCounter >> 2) & 1);
    uint8_t bob = walkBit == timeBit ? 1 : 0;
    RPL_drawImage((uint8_t)(x - 4 - RPL_cameraPixelOffset), (uint8_t)(y - 5 + bob),
                  (uint8_t)(2 * type), 119, RPL_creepColor(type), 0, 1, 0);
  }
}

static void RPL_plot(int x, int y, uint8_t color) {
  TGL_drawPixel((int8_t)x, (int8_t)y, color);
}

// The shot of the tower on square, attack progress t, for its target creep.
static void RPL_drawShot(uint8_t square, uint16_t tower, uint8_t t) {
  uint8_t type = (uint8_t)(tower & RPL_TOWER_TYPE_MASK);
  uint8_t target = (uint8_t)((tower & RPL_TOWER_TARGET_MASK) >> RPL_TOWER_TARGET_SHIFT);
  uint32_t f = TGL_frame();
  int8_t cx, cy;
  RPL_creepSpot(target, &cx, &cy);
  cx = (int8_t)(cx - RPL_cameraPixelOffset);
  int8_t tx, ty;
  RPL_towerCentre(tower, (int8_t)(8 * (square & 15) - RPL_cameraPixelOffset),
                  (int8_t)(8 * (square >> 4)), &tx, &ty);
  if (type == RPL_TOWER_ELECTR) {
    // Electr: a flickering bolt from the tower to the creep, no travelling
    // point, shown only during the first ticks of the shot.
    if (t > 2) {
      TGL_drawLine(tx, ty, (int8_t)(cx + (int)(f % 3) - 1), (int8_t)(cy + (int)(f & 3) - 1),
                   (f & 1) ? 2 : 95);
    }
    return;
  }
  // tMax is the tower's speed: the progress counts down from it, so the shot
  // starts at the tower and reaches the creep.
  uint8_t tMax = 0;
  RPL_getTowerInstanceStats(tower, 0, 0, &tMax);
  int8_t sx = cx, sy = cy;
  RPL_interpolateCoords(&sx, &sy, tx, ty, t, tMax);
  switch (type) {
    case RPL_TOWER_GUARD:
      RPL_plot(sx, sy, 0);
      // The tail lies along the shot's main direction.
      if (sy != ty && (sx - tx) / (sy - ty) != 0) {
        RPL_plot(sx + 1, sy, 0);
      } else {
        RPL_plot(sx, sy + 1, 0);
      }
      break;
    case RPL_TOWER_CANNON:
      RPL_plot(sx, sy, 0);
      RPL_plot(sx + 1, sy, 100);
      RPL_plot(sx, sy + 1, 100);
      RPL_plot(sx + 1, sy + 1, 109);
      break;
    case RPL_TOWER_ICE:
      RPL_plot(sx, sy, 3);
      RPL_plot(sx - 1, sy - 1, 3);
      RPL_plot(sx + 1, sy - 1, 3);
      RPL_plot(sx - 1, sy + 1, 3);
      RPL_plot(sx + 1, sy + 1, 3);
      break;
    case RPL_TOWER_SNIPER: {
      int part = (int)(f & 7);
      TGL_drawLine(sx, sy, (int8_t)(tx + ((sx - tx) * part) / 8),
                   (int8_t)(ty + ((sy - ty) * part) / 8), 98);
      break;
    }
    case RPL_TOWER_MAGIC:
      TGL_drawCircle((int8_t)(sx - 2), (int8_t)(sy - 2), 2, (uint8_t)(f & 255), 0);
      break;
    case RPL_TOWER_WATER:
      TGL_drawCircle((int8_t)(sx - 2 + (int)(f & 1)), (int8_t)(sy - 2), 3, (uint8_t)((t >> 1) + 1),
                     1);
      break;
    default: {
      // FIRE: one random number per pixel of the square, also for pixels off
      // the screen, so that the generator advances the same way whatever the
      // camera shows.
      int side = 9 - t;
      int x0 = sx - (side >> 1) + (int)(f & 1);
      int y0 = sy - (side >> 1);
      for (int x = x0; x < x0 + side; x++) {
        for (int y = y0; y < y0 + side; y++) {
          uint8_t r = TGL_random();
          if ((r & 16) && x >= 0 && x < TGL_SCREEN_WIDTH && y >= 0 && y < TGL_SCREEN_HEIGHT) {
            RPL_plot(x, y, 224);
          }
        }
      }
      break;
    }
  }
}

static void RPL_drawShots(void) {
  for (uint8_t square = 0; square < RPL_MAP_SQUARES; square++) {
    uint16_t w = RPL_mapTiles[square];
    if (!(w & RPL_TOWER_FLAG)) continue;
    uint8_t t = (uint8_t)((w & RPL_TOWER_PROGRESS_MASK) >> RPL_TOWER_PROGRESS_SHIFT);
    if (t != 0) RPL_drawShot(square, w, t);
  }
}

// 28 pixels round the cursor square, two black and one background pixel in
// turn, the pattern moving one pixel counter-clockwise every 8 frames.
static void RPL_drawCursor(void) {
  uint32_t phase = TGL_frame() >> 3;
  int x = RPL_cursorX, y = RPL_cursorY;
  for (uint8_t i = 0; i < 7; i++) {
    uint8_t color = (phase + i) % 3 == 0 ? RPL_backColor : 0;
    RPL_plot(x + i, y, color);
    RPL_plot(x + 7, y + i, color);
    RPL_plot(x + 7 - i, y + 7, color);
    RPL_plot(x, y + 7 - i, color);
  }
}

static void RPL_drawHealthBars(void) {
  if (!TGL_buttonPressed(TGL_BUTTON_B) || RPL_creepCount == 0) return;
  for (uint8_t i = 0; i < RPL_creepCount; i++) {
    const RPL_Creep *creep = &RPL_creeps[i];
    int8_t x, y;
    if (!RPL_creepVisible(i, &x, &y)) continue;
    int8_t bx = (int8_t)(x - 4 - RPL_cameraPixelOffset);
    int8_t by = (int8_t)(y - 7);
    TGL_drawRect(bx, by, 8, 3, 0, 1);
    uint8_t fullHealth = 0;
    RPL_getCreepStats((uint8_t)(creep->typeFreeze & 15), &fullHealth, 0, 0);
    // A type without stats has no full health to measure against: frame only.
    if (fullHealth == 0) continue;
    int health = creep->healthLives & 63;
    TGL_drawLine((int8_t)(bx + 1), (int8_t)(by + 1), (int8_t)(bx + 1 + (health * 5) / fullHealth),
                 (int8_t)(by + 1), 224);
  }
}

static void RPL_drawPlayMenu(void) {
  char itemName[RPL_DRAW_LABEL_SIZE];
  uint16_t item = RPL_getPlayMenuItem(RPL_menuItem, 0, itemName);
  uint16_t square = RPL_mapTiles[RPL_cursorPos];
  uint8_t drawRadius = 0;
  uint16_t radiusTower = 0;  // the tower whose range is drawn
  if (RPL_playMenuItemAvailable(item)) {
    if (item & RPL_TOWER_FLAG) {
      if (TGL_frame() & 8) RPL_drawTower(item, (uint8_t)RPL_cursorX, (uint8_t)RPL_cursorY);
      RPL_getTowerStats(item, &drawRadius, 0, 0, 0, 0);
      radiusTower = item;
    } else if (item == RPL_ITEM_UPGRADE_1 || item == RPL_ITEM_UPGRADE_2) {
      RPL_getTowerInstanceStats((uint16_t)(square | item), &drawRadius, 0, 0);
      radiusTower = square;
    }
  }
  if (drawRadius == 0 && (square & RPL_TOWER_FLAG)) {
    RPL_getTowerInstanceStats(square, &drawRadius, 0, 0);
    radiusTower = square;
  }
  if (drawRadius != 0) {
    int8_t cx, cy;
    RPL_towerCentre(radiusTower, RPL_cursorX, RPL_cursorY, &cx, &cy);
    TGL_drawCircle(cx, cy, drawRadius, 0, 0);
    TGL_drawCircle(cx, cy, (uint8_t)(TGL_frame() % drawRadius), 0, 0);
  }
  TGL_drawRect(0, 55, 64, 9, 0, 1);
  int menuOffset = RPL_menuItem - 3;
  if (menuOffset < 0) menuOffset = 0;
  if (menuOffset > RPL_PLAY_MENU_ITEMS - 8) menuOffset = RPL_PLAY_MENU_ITEMS - 8;
  TGL_drawRect(0, 49, 64, 6, RPL_backColor, 1);
  TGL_drawText(itemName, 1, 50, 0, 1);
  for (int i = 0; i < 8; i++) {
    uint16_t icon = 0;
    uint16_t code = RPL_getPlayMenuItem((uint8_t)(menuOffset + i), &icon, 0);
    uint8_t highlighted = i == RPL_menuItem - menuOffset;
    RPL_drawImage((uint8_t)(8 * i), 56, (uint8_t)icon, highlighted ? 1 : 255, highlighted ? 28 : 0,
                  0, 0, 0);
    if (!RPL_playMenuItemAvailable(code)) {
      for (int x = 8 * i; x < 8 * i + 8; x++) {
        for (int y = 56; y < 64; y++) {
          if ((x + y) % 2 == 0) RPL_plot(x, y, 0);
        }
      }
    }
  }
  RPL_barY = 1;
}

static void RPL_drawQuitBox(void) {
  TGL_drawRect(12, 10, 40, 20, 0, 1);
  TGL_drawRect(13, 11, 38, 18, 255, 1);
  TGL_drawText("QUIT?", 19, 18, 0, 1);
}

static void RPL_drawStatusLine(void) {
  char money[13] = "$";
  TGL_intToStr(RPL_money, money + 1);
  TGL_drawText(money, 1, (int8_t)RPL_barY, 12, 1);
  RPL_drawNumber(RPL_round, 37, (int8_t)RPL_barY, 37, 1);
  RPL_drawNumber(RPL_lives, 54, (int8_t)RPL_barY, 128, 1);
}

static void RPL_drawMapView(void) {
  RPL_cameraPixelOffset = (int8_t)(8 * RPL_cameraPos);
  RPL_xMin = (int8_t)(RPL_cameraPixelOffset - 8);
  RPL_xMax = (uint8_t)(RPL_cameraPixelOffset + 64);
  // Remainder with the sign of the dividend, as C's % gives it.
  int column = (RPL_cursorPos - RPL_cameraPos) % 16;
  RPL_cursorX = (int8_t)(8 * column);
  RPL_cursorY = (int8_t)(8 * (RPL_cursorPos >> 4));
  uint8_t statusAtBottom =
      (RPL_gameState == RPL_STATE_MAP || RPL_gameState == RPL_STATE_ROUND) && RPL_cursorPos < 16;
  RPL_barY = statusAtBottom ? 59 : 1;
  RPL_checkCreepSpots();

  RPL_drawSquares();
  RPL_drawCreeps();
  RPL_drawShots();
  RPL_drawCursor();
  RPL_drawHealthBars();
  if (RPL_gameState == RPL_STATE_PLAY_MENU || RPL_gameState == RPL_STATE_QUIT) {
    RPL_drawPlayMenu();
    if (RPL_gameState == RPL_STATE_QUIT) RPL_drawQuitBox();
  }
  RPL_drawStatusLine();
}

static void RPL_drawLost(void) {
  TGL_drawText("LOST in\n round", 12, 14, 0, 1);
  RPL_drawNumber(RPL_round, RPL_round <= 9 ? 29 : 23, 31, 0, 2);
}

void RPL_draw(void) {
  TGL_clearScreen(RPL_backColor);
  switch (RPL_gameState) {
    case RPL_STATE_MENU:
      RPL_drawMainMenu();
      break;
    case RPL_STATE_MAP:
    case RPL_STATE_PLAY_MENU:
    case RPL_STATE_ROUND:
    case RPL_STATE_QUIT:
      RPL_drawMapView();
      break;
    case RPL_STATE_LOST:
      RPL_drawLost();
      break;
    default:
      break;
  }
}
