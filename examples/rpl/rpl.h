// ramplet: a tower-defence game for the TGL console.
//
// The game keeps its whole state in the globals below, one fixed array of
// creep records and one tile word per map square. The rules (state, step,
// towers, creeps, build menu, maps) change that state once per frame; the
// pictures (sprites, drawing) read it and paint the screen.
#ifndef RPL_H
#define RPL_H

#include "tgl.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

#define RPL_STATE_MENU 0
#define RPL_STATE_MAP 1
#define RPL_STATE_PLAY_MENU 2
#define RPL_STATE_ROUND 3
#define RPL_STATE_QUIT 4
#define RPL_STATE_LOST 5

#define RPL_MAP_WIDTH 16
#define RPL_MAP_HEIGHT 8
#define RPL_MAP_SQUARES (RPL_MAP_WIDTH * RPL_MAP_HEIGHT)
#define RPL_MAP_COUNT 6
#define RPL_MAP_RECORD_SIZE 34
#define RPL_MAP_NEXT_PATH 0xFF
#define RPL_MAP_END 0x00

// Path square connection bits, and the two markers written over them.
#define RPL_PATH_UP 1
#define RPL_PATH_RIGHT 2
#define RPL_PATH_DOWN 4
#define RPL_PATH_LEFT 8
#define RPL_PATH_START 4
#define RPL_PATH_END 8

#define RPL_MAX_CREEPS 50
#define RPL_CREEP_TYPES 11
#define RPL_TOWER_TYPES 8

// Tower kinds (bits 0-2 of a tower word). The first six take one square;
// WATER and FIRE take 2 x 2 (RPL_isBigTower).
#define RPL_TOWER_GUARD 0
#define RPL_TOWER_CANNON 1
#define RPL_TOWER_ICE 2
#define RPL_TOWER_ELECTR 3
#define RPL_TOWER_SNIPER 4
#define RPL_TOWER_MAGIC 5
#define RPL_TOWER_WATER 6
#define RPL_TOWER_FIRE 7
#define RPL_TOWER_SMALL_TYPES 6

// Creep kinds with a rule of their own (bits 0-3 of typeFreeze); the other
// kinds differ only in their stats.
#define RPL_CREEP_PLAIN 0         // what a splitter splits into
#define RPL_CREEP_QUICK_THAW 3    // frozen for 7 frames instead of 15
#define RPL_CREEP_CANNON_PROOF 4  // the Cannon cannot hit it
#define RPL_CREEP_SPLITTER 6      // splits into two plain creeps when killed
#define RPL_CREEP_SHIELDED 7      // only Ice, Electr, Magic, WATER and FIRE hit it
#define RPL_CREEP_ARMOURED 10     // only WATER and FIRE hit it
#define RPL_PLAY_MENU_ITEMS 13
#define RPL_MAIN_MENU_ITEMS 7

// Tile word of a tower: bit 15 flag, bits 0-2 type, 3-5 attack progress,
// bit 6 second upgrade, bit 7 first upgrade, bits 8-14 target creep slot.
#define RPL_TOWER_FLAG 0x8000
#define RPL_TOWER_TYPE_MASK 0x0007
#define RPL_TOWER_PROGRESS_MASK 0x0038
#define RPL_TOWER_PROGRESS_SHIFT 3
#define RPL_TOWER_UPGRADE_2 0x0040
#define RPL_TOWER_UPGRADE_1 0x0080
#define RPL_TOWER_TARGET_MASK 0x7F00
#define RPL_TOWER_TARGET_SHIFT 8

// Play-menu item codes that are not tower words.
#define RPL_ITEM_UPGRADE_1 0x80
#define RPL_ITEM_UPGRADE_2 0x40
#define RPL_ITEM_SELL 10
#define RPL_ITEM_GO 11
#define RPL_ITEM_QUIT 12

#define RPL_SPRITE_COUNT 71
#define RPL_LOGO_SIZE 59

// ---------------------------------------------------------------------------
// State (state.cpp)
// ---------------------------------------------------------------------------

// One creep: typeFreeze bits 0-3 type, 4-7 freeze counter; healthLives bits
// 0-5 health, 6-7 extra lives; pathStart the offset of its path in RPL_map;
// pathPosition pixels walked from the centre of the path's start square,
// negative while waiting to enter.
struct RPL_Creep {
  uint8_t typeFreeze;
  uint8_t healthLives;
  uint8_t pathStart;
  int16_t pathPosition;
};

extern uint8_t RPL_gameState;
extern uint8_t RPL_mapIndex;
extern uint8_t RPL_sound;
extern uint8_t RPL_backColor;
extern uint8_t RPL_menuItem;
extern uint8_t RPL_cameraPos;
extern uint8_t RPL_cursorPos;
extern int8_t RPL_lives;
extern uint16_t RPL_money;
extern uint16_t RPL_round;
extern uint8_t RPL_updateCounter;
extern RPL_Creep RPL_creeps[RPL_MAX_CREEPS];
extern uint8_t RPL_creepCount;
extern uint16_t RPL_mapTiles[RPL_MAP_SQUARES];
extern uint8_t RPL_map[RPL_MAP_RECORD_SIZE];

// Main menu, item 0, white background; the last game stays in memory.
void RPL_goToMenu(void);
// Every game global back to its program-start value (sound off, main menu,
// no map), for tools and tests that play many games in one process. The
// globals are those of the game's state list (TGL_clientState, state.cpp).
void RPL_resetState(void);
// Plays a library sound effect when the game's sound switch is on.
void RPL_playSound(uint8_t index);
// 1 on the frame a button goes down and on every frame from the 18th held.
uint8_t RPL_buttonPressedOrHeld(uint8_t key);
uint8_t RPL_minU8(uint8_t a, uint8_t b);

// ---------------------------------------------------------------------------
// Game step (step.cpp)
// ---------------------------------------------------------------------------

// The whole game logic of one frame, by RPL_gameState.
void RPL_gameStep(void);

// ---------------------------------------------------------------------------
// Towers (towers.cpp)
// ---------------------------------------------------------------------------

// 1 when the word (a tile word or a build item code) is a 2 x 2 tower:
// bit 15 set and a WATER or FIRE type.
uint8_t RPL_isBigTower(uint16_t tower);
// Centre a tower measures its range from and shoots from, for its square's
// top-left at (x, y): the square's centre, or for a 2 x 2 tower the corner
// shared by its four squares.
void RPL_towerCentre(uint16_t tower, int8_t x, int8_t y, int8_t *centreX, int8_t *centreY);
// Base stats of tower word 0x8000 + type exactly; other words write nothing.
// Null outputs are skipped.
void RPL_getTowerStats(uint16_t tower, uint8_t *range, uint8_t *speed, uint8_t *damage,
                       uint8_t *price, uint8_t *upgrades);
// Upgrade cost (price * 2 / 3) of a tower word's type; 0 without bit 15.
uint8_t RPL_getUpgradeCost(uint16_t tower);
// Stats of a tower word with its bought upgrades; note the order range,
// damage, speed. Null outputs are skipped; a non-tower writes nothing.
void RPL_getTowerInstanceStats(uint16_t towerInstance, uint8_t *range, uint8_t *damage,
                               uint8_t *speed);
// 1 when the tower word's type may attack the creep type.
uint8_t RPL_canAttack(uint16_t tower, uint8_t creepType);
// Range test: neither difference above range and isqrt(dx^2 + dy^2) <= range.
uint8_t RPL_isWithinRange(int8_t x, int8_t y, int8_t x2, int8_t y2, uint8_t range);
// A shot of tower lands on its target slot; isSplash 1 for a splash hit.
void RPL_towerHits(uint16_t tower, uint8_t isSplash);
// The aura on one square: a tower's attack progress of 2 or more drops by 1.
void RPL_speedUpTower(uint8_t square);
// The aura of a Magic tower on square center, when its turn has come.
void RPL_applySpeedAura(uint8_t center);
// The tower tick of a running round: squares 0 to 127 in order.
void RPL_towerTick(void);

// ---------------------------------------------------------------------------
// Creeps and rounds (creeps.cpp)
// ---------------------------------------------------------------------------

// Full health, speed (frames per pixel) and reward of creep types 0..10;
// larger types write nothing.
void RPL_getCreepStats(uint8_t creep, uint8_t *hp, uint8_t *speed, uint8_t *reward);
// Appends a creep with full health; nothing when the array is full.
void RPL_addCreep(uint8_t creep, uint8_t pathIndex, int16_t position, uint8_t lives);
// Type of the index-th creep of a wave cycling from levelFrom to levelTo.
uint8_t RPL_cycleCreeps(uint8_t index, uint8_t levelFrom, uint8_t levelTo);
// Appends a wave of creeps queued positionOffset pixels apart.
void RPL_cyclingSpawn(uint8_t total, uint8_t levelFrom, uint8_t levelTo, uint8_t maxLives,
                      uint8_t positionOffset, uint8_t groupSize);
// Empties the creep array and fills it with the current round's creeps.
void RPL_spawnCreeps(void);
// The creep's health or path has run out: restart with one life less, or
// remove it; towers aiming at it go idle, targets above it shift down.
void RPL_creepEnds(uint8_t creepIndex);
// The creep has walked off the end of its path: costs its reward in lives.
void RPL_creepFinishes(uint8_t index);
// Movement and thawing of every creep, once per frame of a round.
void RPL_moveCreeps(void);
// End of a cleared round: bonus, round counter, best round, map state.
void RPL_endRound(void);

// ---------------------------------------------------------------------------
// Build menu (menu.cpp)
// ---------------------------------------------------------------------------

// Item code of play-menu index; imageIndex and name (>= 11 bytes) optional.
uint16_t RPL_getPlayMenuItem(uint8_t index, uint16_t *imageIndex, char *name);
// Origin of a 2 x 2 tower covering the square from its left, above or
// above-left (the first of these that holds one); else the square itself.
uint8_t RPL_coveringTowerOrigin(uint8_t square);
// 1 when the item code can be chosen now for the square under the cursor.
uint8_t RPL_playMenuItemAvailable(uint16_t item);
// Carries out an available item: build, upgrade, sell, go or quit.
void RPL_choosePlayMenuItem(uint16_t item);

// ---------------------------------------------------------------------------
// Maps and paths (maps.cpp)
// ---------------------------------------------------------------------------

// Loads map 0..5 and starts a new game on it.
void RPL_loadMap(uint8_t index);
// The RPL_MAP_RECORD_SIZE bytes of map index's record as RPL_loadMap stores
// them in RPL_map; null for indices above 5.
const uint8_t *RPL_mapRecord(uint8_t index);
// ORs the paths of a record into tiles (RPL_MAP_SQUARES words, 0 before)
// and marks their start and end squares, as a map load does. The record
// must keep its paths inside the grid, as the six maps' records do.
void RPL_layPaths(const uint8_t *record, uint16_t *tiles);
// Offset in a record of the path after the one at pathStart: the byte after
// its 0xFF, or 0 after the last path.
uint8_t RPL_nextPath(const uint8_t *record, uint8_t pathStart);
// Offset in RPL_map of path number pathIndex (wrapping over the paths).
uint8_t RPL_findPath(uint8_t pathIndex);
// Map pixel of a path position on the path at pathStart of a record: 1 on
// the path, 0 before its start (x, y at the start square's centre) or past
// its end (x, y at the last square's). Null outputs are skipped.
uint8_t RPL_recordPathPosition(const uint8_t *record, uint8_t pathStart, int16_t pathPosition,
                               int8_t *x, int8_t *y);
// RPL_recordPathPosition on RPL_map, the loaded map.
uint8_t RPL_pathPositionTo2D(uint8_t pathStart, int16_t pathPosition, int8_t *x, int8_t *y);
// Map pixel of the creep in slot, as RPL_pathPositionTo2D gives it for the
// creep's path and position (1 on the path; x, y 0 for slots past the
// array). What is worked out is kept per slot with the path and position it
// is for, and used again while the creep stands there. RPL_checkCreepSpots
// drops it all when RPL_map is not the map it was worked out on: a pass
// over the creeps calls it first.
uint8_t RPL_creepSpot(uint8_t slot, int8_t *x, int8_t *y);
void RPL_checkCreepSpots(void);
// Centre of a square in map pixels.
void RPL_squarePositionTo2D(uint8_t squarePosition, int8_t *x, int8_t *y);
// Moves (x1, y1) the fraction t / tMax of the way toward (x2, y2).
void RPL_interpolateCoords(int8_t *x1, int8_t *y1, int8_t x2, int8_t y2, uint8_t t, uint8_t tMax);

// ---------------------------------------------------------------------------
// Sprites and logo (sprites.cpp)
// ---------------------------------------------------------------------------

extern const uint8_t RPL_images[RPL_SPRITE_COUNT * 8];
extern const uint8_t RPL_logo[RPL_LOGO_SIZE];
extern uint8_t RPL_ramImage[10];
extern uint8_t RPL_ramMask[10];

// Copies the 8 rows of sprite index into dest[2..9]; the header stays.
void RPL_loadImage(uint8_t index, uint8_t *dest);
// Draws sprite imageIndex at screen (x, y) (bytes read as signed): mode 0
// whole, 1 top half, 2 bottom half; hasMask uses sprite imageIndex + 1.
void RPL_drawImage(uint8_t x, uint8_t y, uint8_t imageIndex, uint8_t color1, uint8_t color2,
                   uint8_t transform, uint8_t hasMask, uint8_t mode);
// Draws the tower of a tile word whose square's top-left is at (x, y).
void RPL_drawTower(uint16_t tower, uint8_t x, uint8_t y);
// Colour of tower word 0x8000 + type; 0 for any other value.
uint8_t RPL_towerColor(uint16_t towerType);
// Colour of creep types 0..10; 0 for larger values.
uint8_t RPL_creepColor(uint8_t creepType);
// The title logo at (19, 6), white on colour 128.
void RPL_drawLogo(void);

// ---------------------------------------------------------------------------
// Screen rendering (draw.cpp)
// ---------------------------------------------------------------------------

// Paints the whole screen from the game state, once per frame.
void RPL_draw(void);

#endif
