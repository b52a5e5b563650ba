// Maps: the tile grids laid from the path records, path lookup, and the
// conversions from path positions and squares to map pixels.
#include <string.h>

#include <string>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

// The tile words as rows of hexadecimal digits, '.' for 0.
static std::string tileRow(uint8_t row) {
  std::string text;
  for (uint8_t column = 0; column < RPL_MAP_WIDTH; column++) {
    uint16_t v = RPL_mapTiles[row * RPL_MAP_WIDTH + column];
    text += v == 0 ? '.' : "0123456789ABCDEF"[v & 15];
    // A word above 15 gets a '?' after its low digit, so 0x8001 prints as "1?". The row then grows
    // past 16 characters and cannot equal an expected row, which exposes a tower left on the grid.
    if (v > 15) text += '?';
  }
  return text;
}

// What RPL_loadMap must leave behind for one map. The rows run from the top down in tileRow's
// notation, one character per tile.
struct MapExpectation {
  int8_t lives;
  uint16_t money;
  uint8_t backColor;
  const char *rows[RPL_MAP_HEIGHT];
};

// Indexed by the number passed to RPL_loadMap, so the entries must stay in map order.
static const MapExpectation mapExpectations[RPL_MAP_COUNT] = {
    {20,
     10,
     254,
     {"................", ".4.6AAAAAAAC.8..", ".5.5.......5.5..", ".5.5..6AAAA9.5..",
      ".5.5..5......5..", ".5.5..5......5..", ".3A9..3AAAAAA9..", "................"}},
    {25,
     10,
     222,
     {"................", ".4......8AAAC...", ".5..........5...", ".7AAEAAAC...3AC.",
      ".5..5...3AC...5.", ".5..3C....5...5.", ".4...3AAAABAAA9.", "................"}},
    {20,
     10,
     223,
     {"................", ".4.8AAC...6AAA4.", ".5....5...5.....", ".5....3AC.5.6AC.",
      ".5.6AC..5.5.5.5.", ".5.5.5..5.5.5.5.", ".3A9.3AA9.3A9.8.", "................"}},
    {25,
     8,
     251,
     {"................", ".....6AEAC......", ".6AA85.5.58AAC..", ".3AAA9.5.3AAA9..",
      ".......5........", "..6AAAAFAAAAAAC.", "..5....5......5.", "..4....3AAAAAA9."}},
    {30,
     22,
     190,
     {"................", "..6AAC6AC..6AA8.", ".6FAC55.5..5....", ".55.53D.7AAFAC..",
      ".58.4.5.5..5.5..", ".5....5.5..5.5..", ".3AAAABABAA9.4..", "................"}},
    {1,
     30,
     218,
     {"................", ".6AAC....6AAAAC.", ".5..3AAAA9....5.", ".5............5.",
      ".5..68EAAC....3C", ".3AAB49..5.....5", ".........3AAAAA9", "................"}},
};

TEST(LoadMap, LaysEveryMapsPathsAndStartsAGame) {
  for (uint8_t m = 0; m < RPL_MAP_COUNT; m++) {
    // Names the map in each failure below. The cast matters because a uint8_t would be streamed as
    // a character.
    SCOPED_TRACE(testing::Message() << "map " << int(m));
    TEST_resetGame();
    // Stale values go in before the load, so a field that the load fails to reset shows up in the
    // checks after it.
    RPL_gameState = RPL_STATE_MENU;
    RPL_menuItem = 4;
    RPL_cursorPos = 0x55;
    RPL_cameraPos = 6;
    RPL_creepCount = 7;
    RPL_round = 12;
    RPL_updateCounter = 99;
    RPL_loadMap(m);
    for (uint8_t row = 0; row < RPL_MAP_HEIGHT; row++)
      EXPECT_EQ(tileRow(row), mapExpectations[m].rows[row]) << "row " << int(row);
    EXPECT_EQ(RPL_lives, mapExpectations[m].lives);
    EXPECT_EQ(RPL_money, mapExpectations[m].money);
    EXPECT_EQ(RPL_backColor, mapExpectations[m].backColor);
    EXPECT_EQ(RPL_mapIndex, m);
    EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
    EXPECT_EQ(RPL_menuItem, 0);
    EXPECT_EQ(RPL_cursorPos, 17);
    EXPECT_EQ(RPL_cameraPos, 0);
    EXPECT_EQ(RPL_creepCount, 0);
    EXPECT_EQ(RPL_round, 0);
    EXPECT_EQ(RPL_updateCounter, 99);  // only a round start resets it
  }
}

TEST(LoadMap, StoresTheRecordZeroFilled) {
  TEST_resetGame();
  // Dirty every byte first: without this, zeros left from before could pass for zeros written by
  // the load.
  memset(RPL_map, 0x77, sizeof RPL_map);
  RPL_loadMap(0);
  const uint8_t record[] = {0x11, 0x25, 0x12, 0x05, 0x18, 0x22, 0x35, 0x23, 0x17, 0x05};
  EXPECT_EQ(memcmp(RPL_map, record, sizeof record), 0);
  for (size_t i = sizeof record; i < RPL_MAP_RECORD_SIZE; i++) EXPECT_EQ(RPL_map[i], 0) << i;
  // Loaded over the shorter record of map 0, so the tail now has to hold path data up to byte 32
  // and zero after it.
  RPL_loadMap(5);
  EXPECT_EQ(RPL_map[32], 0x11);  // the longest record uses 33 bytes
  EXPECT_EQ(RPL_map[33], 0x00);
}

TEST(LoadMap, RemovesTheTowersOfTheLastGame) {
  TEST_resetGame();
  RPL_loadMap(0);
  // Map 1 lays no path over these three squares, so only clearing the grid can bring them to 0.
  // The first and last tiles are included to catch a clear that starts late or stops short.
  RPL_mapTiles[0x00] = 0x80C6;  // free on both maps
  RPL_mapTiles[0x22] = 0x8001;  // free on map 0, free on map 1
  RPL_mapTiles[0x7F] = 0x8003;
  RPL_loadMap(1);
  EXPECT_EQ(RPL_mapTiles[0x00], 0);
  EXPECT_EQ(RPL_mapTiles[0x22], 0);
  EXPECT_EQ(RPL_mapTiles[0x7F], 0);
}

TEST(LoadMap, IgnoresAnUnknownMap) {
  TEST_resetGame();
  RPL_loadMap(2);
  // The maps are numbered 0 to 5, so 6 is the first invalid number. The call must change nothing,
  // leaving map 2 in place.
  RPL_loadMap(6);
  EXPECT_EQ(RPL_mapIndex, 2);
  EXPECT_EQ(tileRow(1), mapExpectations[2].rows[1]);
}

// The result is the byte offset in RPL_map where the path begins. Numbers past the last path wrap
// round: map 1 has two paths, at 0 and 12, so path 2 gives 0 and path 3 gives 12. With the single
// path of map 0, even 255 gives 0.
TEST(FindPath, CountsPathsRoundTheRecord) {
  struct Case {
    uint8_t map, number, offset;
  } cases[] = {{0, 0, 0},  {0, 1, 0},  {0, 255, 0}, {1, 0, 0},  {1, 1, 12},  {1, 2, 0},
               {1, 3, 12}, {5, 1, 15}, {5, 2, 0},   {3, 1, 12}, {4, 49, 12}, {2, 48, 0}};
  for (const Case &c : cases) {
    TEST_resetGame();
    RPL_loadMap(c.map);
    EXPECT_EQ(RPL_findPath(c.number), c.offset)
        << "map " << int(c.map) << " path " << int(c.number);
  }
}

// Positions count pixels along the path. On map 0 the first segment goes 40 pixels down, from y 12
// to 52, so position 41 is one pixel into the next segment and x becomes 13. Before the start or
// past the end the result is 0, but the coordinates are still set, to the nearer end of the path.
TEST(PathPosition, WalksTheSegments) {
  struct Case {
    uint8_t map, pathStart;
    int16_t position;
    uint8_t onPath;
    int8_t x, y;
  } cases[] = {
      {0, 0, -1, 0, 12, 12},   {0, 0, -300, 0, 12, 12},   {0, 0, 0, 1, 12, 12},
      {0, 0, 40, 1, 12, 52},   {0, 0, 41, 1, 13, 52},     {0, 0, 336, 1, 108, 12},
      {0, 0, 337, 0, 108, 12}, {0, 0, 30000, 0, 108, 12}, {5, 15, 0, 1, 44, 44},
      {5, 15, 344, 1, 44, 36}, {5, 15, 345, 0, 44, 36},   {5, 0, 3, 1, 41, 44},
      {1, 12, 24, 1, 12, 28},  {2, 12, 33, 1, 84, 13},
  };
  for (const Case &c : cases) {
    TEST_resetGame();
    RPL_loadMap(c.map);
    int8_t x = 99, y = 99;
    EXPECT_EQ(RPL_pathPositionTo2D(c.pathStart, c.position, &x, &y), c.onPath)
        << "map " << int(c.map) << " position " << c.position;
    EXPECT_EQ(x, c.x) << "map " << int(c.map) << " position " << c.position;
    EXPECT_EQ(y, c.y) << "map " << int(c.map) << " position " << c.position;
  }
}

// A segment whose direction is above 3 counts its length but moves nowhere.
TEST(PathPosition, DirectionsAbove3StandStill) {
  TEST_resetGame();
  // The first segment takes up positions 0 to 16 at y 12, then the second moves down one pixel per
  // position, reaching y 20 at 24. Position 25 is past the end.
  const uint8_t record[] = {0x11, 0x42, 0x21, 0x00};
  memcpy(RPL_map, record, sizeof record);
  struct Case {
    int16_t position;
    uint8_t onPath;
    int8_t y;
  } cases[] = {{16, 1, 12}, {17, 1, 13}, {24, 1, 20}, {25, 0, 20}};
  for (const Case &c : cases) {
    int8_t x = 99, y = 99;
    EXPECT_EQ(RPL_pathPositionTo2D(0, c.position, &x, &y), c.onPath) << c.position;
    EXPECT_EQ(x, 12) << c.position;
    EXPECT_EQ(y, c.y) << c.position;
  }
}

// Every path ends at its last square's centre after 8 pixels per square.
TEST(PathPosition, EveryPathEndsAtItsLength) {
  // For example, the first path of map 0 takes 42 steps from square to square, and 42 * 8 gives
  // its length of 336.
  struct Case {
    uint8_t map, pathStart, endSquare;
    int16_t length;
  } cases[] = {{0, 0, 0x1D, 336},  {1, 0, 0x18, 232}, {1, 12, 0x18, 240}, {2, 0, 0x13, 208},
               {2, 12, 0x6E, 152}, {3, 0, 0x24, 328}, {3, 12, 0x2A, 328}, {4, 0, 0x1E, 296},
               {4, 12, 0x42, 200}, {5, 0, 0x45, 328}, {5, 15, 0x45, 344}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << int(c.map) << " path " << int(c.pathStart));
    TEST_resetGame();
    RPL_loadMap(c.map);
    int8_t ex, ey, x, y;
    RPL_squarePositionTo2D(c.endSquare, &ex, &ey);
    EXPECT_EQ(RPL_pathPositionTo2D(c.pathStart, c.length, &x, &y), 1);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    // The length itself is still on the path; one pixel more is off it, with the coordinates held
    // at the end square's centre.
    EXPECT_EQ(RPL_pathPositionTo2D(c.pathStart, (int16_t)(c.length + 1), &x, &y), 0);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    EXPECT_EQ(RPL_mapTiles[c.endSquare], RPL_PATH_END);
    // The byte at a path's offset is its start square, which indexes the tile grid directly.
    EXPECT_EQ(RPL_mapTiles[RPL_map[c.pathStart]], RPL_PATH_START);
  }
}

// A creep slot's spot is its path position's map pixel, on every map and
// path, before, along and past the path.
TEST(CreepSpot, IsThePathPositionsPixel) {
  for (uint8_t map = 0; map < RPL_MAP_COUNT; map++) {
    TEST_resetGame();
    RPL_loadMap(map);
    RPL_checkCreepSpots();
    // Offset 40 lies beyond the 33 bytes of the longest record, so no path begins there, yet both
    // functions must still agree.
    for (uint8_t pathStart : {RPL_findPath(0), RPL_findPath(1), (uint8_t)40})
      for (int16_t position = -12; position < 360; position++) {
        // The mask keeps the slot within 0 to 31, also for negative positions: -12 & 31 is 20.
        // Each slot comes round again 32 positions later, so a spot kept from its earlier position
        // must not be returned.
        RPL_creeps[position & 31].pathStart = pathStart;
        RPL_creeps[position & 31].pathPosition = position;
        int8_t x = 0, y = 0, ex = 0, ey = 0;
        uint8_t onPath = RPL_creepSpot((uint8_t)(position & 31), &x, &y);
        // An ASSERT stops at the first mismatch instead of reporting thousands of combinations.
        ASSERT_EQ(onPath, RPL_pathPositionTo2D(pathStart, position, &ex, &ey))
            << "map " << int(map) << " path " << int(pathStart) << " at " << position;
        ASSERT_EQ(x, ex);
        ASSERT_EQ(y, ey);
      }
  }
}

// A kept spot is used only while its creep stands there and the map is the
// one it was worked out on.
TEST(CreepSpot, FollowsTheCreepAndTheMap) {
  TEST_resetGame();
  RPL_loadMap(0);
  RPL_checkCreepSpots();
  RPL_creeps[3].pathStart = 0;
  RPL_creeps[3].pathPosition = 20;
  int8_t x, y;
  ASSERT_EQ(RPL_creepSpot(3, &x, &y), 1);
  EXPECT_EQ(x, 12);  // map 0 starts at square 0x11 and goes down
  EXPECT_EQ(y, 32);
  // No check is called here: a changed position alone must make the kept spot be worked out again.
  RPL_creeps[3].pathPosition = 21;
  RPL_creepSpot(3, &x, &y);
  EXPECT_EQ(y, 33);
  // Another map with a path of the same offset: after the check the spot
  // is that map's. Written into the record directly, too.
  RPL_loadMap(3);
  RPL_checkCreepSpots();
  int8_t ex, ey;
  RPL_pathPositionTo2D(0, 21, &ex, &ey);
  RPL_creepSpot(3, &x, &y);
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  // Moves the path's start square while the map number stays the same, so RPL_checkCreepSpots has
  // to notice a change in the record itself.
  RPL_map[0] = 0x00;
  RPL_checkCreepSpots();
  RPL_pathPositionTo2D(0, 21, &ex, &ey);
  RPL_creepSpot(3, &x, &y);
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  // No slot past the array.
  x = y = 5;
  EXPECT_EQ(RPL_creepSpot(RPL_MAX_CREEPS, &x, &y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// The high digit of a square is its row and the low digit its column, each 8 pixels wide, with the
// centre 4 pixels in. So 0x1D gives x = 13 * 8 + 4 = 108 and y = 1 * 8 + 4 = 12.
TEST(SquarePosition, IsTheSquaresCentre) {
  struct Case {
    uint8_t square;
    int8_t x, y;
  } cases[] = {{0x00, 4, 4}, {0x11, 12, 12}, {0x1D, 108, 12}, {0x7F, 124, 60}, {0x70, 4, 60}};
  for (const Case &c : cases) {
    int8_t x, y;
    RPL_squarePositionTo2D(c.square, &x, &y);
    EXPECT_EQ(x, c.x) << int(c.square);
    EXPECT_EQ(y, c.y) << int(c.square);
  }
}

// Each coordinate becomes start + (end - start) * t / tMax in whole numbers: from 10 to 0 at 1 of
// 3 is 10 - 3 = 7. A t above tMax is not clamped but carries on past the end, so 6 of 3 gives -10.
TEST(InterpolateCoords, MovesTheFractionOfTheWay) {
  struct Case {
    int8_t x1, y1, x2, y2;
    uint8_t t, tMax;
    int8_t x, y;
  } cases[] = {
      {10, 10, 0, 20, 1, 3, 7, 13},       {10, 10, 0, 20, 3, 3, 0, 20},
      {10, 10, 0, 20, 0, 3, 10, 10},      {10, 10, 0, 20, 6, 3, -10, 30},
      {-100, 100, 100, -100, 1, 2, 0, 0},  // the difference needs more than 8 bits
      {0, 0, -7, 7, 1, 2, -3, 3},          // truncates toward zero
      {120, 0, -120, 0, 5, 5, -120, 0},
  };
  for (const Case &c : cases) {
    // The start point is passed in x and y and overwritten with the result, so copies keep the
    // case intact for the failure messages.
    int8_t x = c.x1, y = c.y1;
    RPL_interpolateCoords(&x, &y, c.x2, c.y2, c.t, c.tMax);
    EXPECT_EQ(x, c.x) << int(c.x1) << "," << int(c.y1) << " t " << int(c.t);
    EXPECT_EQ(y, c.y) << int(c.x1) << "," << int(c.y1) << " t " << int(c.t);
  }
}
