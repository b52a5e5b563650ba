// The game's check of a save state's candidate bytes (TGL_clientStateValid):
// every state the committed demos pass through is accepted, and each value
// the game cannot hold is refused on its own, beside the nearest value it
// can hold, which is accepted. The candidates lie one byte off alignment.
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "play.h"
#include "rpl.h"
#include "test_support.h"
#include "tgl_memory.h"

namespace {

// The first test replays each of these from start to end. TEST_bases also uses map4_water_fire by
// name, so that demo has to keep passing through the three moments it looks for.
const char *const TEST_demoNames[] = {"map1_guard_cannon_ice", "map4_water_fire",
                                      "map5_electr_sniper_magic"};

// The client's blocks, one after the other, as a state holds them.
struct TEST_Candidate {
  // No gaps and no headers lie between the blocks, so a block is found only by adding up the sizes
  // of those before it in the list.
  std::vector<uint8_t> bytes;
};

// Copies the live globals through the client's own list, so a block added to that list is part of
// each candidate without a change here.
TEST_Candidate TEST_takeCandidate(void) {
  TEST_Candidate c;
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_clientState(&blocks);
  for (uint8_t i = 0; i < count; i++)
    c.bytes.insert(c.bytes.end(), (const uint8_t *)blocks[i].data,
                   (const uint8_t *)blocks[i].data + blocks[i].size);
  return c;
}

// Splits the bytes back into one pointer per block, in list order, which is the form
// TGL_clientStateValid takes. The live globals are read only for the block sizes, not for their
// values.
bool TEST_accepted(const TEST_Candidate &c) {
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_clientState(&blocks);
  // The extra byte lets the copy start at data() + 1, an odd address. A check that read a 16-bit
  // value through a plain cast pointer would then do a misaligned read, so it has to copy values
  // out instead.
  std::vector<uint8_t> odd(c.bytes.size() + 1);
  memcpy(odd.data() + 1, c.bytes.data(), c.bytes.size());
  std::vector<const uint8_t *> candidates;
  const uint8_t *at = odd.data() + 1;
  for (uint8_t i = 0; i < count; i++) {
    candidates.push_back(at);
    at += blocks[i].size;
  }
  return TGL_clientStateValid(candidates.data()) == 1;
}

// Where the block of a game global starts in a candidate.
size_t TEST_offsetOf(const void *global) {
  // Only the address a block starts at is matched. To reach an element inside an array, pass the
  // array itself and give the distance as byteOffset to TEST_set or TEST_get.
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_clientState(&blocks);
  size_t offset = 0;
  for (uint8_t i = 0; i < count; i++) {
    if (blocks[i].data == global) return offset;
    offset += blocks[i].size;
  }
  // The 0 returned after this is only a filler: the test case has already failed, and the caller
  // goes on with the first block's offset.
  ADD_FAILURE() << "not a block of the game's list";
  return 0;
}

// The number of bytes written is the size of T, so callers name T outright: a bare 255 would be
// deduced as int and overwrite the bytes after a one-byte global. byteOffset counts bytes, not
// elements, and memcpy is used because the blocks sit at any alignment.
template <typename T>
void TEST_set(TEST_Candidate *c, const void *global, size_t byteOffset, T value) {
  memcpy(c->bytes.data() + TEST_offsetOf(global) + byteOffset, &value, sizeof value);
}

// T cannot be deduced here and must match the stored type, since its size decides how many bytes
// are read.
template <typename T>
T TEST_get(const TEST_Candidate &c, const void *global, size_t byteOffset) {
  T value;
  memcpy(&value, c.bytes.data() + TEST_offsetOf(global) + byteOffset, sizeof value);
  return value;
}

// A tile word takes two bytes, so square 0x12 (18) is read from byte 36 of the block.
uint16_t TEST_tile(const TEST_Candidate &c, uint8_t square) {
  return TEST_get<uint16_t>(c, RPL_mapTiles, 2 * square);
}
void TEST_setTile(TEST_Candidate *c, uint8_t square, uint16_t word) {
  TEST_set<uint16_t>(c, RPL_mapTiles, 2 * square, word);
}
// The step from slot to slot is sizeof(RPL_Creep), padding included, as in the live array. The
// slot is not compared with the creep count, so an unused slot can be read too.
RPL_Creep TEST_creep(const TEST_Candidate &c, uint8_t slot) {
  return TEST_get<RPL_Creep>(c, RPL_creeps, slot * sizeof(RPL_Creep));
}
void TEST_setCreep(TEST_Candidate *c, uint8_t slot, const RPL_Creep &creep) {
  TEST_set<RPL_Creep>(c, RPL_creeps, slot * sizeof(RPL_Creep), creep);
}

// Not zero means a shot is under way. The result is meaningful only for a word with RPL_TOWER_FLAG
// set, so callers test the flag first: path squares hold non-zero words as well.
uint8_t TEST_progress(uint16_t w) {
  return (uint8_t)((w & RPL_TOWER_PROGRESS_MASK) >> RPL_TOWER_PROGRESS_SHIFT);
}

// The three moments of a real game the cases start from.
struct TEST_Bases {
  TEST_Candidate start;  // the main menu before the first map
  TEST_Candidate map;    // between rounds, towers built
  TEST_Candidate round;  // a round with creeps on both paths and shots under way
  TEST_Candidate fresh;  // map 6 just loaded
};

// The demo is replayed on the first call only; later calls return the same candidates. That first
// call overwrites the live game, so a caller must not count on the globals afterwards.
const TEST_Bases &TEST_bases(void) {
  static TEST_Bases bases;
  static bool taken = false;
  if (taken) return bases;
  taken = true;
  // Each flag keeps the first frame that fits its moment; without it a later frame would replace
  // the candidate.
  bool haveStart = false, haveMap = false, haveRound = false;
  std::vector<TGL_FILES_DemoRecord> records = TEST_committedDemo("map4_water_fire");
  // The callback looks at the live globals between frames, when a frame's changes are complete.
  TEST_replayInMemory(records, records.back().frame + 1, [&]() {
    bool towers = false, shots = false, secondPath = false;
    for (uint8_t s = 0; s < RPL_MAP_SQUARES; s++) {
      towers = towers || (RPL_mapTiles[s] & RPL_TOWER_FLAG);
      shots = shots || ((RPL_mapTiles[s] & RPL_TOWER_FLAG) && TEST_progress(RPL_mapTiles[s]));
    }
    // Slots from RPL_creepCount on may hold leftovers and are skipped. A position above 0 asks for
    // a creep that is already walking the second path, not one still queued before its start.
    for (uint8_t i = 0; i < RPL_creepCount; i++)
      secondPath = secondPath || (RPL_creeps[i].pathStart != 0 && RPL_creeps[i].pathPosition > 0);
    if (!haveStart && RPL_gameState == RPL_STATE_MENU) {
      bases.start = TEST_takeCandidate();
      haveStart = true;
    }
    if (!haveMap && RPL_gameState == RPL_STATE_MAP && towers) {
      bases.map = TEST_takeCandidate();
      haveMap = true;
    }
    // The count stays below RPL_MAX_CREEPS so that the slot just past the last creep is still a
    // slot of the array. The case that aims a shot there is then refused for the missing creep and
    // not for a slot number out of range.
    if (!haveRound && RPL_gameState == RPL_STATE_ROUND && RPL_creepCount >= 3 && shots &&
        secondPath && RPL_creepCount < RPL_MAX_CREEPS) {
      bases.round = TEST_takeCandidate();
      haveRound = true;
    }
  });
  EXPECT_TRUE(haveStart && haveMap && haveRound) << "the demo passes all three moments";
  // The replay leaves the demo's last state in the globals, so the game is started anew before the
  // map is loaded. Map indexes count from 0, which makes 5 the sixth map.
  TEST_startGame();
  RPL_loadMap(5);
  bases.fresh = TEST_takeCandidate();
  return bases;
}

// Path length of the path at pathStart of the map in a candidate.
int16_t TEST_pathLength(const TEST_Candidate &c, uint8_t pathStart) {
  // The byte at pathStart itself adds no length. Each byte after it adds its low four bits times 8
  // pixels, up to an end mark, the next path or the end of the record. Low parts of 3 and 2 give
  // 24 + 16 = 40, so position 40 is on the path and 41 is past it.
  const uint8_t *map = c.bytes.data() + TEST_offsetOf(RPL_map);
  int16_t length = 0;
  for (uint8_t b = (uint8_t)(pathStart + 1);
       b < RPL_MAP_RECORD_SIZE && map[b] != RPL_MAP_END && map[b] != RPL_MAP_NEXT_PATH; b++)
    length = (int16_t)(length + 8 * (map[b] & 15));
  return length;
}

// Whether a square of a candidate holds a path or a tower, or is covered
// by a 2 x 2 tower to its left, above or above-left.
bool TEST_occupied(const TEST_Candidate &c, int square) {
  // Squares off the map count as occupied, so the searches can probe s + 17 or s - 15 without
  // their own bounds test. The parameter is an int so that a negative square arrives as one and
  // does not wrap.
  if (square < 0 || square >= RPL_MAP_SQUARES) return true;
  if (TEST_tile(c, (uint8_t)square) != 0) return true;
  // A square is row * 16 + column. The column test matters because the square before 0x20 is 0x1F,
  // the far end of the row above; the row test keeps square - 16 from going below 0.
  uint8_t row = (uint8_t)(square >> 4), column = square & 15;
  return (column > 0 && RPL_isBigTower(TEST_tile(c, (uint8_t)(square - 1)))) ||
         (row > 0 && RPL_isBigTower(TEST_tile(c, (uint8_t)(square - 16)))) ||
         (row > 0 && column > 0 && RPL_isBigTower(TEST_tile(c, (uint8_t)(square - 17))));
}

// Whether a 2 x 2 tower could be built with its origin on square.
bool TEST_areaFree(const TEST_Candidate &c, int square) {
  // The origin may be at most in column 14 and row 6. From column 15, square + 1 would be the
  // first square of the next row: 0x1F + 1 is 0x20.
  if (square < 0 || (square & 15) > 14 || (square >> 4) > 6) return false;
  for (int d : {0, 1, 16, 17})
    if (TEST_occupied(c, square + d)) return false;
  return true;
}

// The first square that passes a test, failing the test case when none does.
uint8_t TEST_firstSquare(const std::function<bool(int)> &test) {
  // Squares are tried in rising order, so the same base always gives the same square and the cases
  // stay repeatable.
  for (int s = 0; s < RPL_MAP_SQUARES; s++)
    if (test(s)) return (uint8_t)s;
  ADD_FAILURE() << "no such square on the map";
  return 0;
}

// The square of the first tower with a shot under way.
uint8_t TEST_shooter(const TEST_Candidate &c) {
  // The round base was taken on a frame with such a tower, so the search finds one there.
  return TEST_firstSquare([&](int s) {
    uint16_t w = TEST_tile(c, (uint8_t)s);
    return (w & RPL_TOWER_FLAG) && TEST_progress(w) != 0;
  });
}

// Guards against a check that is too strict: it takes a candidate after each replayed frame and
// expects the check to accept it.
TEST(StateCheck, EveryStateOfTheCommittedDemosIsAccepted) {
  for (const char *name : TEST_demoNames) {
    std::vector<TGL_FILES_DemoRecord> records = TEST_committedDemo(name);
    uint32_t frames = 0, refused = 0, shots = 0;
    uint8_t statesSeen = 0;
    TEST_replayInMemory(records, records.back().frame + 1, [&]() {
      // The count goes up only for a refused state, because && skips the right side otherwise.
      // Only the first three are reported one by one, while the total is still compared with 0
      // below.
      if (!TEST_accepted(TEST_takeCandidate()) && refused++ < 3)
        ADD_FAILURE() << name << ": the state after frame " << frames << " is refused";
      // Bit n stands for game state n, so the mask 0x0E below asks for states 1, 2 and 3.
      statesSeen = (uint8_t)(statesSeen | (1 << RPL_gameState));
      for (uint8_t s = 0; s < RPL_MAP_SQUARES; s++)
        shots += (RPL_mapTiles[s] & RPL_TOWER_FLAG) && TEST_progress(RPL_mapTiles[s]) != 0;
      frames++;
    });
    EXPECT_EQ(refused, 0u) << name;
    // The demos play: maps, play menus and rounds with shots.
    EXPECT_EQ(statesSeen & 0x0E, 0x0E) << name;
    // The sum goes up once per tower and frame, so a single shot counts again on each frame it
    // lasts.
    EXPECT_GT(shots, 100u) << name;
  }
  // Program start, before the game's start-up.
  TEST_startGame();
  // Puts back the definitions' start values, with the sound off and no start-up run after it. The
  // check must accept this state as well.
  RPL_resetState();
  EXPECT_TRUE(TEST_accepted(TEST_takeCandidate()));
}

struct TEST_Case {
  const char *what;
  // A member pointer names the base without copying it; the loop at the end of the test makes the
  // copy that change edits.
  const TEST_Candidate TEST_Bases::*base;
  bool accepted;
  std::function<void(TEST_Candidate *)> change;
};

// Most refusals stand beside an accepted neighbour built the same way, such as camera 9 and camera
// 8, so that a refusal can be traced to the one value that differs.
TEST(StateCheck, RefusesEveryValueTheGameCannotHold) {
  const TEST_Bases &bases = TEST_bases();
  // The bases must pass unchanged; otherwise a refused case would say nothing about its own
  // change.
  ASSERT_TRUE(TEST_accepted(bases.start));
  ASSERT_TRUE(TEST_accepted(bases.map));
  ASSERT_TRUE(TEST_accepted(bases.round));
  ASSERT_TRUE(TEST_accepted(bases.fresh));
  const TEST_Candidate &round = bases.round;
  const uint8_t count = TEST_get<uint8_t>(round, &RPL_creepCount, 0);
  const uint8_t shooter = TEST_shooter(round);
  const uint16_t shot = TEST_tile(round, shooter);
  // Stays 0 if no creep is on another path, but the round base was chosen for having one. The
  // value is that path's start in the map record, not a path number.
  uint8_t secondPath = 0;
  for (uint8_t i = 0; i < count; i++)
    if (TEST_creep(round, i).pathStart != 0) secondPath = TEST_creep(round, i).pathStart;
  // A non-zero word without the tower flag is a path square.
  const uint8_t path = TEST_firstSquare([&](int s) {
    uint16_t w = TEST_tile(round, (uint8_t)s);
    return w != 0 && !(w & RPL_TOWER_FLAG);
  });
  const uint8_t free = TEST_firstSquare([&](int s) { return !TEST_occupied(round, s); });
  // The map base has its own towers, so a square that is free in the round need not be free here.
  const uint8_t freeOnMap = TEST_firstSquare([&](int s) { return !TEST_occupied(bases.map, s); });
  // A free 2 x 2 area; two overlapping ones, the second above-right of the
  // first; free 2 x 2 areas but for their origin in column 15 (the other
  // three squares in the next rows), or in row 7.
  const uint8_t area = TEST_firstSquare([&](int s) { return TEST_areaFree(round, s); });
  // With s = 0x34 the first tower covers 34, 35, 44 and 45, and the one at s - 15 = 0x25 covers
  // 25, 26, 35 and 36. They share only 0x35, which is the origin of neither, so comparing origins
  // alone would not find the overlap.
  const uint8_t pair = TEST_firstSquare([&](int s) {
    return (s & 15) <= 13 && TEST_areaFree(bases.fresh, s) && TEST_areaFree(bases.fresh, s - 15);
  });
  // All four squares that plain adding would give are free, so only the column is left as a reason
  // to refuse. Row 5 is the limit because 0x5F + 17 is 0x70, still on the map.
  const uint8_t edge = TEST_firstSquare([&](int s) {
    return (s & 15) == 15 && (s >> 4) <= 5 && !TEST_occupied(round, s) &&
           !TEST_occupied(round, s + 1) && !TEST_occupied(round, s + 16) &&
           !TEST_occupied(round, s + 17);
  });
  const uint8_t bottom = TEST_firstSquare([&](int s) {
    return (s >> 4) == 7 && (s & 15) <= 14 && !TEST_occupied(round, s) &&
           !TEST_occupied(round, s + 1);
  });

  // Replaces slot 0 as a whole. The frozen frames go in the upper four bits of typeFreeze (7 << 4
  // is 0x70), the extra lives in the top two bits of healthLives, above the health: 3 << 6 | 7 is
  // 199. The inner function captures by value because it runs after this call has returned.
  auto creep0 = [&](uint8_t typeFreeze, uint8_t healthLives, uint8_t pathStart, int16_t position) {
    return [=](TEST_Candidate *c) {
      RPL_Creep creep = {typeFreeze, healthLives, pathStart, position};
      TEST_setCreep(c, 0, creep);
    };
  };
  // Writes exactly one byte, at a byte offset within the block, so it does not suit a 16-bit
  // global.
  auto byte = [](const void *global, size_t at, uint8_t value) {
    return [=](TEST_Candidate *c) { TEST_set<uint8_t>(c, global, at, value); };
  };
  auto tile = [](uint8_t square, uint16_t word) {
    return [=](TEST_Candidate *c) { TEST_setTile(c, square, word); };
  };
  const uint8_t quickThaw = RPL_CREEP_QUICK_THAW;
  // The first path starts at byte 0 of the map record. Its length in pixels is the last position
  // allowed there, used by the two cases around the path's end.
  const int16_t firstLength = TEST_pathLength(round, 0);
  const TEST_Candidate TEST_Bases::*S = &TEST_Bases::start;
  const TEST_Candidate TEST_Bases::*M = &TEST_Bases::map;
  const TEST_Candidate TEST_Bases::*R = &TEST_Bases::round;
  const TEST_Candidate TEST_Bases::*F = &TEST_Bases::fresh;
  const TEST_Case cases[] = {
      // The fixture: a state on the map made a round of 255 creeps.
      {"on the map, a round of 255 creeps", M, false,
       [](TEST_Candidate *c) {
         // The next case makes the same switch to a round but leaves the count at 0 and is
         // accepted, so here the count is what gets refused.
         TEST_set<uint8_t>(c, &RPL_gameState, 0, RPL_STATE_ROUND);
         TEST_set<uint8_t>(c, &RPL_creepCount, 0, 255);
       }},
      {"on the map, a round of its 0 creeps", M, true, byte(&RPL_gameState, 0, RPL_STATE_ROUND)},
      {"game state 6", R, false, byte(&RPL_gameState, 0, 6)},
      {"the lost screen", R, true, byte(&RPL_gameState, 0, RPL_STATE_LOST)},
      {"51 creeps", R, false, byte(&RPL_creepCount, 0, 51)},
      {"camera 9", R, false, byte(&RPL_cameraPos, 0, 9)},
      {"camera 255", R, false, byte(&RPL_cameraPos, 0, 255)},
      {"camera 8", R, true, byte(&RPL_cameraPos, 0, 8)},
      {"cursor 128", R, false, byte(&RPL_cursorPos, 0, 128)},
      {"cursor 255", R, false, byte(&RPL_cursorPos, 0, 255)},
      {"cursor 127", R, true, byte(&RPL_cursorPos, 0, 127)},
      {"play-menu item 13", R, false, byte(&RPL_menuItem, 0, 13)},
      {"play-menu item 12", R, true, byte(&RPL_menuItem, 0, 12)},
      {"main-menu item 7", S, false, byte(&RPL_menuItem, 0, 7)},
      {"main-menu item 6", S, true, byte(&RPL_menuItem, 0, 6)},
      {"sound switch 2", R, false, byte(&RPL_sound, 0, 2)},
      {"map index 6", R, false, byte(&RPL_mapIndex, 0, 6)},
      {"the map index of another map", R, false,
       [&](TEST_Candidate *c) {
         // The modulo keeps the new index in range, the last map going to 0. The refusal then has
         // to come from the index not fitting the record and tiles in the candidate.
         uint8_t index = TEST_get<uint8_t>(round, &RPL_mapIndex, 0);
         TEST_set<uint8_t>(c, &RPL_mapIndex, 0, (uint8_t)((index + 1) % RPL_MAP_COUNT));
       }},
      {"a byte of the map record", R, false, byte(RPL_map, 1, 0x25)},
      {"sprite buffer 9 wide", R, false, byte(RPL_ramImage, 0, 9)},
      {"sprite buffer 255 high", R, false, byte(RPL_ramImage, 1, 255)},
      {"sprite buffer of a half sprite", R, false, byte(RPL_ramImage, 1, 4)},
      {"mask buffer 0 wide", R, false, byte(RPL_ramMask, 0, 0)},
      {"sprite rows of any bytes", R, true, byte(RPL_ramImage, 9, 0xA5)},
      {"creep type 11", R, false, creep0(11, 1, 0, -5)},
      {"creep type 15", R, false, creep0(15, 1, 0, -5)},
      {"creep type 10", R, true, creep0(10, 1, 0, -5)},
      {"a quick-thawing creep frozen 8 frames", R, false,
       creep0((uint8_t)(quickThaw | 8 << 4), 1, 0, -5)},
      {"a quick-thawing creep frozen 7 frames", R, true,
       creep0((uint8_t)(quickThaw | 7 << 4), 1, 0, -5)},
      {"a creep frozen 15 frames", R, true, creep0(15 << 4, 1, 0, -5)},
      {"health 0", R, false, creep0(0, 3 << 6, 0, -5)},
      {"health 8 of type 0 (7 at most)", R, false, creep0(0, 8, 0, -5)},
      {"health 7 of type 0, 3 extra lives", R, true, creep0(0, 3 << 6 | 7, 0, -5)},
      {"path start 1 (no path starts there)", R, false, creep0(0, 7, 1, -5)},
      {"path start 34", R, false, creep0(0, 7, 34, -5)},
      {"path start 255", R, false, creep0(0, 7, 255, -5)},
      {"the second path's start", R, true, creep0(0, 7, secondPath, 0)},
      {"a pixel past the path's end", R, false, creep0(0, 7, 0, (int16_t)(firstLength + 1))},
      {"at the path's end", R, true, creep0(0, 7, 0, firstLength)},
      {"far back in the queue", R, true, creep0(0, 7, 0, INT16_MIN)},
      {"a path square changed", R, false,
       [&](TEST_Candidate *c) { TEST_setTile(c, path, TEST_tile(round, path) ^ 1); }},
      {"a path square made free ground", R, false, tile(path, 0)},
      {"free ground neither free nor a tower", R, false, tile(free, 0x0001)},
      {"a Guard on a path square", R, false, tile(path, RPL_TOWER_FLAG | RPL_TOWER_GUARD)},
      {"a Guard on free ground", R, true, tile(free, RPL_TOWER_FLAG | RPL_TOWER_GUARD)},
      {"a FIRE tower in column 15", R, false, tile(edge, RPL_TOWER_FLAG | RPL_TOWER_FIRE)},
      {"a FIRE tower in row 7", R, false, tile(bottom, RPL_TOWER_FLAG | RPL_TOWER_FIRE)},
      {"a FIRE tower on free ground", R, true, tile(area, RPL_TOWER_FLAG | RPL_TOWER_FIRE)},
      {"a FIRE tower with a Guard below it", R, false,
       [&](TEST_Candidate *c) {
         // Both words would be fine alone. The Guard stands on the lower left square of the FIRE
         // tower's 2 x 2 area, which has no word of its own to show that it is taken.
         TEST_setTile(c, area, RPL_TOWER_FLAG | RPL_TOWER_FIRE);
         TEST_setTile(c, (uint8_t)(area + 16), RPL_TOWER_FLAG | RPL_TOWER_GUARD);
       }},
      {"a WATER tower above-right of a FIRE tower", F, false,
       [&](TEST_Candidate *c) {
         TEST_setTile(c, pair, RPL_TOWER_FLAG | RPL_TOWER_FIRE);
         TEST_setTile(c, (uint8_t)(pair - 15), RPL_TOWER_FLAG | RPL_TOWER_WATER);
       }},
      {"that WATER tower alone", F, true,
       tile((uint8_t)(pair - 15), RPL_TOWER_FLAG | RPL_TOWER_WATER)},
      {"an idle tower aiming at slot 50", R, false,
       tile(free, RPL_TOWER_FLAG | 50 << RPL_TOWER_TARGET_SHIFT)},
      {"an idle tower aiming at slot 49", R, true,
       tile(free, RPL_TOWER_FLAG | 49 << RPL_TOWER_TARGET_SHIFT)},
      {"a shot at the slot past the creeps", R, false,
       tile(shooter, (uint16_t)((shot & ~RPL_TOWER_TARGET_MASK) | count << RPL_TOWER_TARGET_SHIFT))},
      {"a shot at the last creep", R, true,
       tile(shooter,
            (uint16_t)((shot & ~RPL_TOWER_TARGET_MASK) | (count - 1) << RPL_TOWER_TARGET_SHIFT))},
      {"a Guard's shot of 6 ticks (its speed is 5)", R, false,
       tile(free, RPL_TOWER_FLAG | RPL_TOWER_GUARD | 6 << RPL_TOWER_PROGRESS_SHIFT)},
      {"a Guard's shot of 5 ticks", R, true,
       tile(free, RPL_TOWER_FLAG | RPL_TOWER_GUARD | 5 << RPL_TOWER_PROGRESS_SHIFT)},
      {"a Guard with the speed upgrade, a shot of 4 ticks", R, false,
       tile(free, RPL_TOWER_FLAG | RPL_TOWER_UPGRADE_2 | RPL_TOWER_GUARD |
                      4 << RPL_TOWER_PROGRESS_SHIFT)},
      {"a shot under way between rounds", M, false,
       tile(freeOnMap, RPL_TOWER_FLAG | 1 << RPL_TOWER_PROGRESS_SHIFT)},
      {"a creep between rounds", M, false,
       [&](TEST_Candidate *c) {
         // The creep itself is a valid one: the next case but one accepts it once the game state
         // is a round.
         TEST_set<uint8_t>(c, &RPL_creepCount, 0, 1);
         creep0(0, 7, 0, -5)(c);
       }},
      {"a creep and a shot in a round", M, true,
       [&](TEST_Candidate *c) {
         TEST_set<uint8_t>(c, &RPL_gameState, 0, RPL_STATE_ROUND);
         TEST_set<uint8_t>(c, &RPL_creepCount, 0, 1);
         creep0(0, 7, 0, -5)(c);
         // The target bits are 0, so the shot aims at slot 0, the creep set just above. With a
         // count of 0 it would have no creep to aim at.
         TEST_setTile(c, freeOnMap, RPL_TOWER_FLAG | 1 << RPL_TOWER_PROGRESS_SHIFT);
       }},
      {"before the first map, a round", S, false, byte(&RPL_gameState, 0, RPL_STATE_ROUND)},
      {"before the first map, a creep", S, false, byte(&RPL_creepCount, 0, 1)},
      {"before the first map, a tower", S, false, tile(0x22, RPL_TOWER_FLAG)},
      {"before the first map, map index 1", S, false, byte(&RPL_mapIndex, 0, 1)},
      {"before the first map, the cursor moved", S, false, byte(&RPL_cursorPos, 0, 17)},
      {"map 0's record without its paths", S, false,
       [](TEST_Candidate *c) {
         // Only the record is replaced and the tiles stay as they were before any map, so record
         // and tiles no longer agree.
         memcpy(c->bytes.data() + TEST_offsetOf(RPL_map), RPL_mapRecord(0), RPL_MAP_RECORD_SIZE);
       }},
      {"map 0 loaded", S, true,
       [](TEST_Candidate *c) {
         memcpy(c->bytes.data() + TEST_offsetOf(RPL_map), RPL_mapRecord(0), RPL_MAP_RECORD_SIZE);
         // Begins as free ground everywhere; RPL_layPaths then puts in the path words that belong
         // to the record copied above.
         uint16_t tiles[RPL_MAP_SQUARES] = {0};
         RPL_layPaths(RPL_mapRecord(0), tiles);
         memcpy(c->bytes.data() + TEST_offsetOf(RPL_mapTiles), tiles, sizeof tiles);
       }},
  };
  for (const TEST_Case &c : cases) {
    // Each case edits its own copy, so no change carries over to the next case.
    TEST_Candidate candidate = bases.*(c.base);
    c.change(&candidate);
    // Catches a case whose change writes the value already there, which would test nothing. It
    // stops the whole test, whereas a wrong verdict below lets the remaining cases run.
    ASSERT_NE(candidate.bytes, (bases.*(c.base)).bytes) << c.what << " changes the state";
    EXPECT_EQ(TEST_accepted(candidate), c.accepted) << c.what;
  }
}

}  // namespace
