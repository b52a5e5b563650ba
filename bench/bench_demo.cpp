// Writes demo files ("ramplet.rec" format) by playing the game through the
// in-memory front-end with scripted buttons: a bot picks maps, builds every
// kind of tower, buys upgrades, starts rounds, sometimes quits a game and
// otherwise plays on until the game is lost, then starts the next one. It
// only reads the game's state to decide on buttons; the game sees nothing
// but the buttons, so the real executable replays the same game.
//
//   bench_demo rewind FRAMES FILE  a demo of FRAMES frames (its last record
//                                  is for frame FRAMES - 1)
//   bench_demo heavy FILE          one long game on map 1: from round 1 to
//                                  the round that ends it (40 for this
//                                  bot), many towers of every type, up to
//                                  41 creeps; ends on its last frame
//   bench_demo round FILE          a demo that ends on the press of "Go!"
//                                  that starts a round of at least 40 s with
//                                  at least 30 creeps and 8 towers
//   bench_demo replay FILE         replays a demo and prints checksums of
//                                  every frame's screen and of the final
//                                  one, the pixel hook calls, the sounds,
//                                  the saves and the random state: equal
//                                  output before and after a change means
//                                  no pixel, sound, save or random draw
//                                  changed; then rewinds it without pixel
//                                  output but for the last frame, which
//                                  must give the same final screen, sounds,
//                                  saves and random state (exit status 1
//                                  if not)
// A summary goes to standard output.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_state.h"
#include "tgl_files.h"
#include "tgl_memory.h"

// ---------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------

static std::string BOT_records;
static uint8_t BOT_lastDemoByte;

// Runs one frame with the given buttons, recording a change of them.
static void BOT_frame(uint8_t buttons) {
  uint8_t byte = TGL_FE_GF_demoByteFromButtons(buttons);
  if (byte != BOT_lastDemoByte) {
    TGL_FILES_appendDemoRecord(&BOT_records, _TGL_frame, byte);
    BOT_lastDemoByte = byte;
  }
  TGL_FE_MEM_buttons = buttons;
  TGL_FE_loop();
}

// ---------------------------------------------------------------------------
// The bot
// ---------------------------------------------------------------------------

#define BOT_B(button) ((uint8_t)(1 << (button)))

// The tower type the bot builds next.
static uint8_t BOT_nextType;
static uint32_t BOT_games, BOT_rounds, BOT_towersBuilt, BOT_upgrades, BOT_quits, BOT_losses;
static uint32_t BOT_mapsPlayed[RPL_MAP_COUNT];
static uint32_t BOT_random = 12345;

static uint32_t BOT_rand(void) {
  BOT_random = BOT_random * 1103515245u + 12345u;
  return (BOT_random >> 16) & 0x7FFF;
}

// A button press: held one frame, released one frame.
static void BOT_press(uint8_t button) {
  BOT_frame(BOT_B(button));
  BOT_frame(0);
}

static uint8_t BOT_price(uint8_t type) {
  uint8_t price = 0;
  RPL_getTowerStats((uint16_t)(RPL_TOWER_FLAG | type), nullptr, nullptr, nullptr, &price, nullptr);
  return price;
}

static uint8_t BOT_pathNeighbours(uint8_t square, uint8_t size) {
  int8_t column = (int8_t)(square & 15), row = (int8_t)(square >> 4);
  uint8_t count = 0;
  for (int8_t r = (int8_t)(row - 1); r <= row + size; r++)
    for (int8_t c = (int8_t)(column - 1); c <= column + size; c++) {
      if (c < 0 || c > 15 || r < 0 || r > 7) continue;
      uint16_t word = RPL_mapTiles[r * 16 + c];
      if (word != 0 && !(word & RPL_TOWER_FLAG)) count++;
    }
  return count;
}

// The free square next to most path squares for a tower type, or 0xFF.
static uint8_t BOT_bestSquare(uint8_t type) {
  uint8_t best = 0xFF, bestScore = 0;
  for (uint16_t square = 0; square < RPL_MAP_SQUARES; square++) {
    if (!BENCH_canBuild((uint8_t)square, type)) continue;
    uint8_t score = BOT_pathNeighbours((uint8_t)square, type >= 6 ? 2 : 1);
    if (score > bestScore) {
      bestScore = score;
      best = (uint8_t)square;
    }
  }
  return best;
}

// Moves the cursor onto a square, one press per step.
static void BOT_moveTo(uint8_t square) {
  while (RPL_cursorPos != square && RPL_gameState == RPL_STATE_MAP) {
    uint8_t column = RPL_cursorPos & 15, row = RPL_cursorPos >> 4;
    if (column < (square & 15))
      BOT_press(TGL_BUTTON_RIGHT);
    else if (column > (square & 15))
      BOT_press(TGL_BUTTON_LEFT);
    else if (row < (square >> 4))
      BOT_press(TGL_BUTTON_DOWN);
    else
      BOT_press(TGL_BUTTON_UP);
  }
}

// In the play menu: steps to the item and chooses it, or closes the menu
// when it is not available.
static void BOT_choose(uint8_t index) {
  while (RPL_menuItem != index && RPL_gameState == RPL_STATE_PLAY_MENU) {
    uint8_t forward = (uint8_t)((index + RPL_PLAY_MENU_ITEMS - RPL_menuItem) % RPL_PLAY_MENU_ITEMS);
    BOT_press(forward <= RPL_PLAY_MENU_ITEMS / 2 ? TGL_BUTTON_RIGHT : TGL_BUTTON_LEFT);
  }
  uint16_t code = RPL_getPlayMenuItem(index, nullptr, nullptr);
  BOT_press(RPL_playMenuItemAvailable(code) ? TGL_BUTTON_A : TGL_BUTTON_B);
}

// Opens the play menu on a square and chooses an item there.
static void BOT_act(uint8_t square, uint8_t index) {
  BOT_moveTo(square);
  if (RPL_gameState != RPL_STATE_MAP) return;
  BOT_press(TGL_BUTTON_A);
  if (RPL_gameState == RPL_STATE_PLAY_MENU) BOT_choose(index);
}

// Between rounds: builds or upgrades what the money allows, else starts the
// next round (or, in every third game from round 6 on, quits it).
static void BOT_betweenRounds(void) {
  uint8_t type = BOT_nextType;
  if (RPL_money >= BOT_price(type)) {
    uint8_t square = BOT_bestSquare(type);
    if (square != 0xFF) {
      uint16_t before = RPL_mapTiles[square];
      BOT_act(square, type);
      if (RPL_mapTiles[square] != before) BOT_towersBuilt++;
      BOT_nextType = (uint8_t)((BOT_nextType + 1) % RPL_TOWER_TYPES);
      return;
    }
    BOT_nextType = (uint8_t)((BOT_nextType + 1) % RPL_TOWER_TYPES);
  }
  // An upgrade for a tower picked at random among those that can take one.
  for (uint8_t tries = 0; tries < 32; tries++) {
    uint8_t square = (uint8_t)(BOT_rand() % RPL_MAP_SQUARES);
    uint16_t word = RPL_mapTiles[square];
    if (!(word & RPL_TOWER_FLAG) || RPL_money < RPL_getUpgradeCost(word)) continue;
    uint8_t index;
    if (!(word & RPL_TOWER_UPGRADE_1))
      index = 8;
    else if (!(word & RPL_TOWER_UPGRADE_2) && (word & RPL_TOWER_TYPE_MASK) < 6)
      index = 9;
    else
      continue;
    uint16_t before = word;
    BOT_act(square, index);
    if (RPL_mapTiles[square] != before) BOT_upgrades++;
    return;
  }
  if (BOT_games % 3 == 2 && RPL_round >= 6) {
    BOT_act(RPL_cursorPos, 12);
    if (RPL_gameState == RPL_STATE_QUIT) {
      BOT_press(TGL_BUTTON_A);
      BOT_quits++;
    }
    return;
  }
  BOT_act(RPL_cursorPos, 11);
  if (RPL_gameState == RPL_STATE_ROUND) BOT_rounds++;
}

// During a round: mostly nothing; now and then B is held (health bars) or
// the cursor wanders (the camera follows it).
static void BOT_duringRound(void) {
  uint32_t r = BOT_rand() % 100;
  if (r < 2) {
    for (int i = 0; i < 40 && RPL_gameState == RPL_STATE_ROUND; i++) BOT_frame(BOT_B(TGL_BUTTON_B));
  } else if (r < 4) {
    BOT_press(BOT_rand() & 1 ? TGL_BUTTON_RIGHT : TGL_BUTTON_LEFT);
  } else {
    for (int i = 0; i < 10 && RPL_gameState == RPL_STATE_ROUND; i++) BOT_frame(0);
  }
}

// One decision of the bot, by game state: some frames of play.
static void BOT_step(void) {
  switch (RPL_gameState) {
    case RPL_STATE_MENU: {
      uint8_t map = (uint8_t)(BOT_games % RPL_MAP_COUNT);
      if (RPL_menuItem != map) {
        BOT_press(TGL_BUTTON_RIGHT);
      } else {
        BOT_press(TGL_BUTTON_A);
        BOT_games++;
        BOT_mapsPlayed[map]++;
        BOT_nextType = 0;
      }
      break;
    }
    case RPL_STATE_MAP:
      BOT_betweenRounds();
      break;
    case RPL_STATE_ROUND:
      BOT_duringRound();
      break;
    case RPL_STATE_LOST:
      BOT_losses++;
      for (int i = 0; i < 50; i++) BOT_frame(0);
      BOT_press(TGL_BUTTON_A);
      break;
    default:  // a menu the bot did not mean to be in
      BOT_press(TGL_BUTTON_B);
      break;
  }
}

static int BOT_write(const char *path, const std::string &records) {
  if (TGL_FILES_write(path, records)) return 0;
  printf("cannot write %s\n", path);
  return 1;
}

static void BOT_summary(uint32_t frames, size_t records) {
  printf("%u frames, %zu records: %u games (maps", (unsigned)frames, records, (unsigned)BOT_games);
  for (uint8_t m = 0; m < RPL_MAP_COUNT; m++) printf(" %u", (unsigned)BOT_mapsPlayed[m]);
  printf("), %u rounds started, %u towers built, %u upgrades, %u games lost, %u quit\n",
         (unsigned)BOT_rounds, (unsigned)BOT_towersBuilt, (unsigned)BOT_upgrades,
         (unsigned)BOT_losses, (unsigned)BOT_quits);
}

static int BOT_rewindDemo(uint32_t frames, const char *path) {
  BENCH_startGame();
  while (_TGL_frame + 200 < frames) BOT_step();
  // Idle to the end; the last record, C (which the game ignores) held from
  // the last frame on, makes the replay run all the frames.
  while (_TGL_frame + 1 < frames) BOT_frame(0);
  BOT_frame(BOT_B(TGL_BUTTON_C));
  BOT_summary(_TGL_frame, (size_t)std::count(BOT_records.begin(), BOT_records.end(), '\n'));
  return BOT_write(path, BOT_records);
}

static int BOT_roundDemo(const char *path) {
  BENCH_startGame();
  while (_TGL_frame < 2000000) {
    if (RPL_gameState != RPL_STATE_MAP) {
      BOT_step();
      continue;
    }
    BOT_betweenRounds();
    if (RPL_gameState != RPL_STATE_ROUND) continue;
    // A round has just started: the demo would end with the release of A
    // after "Go!". Play the round out to see whether it is long and full.
    std::string candidate = BOT_records;
    uint32_t start = _TGL_frame;
    uint8_t most = RPL_creepCount;
    uint8_t towers = 0;
    for (uint16_t square = 0; square < RPL_MAP_SQUARES; square++)
      towers += (RPL_mapTiles[square] & RPL_TOWER_FLAG) != 0;
    while (RPL_gameState == RPL_STATE_ROUND) {
      BOT_frame(0);
      if (RPL_creepCount > most) most = RPL_creepCount;
    }
    if (_TGL_frame - start >= 40 * TGL_FPS && most >= 30 && towers >= 8) {
      printf("round %u on map %u: %u frames, up to %u creeps, %u towers\n", (unsigned)RPL_round,
             (unsigned)RPL_mapIndex, (unsigned)(_TGL_frame - start), (unsigned)most,
             (unsigned)towers);
      BOT_summary(start, (size_t)std::count(candidate.begin(), candidate.end(), '\n'));
      return BOT_write(path, candidate);
    }
  }
  printf("no long round found\n");
  return 1;
}

static uint32_t BOT_fnv(uint32_t hash, const uint8_t *bytes, size_t count) {
  for (size_t i = 0; i < count; i++) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

// What a front-end can see of a replay.
struct BOT_Checksums {
  uint32_t frames, screens, pixelCalls, pixelCallsOutside, finalScreen, soundCount, sounds, saves;
  uint8_t saveMemory[TGL_SAVE_SIZE];
  uint8_t nextRandom;
};

// Replays a demo as the front-end does (a record applies from its frame
// on). A rewind runs every frame but the last with pixel output off, as
// the front-end's rewind does.
static int BOT_replayPass(const char *path, uint8_t rewind, BOT_Checksums *out) {
  std::vector<TGL_FILES_DemoRecord> records;
  if (!TGL_FILES_readDemo(path, &records)) {
    printf("cannot read %s as a demo file\n", path);
    return 1;
  }
  // A rewind must know its last frame.
  uint32_t frames = records.empty() ? 0 : records.back().frame + 1;
  BENCH_startGame();
  uint32_t screens = 2166136261u, sounds = 2166136261u;
  size_t next = 0;
  uint8_t buttons = 0;
  while (_TGL_frame < frames) {
    // At most one record per frame, in file order.
    if (next < records.size() && _TGL_frame >= records[next].frame)
      buttons = records[next++].buttons;
    TGL_FE_MEM_buttons = TGL_FE_GF_buttonsFromDemoByte(buttons);
    uint32_t soundsBefore = TGL_FE_MEM_soundCount;
    if (rewind) TGL_FE_setPixelOutput(_TGL_frame + 1 == frames);
    TGL_FE_loop();
    if (!rewind) screens = BOT_fnv(screens, TGL_FE_MEM_screen, sizeof TGL_FE_MEM_screen);
    // The frame and the last sound of every frame that started any.
    if (TGL_FE_MEM_soundCount != soundsBefore) {
      uint8_t entry[6] = {(uint8_t)_TGL_frame,
                          (uint8_t)(_TGL_frame >> 8),
                          (uint8_t)(_TGL_frame >> 16),
                          (uint8_t)(_TGL_frame >> 24),
                          (uint8_t)(TGL_FE_MEM_soundCount - soundsBefore),
                          (uint8_t)TGL_FE_MEM_lastSound};
      sounds = BOT_fnv(sounds, entry, sizeof entry);
    }
  }
  out->frames = _TGL_frame;
  out->screens = screens;
  out->pixelCalls = TGL_FE_MEM_calls.drawPixel;
  out->pixelCallsOutside = TGL_FE_MEM_calls.drawPixelOutside;
  out->finalScreen = BOT_fnv(2166136261u, TGL_FE_MEM_screen, sizeof TGL_FE_MEM_screen);
  out->soundCount = TGL_FE_MEM_soundCount;
  out->sounds = sounds;
  out->saves = TGL_FE_MEM_calls.save;
  memcpy(out->saveMemory, TGL_FE_MEM_saveMemory, TGL_SAVE_SIZE);
  out->nextRandom = TGL_random();
  return 0;
}

static void BOT_printChecksums(const char *what, const BOT_Checksums *c) {
  printf("%s: final screen %08x, %u sounds %08x, %u saves, save bytes ", what,
         (unsigned)c->finalScreen, (unsigned)c->soundCount, (unsigned)c->sounds,
         (unsigned)c->saves);
  for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++) printf("%02x", c->saveMemory[i]);
  printf(", next random %u\n", (unsigned)c->nextRandom);
}

// Replays a demo with pixel output, then rewinds it without, and prints
// what a front-end sees of both; they must agree.
static int BOT_replay(const char *path) {
  BOT_Checksums full, rewind;
  if (BOT_replayPass(path, 0, &full) || BOT_replayPass(path, 1, &rewind)) return 1;
  printf("%u frames: every frame's screen %08x, %u pixel hook calls (%u outside)\n",
         (unsigned)full.frames, (unsigned)full.screens, (unsigned)full.pixelCalls,
         (unsigned)full.pixelCallsOutside);
  BOT_printChecksums("replay", &full);
  BOT_printChecksums("rewind", &rewind);
  uint8_t same = full.frames == rewind.frames && full.finalScreen == rewind.finalScreen &&
                 full.soundCount == rewind.soundCount && full.sounds == rewind.sounds &&
                 full.saves == rewind.saves &&
                 memcmp(full.saveMemory, rewind.saveMemory, TGL_SAVE_SIZE) == 0 &&
                 full.nextRandom == rewind.nextRandom;
  printf("rewind without pixel output (%u pixel hook calls, the last frame's): %s\n",
         (unsigned)rewind.pixelCalls, same ? "the same as the replay" : "DIFFERENT");
  return same ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The heavy game: one long game on map 1 (index 0)
// ---------------------------------------------------------------------------

// The game's own build rule for a square, money aside: free, not covered by
// a 2 x 2 tower, and for a 2 x 2 tower three more free squares that no other
// 2 x 2 tower covers.
static uint8_t BOT_isBig(uint16_t word) {
  return (word & RPL_TOWER_FLAG) && (word & RPL_TOWER_TYPE_MASK) >= 6;
}

static uint8_t BOT_canBuildExactly(uint8_t square, uint8_t type) {
  if (!BENCH_canBuild(square, type)) return 0;
  if (type < 6) return 1;
  uint8_t column = square & 15, row = square >> 4;
  if (row > 0 && BOT_isBig(RPL_mapTiles[square - 15])) return 0;
  if (column > 0 && BOT_isBig(RPL_mapTiles[square + 15])) return 0;
  return 1;
}

// Path positions (every 4 pixels) within a tower's range from a square:
// how much of the path the tower would cover.
static uint16_t BOT_coverage(uint8_t square, uint8_t type) {
  uint8_t range = 0;
  RPL_getTowerStats((uint16_t)(RPL_TOWER_FLAG | type), &range, nullptr, nullptr, nullptr, nullptr);
  uint8_t half = type >= 6 ? 8 : 4;
  int8_t cx = (int8_t)(8 * (square & 15) + half), cy = (int8_t)(8 * (square >> 4) + half);
  uint16_t count = 0;
  int8_t x, y;
  for (uint8_t path = 0; path < 2; path++) {
    uint8_t start = RPL_findPath(path);
    if (path == 1 && start == 0) break;
    for (int16_t position = 0; RPL_pathPositionTo2D(start, position, &x, &y); position += 4)
      count += RPL_isWithinRange(cx, cy, x, y, range);
  }
  return count;
}

// Whether a square lies in some 2 x 2 block free of path squares: small
// towers keep off those, so that the 2 x 2 towers find room.
static uint8_t BOT_inBigBlock(uint8_t square) {
  int column = square & 15, row = square >> 4;
  for (int r = row - 1; r <= row; r++)
    for (int c = column - 1; c <= column; c++) {
      if (r < 0 || c < 0 || r > 6 || c > 14) continue;
      uint8_t free = 1;
      for (int k = 0; k < 4; k++) {
        uint16_t word = RPL_mapTiles[(r + (k >> 1)) * 16 + c + (k & 1)];
        if (word != 0 && !(word & RPL_TOWER_FLAG)) free = 0;
      }
      if (free) return 1;
    }
  return 0;
}

static uint8_t BOT_bestCoveredSquare(uint8_t type) {
  uint8_t best = 0xFF;
  uint16_t bestScore = 0;
  for (uint16_t square = 0; square < RPL_MAP_SQUARES; square++) {
    if (!BOT_canBuildExactly((uint8_t)square, type)) continue;
    if (type < 6 && BOT_inBigBlock((uint8_t)square)) continue;
    uint16_t score = BOT_coverage((uint8_t)square, type);
    if (score > bestScore) {
      bestScore = score;
      best = (uint8_t)square;
    }
  }
  return best;
}

// Builds type on its best square; 1 when it was built.
static uint8_t BOT_build(uint8_t type) {
  uint8_t square = BOT_bestCoveredSquare(type);
  if (square == 0xFF) return 0;
  uint16_t before = RPL_mapTiles[square];
  BOT_act(square, type);
  if (RPL_mapTiles[square] == before) return 0;
  BOT_towersBuilt++;
  return 1;
}

// Buys the first upgrade still open of the given kind of tower (big or
// small), cheapest first; 1 when one was bought.
static uint8_t BOT_upgrade(uint8_t big) {
  for (uint16_t square = 0; square < RPL_MAP_SQUARES; square++) {
    uint16_t word = RPL_mapTiles[square];
    if (!(word & RPL_TOWER_FLAG) || BOT_isBig(word) != big) continue;
    if (RPL_money < RPL_getUpgradeCost(word)) continue;
    uint8_t index;
    if (!(word & RPL_TOWER_UPGRADE_1))
      index = 8;
    else if (!big && !(word & RPL_TOWER_UPGRADE_2))
      index = 9;
    else
      continue;
    BOT_act((uint8_t)square, index);
    if (RPL_mapTiles[square] == word) return 0;
    BOT_upgrades++;
    return 1;
  }
  return 0;
}

// The first towers, in order as the money comes: Guards (the cheapest
// damage), an Electr (the cheapest that hurts the creeps Guards cannot hit)
// and Ice towers (frozen creeps stay longer in range, so rounds grow long).
static const uint8_t BOT_opening[] = {0, 0, 0, 0, 3, 0, 0, 2, 2, 2, 2};
static uint8_t BOT_openingDone;
// The other small types, from round 20 on while money is plentiful.
static const uint8_t BOT_others[] = {1, 3, 4, 5, 1, 3, 4, 5};
static uint8_t BOT_othersDone;
static uint8_t BOT_bigBuilt;

// Between rounds of the heavy game: the opening (upgrading small towers
// while saving), then 2 x 2 towers while there is room (two FIRE to one
// WATER: the splash pays in the dense later rounds) with their upgrades,
// the other small types when rich, small upgrades when the map is full;
// then "Go!".
static void BOT_heavyBetweenRounds(void) {
  if (BOT_openingDone < sizeof BOT_opening) {
    uint8_t type = BOT_opening[BOT_openingDone];
    if (RPL_money >= BOT_price(type)) {
      BOT_build(type);
      BOT_openingDone++;
      return;
    }
    if (BOT_upgrade(0)) return;
  } else {
    if (BOT_othersDone < sizeof BOT_others && RPL_round >= 20 && RPL_money >= 200) {
      BOT_build(BOT_others[BOT_othersDone++]);
      return;
    }
    uint8_t type = BOT_bigBuilt % 3 == 2 ? 6 : 7;
    uint8_t room = BOT_bestCoveredSquare(type) != 0xFF;
    if (room && RPL_money >= BOT_price(type) && BOT_build(type)) {
      BOT_bigBuilt++;
      return;
    }
    if (BOT_upgrade(1)) return;
    if (!room && BOT_upgrade(0)) return;
  }
  BOT_act(RPL_cursorPos, 11);
  if (RPL_gameState == RPL_STATE_ROUND) BOT_rounds++;
}

// One game on map 1 (the first of the main menu), played until it is lost
// or maxFrames are reached. The bot loses it in round 40: from then on
// every creep is of the type only WATER and FIRE can hit, and the map has
// room for about ten of them.
static int BOT_heavyDemo(uint32_t maxFrames, const char *path) {
  BENCH_startGame();
  BOT_press(TGL_BUTTON_A);  // MAP 1
  BOT_games = 1;
  BOT_mapsPlayed[0] = 1;
  uint8_t most = 0;
  while (_TGL_frame + 200 < maxFrames && RPL_gameState != RPL_STATE_LOST) {
    if (RPL_gameState == RPL_STATE_MAP) {
      BOT_heavyBetweenRounds();
    } else if (RPL_gameState == RPL_STATE_ROUND) {
      BOT_duringRound();
      if (RPL_creepCount > most) most = RPL_creepCount;
    } else {
      BOT_press(TGL_BUTTON_B);
    }
  }
  BOT_losses = RPL_gameState == RPL_STATE_LOST;
  // C (which the game ignores) held on the last frame makes the replay run
  // every frame of the game.
  BOT_frame(BOT_B(TGL_BUTTON_C));
  uint16_t towers[RPL_TOWER_TYPES] = {0};
  for (uint16_t square = 0; square < RPL_MAP_SQUARES; square++)
    if (RPL_mapTiles[square] & RPL_TOWER_FLAG) towers[RPL_mapTiles[square] & RPL_TOWER_TYPE_MASK]++;
  printf("one game on map 1 up to round %u: up to %u creeps; towers at the end by type:",
         (unsigned)RPL_round, (unsigned)most);
  for (uint8_t t = 0; t < RPL_TOWER_TYPES; t++) printf(" %u", (unsigned)towers[t]);
  printf("\n");
  BOT_summary(_TGL_frame, (size_t)std::count(BOT_records.begin(), BOT_records.end(), '\n'));
  return BOT_write(path, BOT_records);
}

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "replay") == 0) return BOT_replay(argv[2]);
  if (argc == 4 && strcmp(argv[1], "rewind") == 0)
    return BOT_rewindDemo((uint32_t)strtoul(argv[2], nullptr, 10), argv[3]);
  if (argc == 3 && strcmp(argv[1], "round") == 0) return BOT_roundDemo(argv[2]);
  if (argc == 3 && strcmp(argv[1], "heavy") == 0) return BOT_heavyDemo(1000000, argv[2]);
  printf("usage: %s rewind FRAMES FILE | heavy FILE | round FILE | replay FILE\n", argv[0]);
  return 2;
}
