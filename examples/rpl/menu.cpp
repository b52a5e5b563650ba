// The play menu: thirteen items with their codes, icons and labels, when
// each can be chosen for the square under the cursor, and what it does.
#include "rpl.h"

static const char *const RPL_towerLabels[RPL_TOWER_TYPES] = {"Guard",  "Cannon", "Ice",   "Electr",
                                                             "Sniper", "Magic",  "WATER", "FIRE"};
// Upgrade labels by upgrade kind: none, range, speed, damage, shock, aura.
static const char *const RPL_upgradeLabels[6] = {"", "+RNG", "+SPD", "+DMG", "+SHOK", "+AURA"};

static char *RPL_appendText(char *out, const char *text) {
  while (*text) *out++ = *text++;
  *out = 0;
  return out;
}

// Appends " $" and the price in decimal.
static char *RPL_appendPrice(char *out, uint8_t price) {
  char digits[12];
  return RPL_appendText(RPL_appendText(out, " $"), TGL_intToStr(price, digits));
}

static uint8_t RPL_towerPrice(uint8_t type) {
  uint8_t price = 0;
  RPL_getTowerStats((uint16_t)(RPL_TOWER_FLAG | type), 0, 0, 0, &price, 0);
  return price;
}

static uint8_t RPL_isTower(uint16_t w) {
  return (w & RPL_TOWER_FLAG) ? 1 : 0;
}

static uint8_t RPL_holdsBigTower(uint8_t square) {
  return RPL_isBigTower(RPL_mapTiles[square]);
}

uint8_t RPL_coveringTowerOrigin(uint8_t square) {
  uint8_t row = square >> 4, column = square & 15;
  if (column > 0 && RPL_holdsBigTower((uint8_t)(square - 1))) return (uint8_t)(square - 1);
  if (row > 0 && RPL_holdsBigTower((uint8_t)(square - 16))) return (uint8_t)(square - 16);
  if (row > 0 && column > 0 && RPL_holdsBigTower((uint8_t)(square - 17)))
    return (uint8_t)(square - 17);
  return square;
}

uint16_t RPL_getPlayMenuItem(uint8_t index, uint16_t *imageIndex, char *name) {
  uint16_t code = index;
  if (index < RPL_TOWER_TYPES)
    code = (uint16_t)(RPL_TOWER_FLAG + index);
  else if (index == 8)
    code = RPL_ITEM_UPGRADE_1;
  else if (index == 9)
    code = RPL_ITEM_UPGRADE_2;
  if (imageIndex)
    *imageIndex = (uint16_t)(index < RPL_TOWER_SMALL_TYPES ? 36 + 2 * index : index + 57);
  if (!name) return code;

  name[0] = 0;
  if (index < RPL_TOWER_TYPES) {
    RPL_appendPrice(RPL_appendText(name, RPL_towerLabels[index]), RPL_towerPrice(index));
  } else if (index == 8 || index == 9) {
    uint16_t w = RPL_mapTiles[RPL_cursorPos & (RPL_MAP_SQUARES - 1)];
    if (RPL_isTower(w)) {
      uint8_t upgrades = 0;
      RPL_getTowerStats((uint16_t)(RPL_TOWER_FLAG | (w & RPL_TOWER_TYPE_MASK)), 0, 0, 0, 0,
                        &upgrades);
      uint8_t kind = index == 8 ? (upgrades & 15) : (upgrades >> 4);
      if (kind != 0 && kind < 6)
        RPL_appendPrice(RPL_appendText(name, RPL_upgradeLabels[kind]), RPL_getUpgradeCost(w));
    }
  } else if (index == RPL_ITEM_SELL) {
    RPL_appendText(name, "Sell");
  } else if (index == RPL_ITEM_GO) {
    RPL_appendText(name, "Go!");
  } else if (index == RPL_ITEM_QUIT) {
    RPL_appendText(name, "Quit");
  }
  return code;
}

// A build on square c: besides the square itself, a 2 x 2 tower also needs
// its right, lower and lower-right squares. No square may be shared with
// another 2 x 2 tower: c is covered from origins c-1, c-16, c-17; c+1 also
// from c-15 (above-right) and c+16 also from c+15 (below-left), which hold
// the tower word while the covered squares stay 0; c+17 only from origins
// among the squares checked to be 0.
static uint8_t RPL_canBuild(uint8_t type) {
  uint8_t c = RPL_cursorPos & (RPL_MAP_SQUARES - 1);
  if (RPL_mapTiles[c] != 0 || RPL_money < RPL_towerPrice(type) || RPL_coveringTowerOrigin(c) != c)
    return 0;
  if (!RPL_isBigTower((uint16_t)(RPL_TOWER_FLAG | type))) return 1;
  uint8_t row = c >> 4, column = c & 15;
  if (column > RPL_MAP_WIDTH - 2 || row > RPL_MAP_HEIGHT - 2) return 0;
  if (RPL_mapTiles[c + 1] != 0 || RPL_mapTiles[c + 16] != 0 || RPL_mapTiles[c + 17] != 0) return 0;
  if (row > 0 && RPL_holdsBigTower((uint8_t)(c - 15))) return 0;
  if (column > 0 && RPL_holdsBigTower((uint8_t)(c + 15))) return 0;
  return 1;
}

uint8_t RPL_playMenuItemAvailable(uint16_t item) {
  uint16_t w = RPL_mapTiles[RPL_cursorPos & (RPL_MAP_SQUARES - 1)];
  if (item & RPL_TOWER_FLAG) return RPL_canBuild(item & RPL_TOWER_TYPE_MASK);
  if (item == RPL_ITEM_UPGRADE_1)
    return (RPL_isTower(w) && !(w & RPL_TOWER_UPGRADE_1) && RPL_money >= RPL_getUpgradeCost(w)) ? 1
                                                                                                : 0;
  if (item == RPL_ITEM_UPGRADE_2)
    return (RPL_isTower(w) && !RPL_isBigTower(w) && !(w & RPL_TOWER_UPGRADE_2) &&
            RPL_money >= RPL_getUpgradeCost(w))
               ? 1
               : 0;
  if (item == RPL_ITEM_SELL) return RPL_isTower(w);
  return 1;
}

void RPL_choosePlayMenuItem(uint16_t item) {
  uint8_t c = RPL_cursorPos & (RPL_MAP_SQUARES - 1);
  uint16_t w = RPL_mapTiles[c];
  if (item & RPL_TOWER_FLAG) {
    uint8_t type = item & RPL_TOWER_TYPE_MASK;
    RPL_mapTiles[c] = (uint16_t)(RPL_TOWER_FLAG + type);  // a 2 x 2 tower: its origin only
    RPL_money = (uint16_t)(RPL_money - RPL_towerPrice(type));
    RPL_gameState = RPL_STATE_MAP;
    RPL_playSound(TGL_SOUND_TICK);
  } else if (item == RPL_ITEM_UPGRADE_1 || item == RPL_ITEM_UPGRADE_2) {
    RPL_mapTiles[c] = (uint16_t)(w | item);
    RPL_money = (uint16_t)(RPL_money - RPL_getUpgradeCost(w));
    RPL_gameState = RPL_STATE_MAP;
    RPL_playSound(TGL_SOUND_TICK);
  } else if (item == RPL_ITEM_SELL) {
    RPL_mapTiles[c] = 0;  // upgrades are not refunded
    RPL_money = (uint16_t)(RPL_money + RPL_towerPrice(w & RPL_TOWER_TYPE_MASK) / 2);
    RPL_gameState = RPL_STATE_MAP;
    RPL_playSound(TGL_SOUND_RAMP);
  } else if (item == RPL_ITEM_GO) {
    RPL_updateCounter = 0;
    RPL_spawnCreeps();
    RPL_gameState = RPL_STATE_ROUND;
    RPL_playSound(TGL_SOUND_TONE);
  } else if (item == RPL_ITEM_QUIT) {
    RPL_gameState = RPL_STATE_QUIT;
  }
}
