// Writes demo files ("ramplet.rec" format) by playing the game through the
// in-memory front-end with scripted buttons: a bot picks maps, builds every
// kind of tower, buys upgrades, starts rounds, sometimes quits a game and
// otherwise plays on until the game is lost, then starts the next one. It
// only reads the game's state to decide on buttons; the game sees nothing
// but the buttons, so the real executable replays the same game.
//
//   bench_demo rewind FRAMES FILE  a demo of FRAMES frames (its last record
//                                  is for frame FRAMES - 1)
//   bench_demo round FILE          a demo that ends on the press of "Go!"
//                                  that starts a round of at least 40 s with
//                                  at least 30 creeps and 8 towers
//   bench_demo replay FILE         replays a demo and prints a checksum of
//                                  every frame's screen, the number of pixel
//                                  hook calls and the random state: equal
//                                  output before and after a change of the
//                                  drawing code means no pixel changed
// A summary goes to standard output.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "bench_state.h"
#include "tgl_memory.h"

// ---------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------

static std::string BOT_records;
static uint8_t BOT_lastDemoByte;

// Demo byte of a set of button ids: up 0, right 1, down 2, left 3, A 4,
// B 5, C 6.
static uint8_t BOT_demoByte(uint8_t buttons) {
  static const uint8_t bits[TGL_BUTTON_COUNT] = {0, 2, 3, 1, 4, 5, 6};
  uint8_t byte = 0;
  for (uint8_t i = 0; i < TGL_BUTTON_COUNT; i++)
    if (buttons & (1 << i)) byte |= (uint8_t)(1 << bits[i]);
  return byte;
}

// Runs one frame with the given buttons, recording a change of them.
static void BOT_frame(uint8_t buttons) {
  uint8_t byte = BOT_demoByte(buttons);
  if (byte != BOT_lastDemoByte) {
    char line[16];
    snprintf(line, sizeof line, "%08x %02x\n", (unsigned)_TGL_frame, byte);
    BOT_records += line;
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
  FILE *file = fopen(path, "w");
  if (!file) {
    printf("cannot write %s\n", path);
    return 1;
  }
  fwrite(records.data(), 1, records.size(), file);
  fclose(file);
  return 0;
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

static int BOT_replay(const char *path) {
  FILE *file = fopen(path, "r");
  if (!file) {
    printf("cannot read %s\n", path);
    return 1;
  }
  BENCH_startGame();
  uint32_t hash = 2166136261u, nextFrame = 0xFFFFFFFF;
  unsigned frame = 0, byte = 0, buttons = 0, nextButtons = 0;
  if (fscanf(file, "%x %x", &frame, &byte) == 2) {
    nextFrame = frame;
    nextButtons = byte;
  }
  while (nextFrame != 0xFFFFFFFF) {
    if (_TGL_frame >= nextFrame) {
      buttons = nextButtons;
      nextFrame = 0xFFFFFFFF;
      if (fscanf(file, "%x %x", &frame, &byte) == 2) {
        nextFrame = frame;
        nextButtons = byte;
      }
    }
    // Demo bits back to button ids.
    static const uint8_t bits[TGL_BUTTON_COUNT] = {0, 2, 3, 1, 4, 5, 6};
    uint8_t ids = 0;
    for (uint8_t i = 0; i < TGL_BUTTON_COUNT; i++)
      if (buttons & (1u << bits[i])) ids |= (uint8_t)(1 << i);
    TGL_FE_MEM_buttons = ids;
    TGL_FE_loop();
    for (uint16_t i = 0; i < sizeof TGL_FE_MEM_screen; i++)
      hash = (hash ^ TGL_FE_MEM_screen[i]) * 16777619u;
  }
  fclose(file);
  printf("%u frames: screens %08x, %u pixel hook calls (%u outside), %u sounds, next random %u\n",
         (unsigned)_TGL_frame, (unsigned)hash, (unsigned)TGL_FE_MEM_calls.drawPixel,
         (unsigned)TGL_FE_MEM_calls.drawPixelOutside, (unsigned)TGL_FE_MEM_soundCount,
         (unsigned)TGL_random());
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "replay") == 0) return BOT_replay(argv[2]);
  if (argc == 4 && strcmp(argv[1], "rewind") == 0)
    return BOT_rewindDemo((uint32_t)strtoul(argv[2], nullptr, 10), argv[3]);
  if (argc == 3 && strcmp(argv[1], "round") == 0) return BOT_roundDemo(argv[2]);
  printf("usage: %s rewind FRAMES FILE | round FILE | replay FILE\n", argv[0]);
  return 2;
}
