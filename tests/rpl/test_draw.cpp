// The screen rendering: the main menu, the map view with its squares,
// creeps, shots, cursor, health bars, play menu, quit box and status line,
// and the lost screen. Pixel checks use the library's own text, line and
// circle drawing as references where a layer is made of them; golden
// screens pin every layout as a whole.
#include <string.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

namespace {

typedef std::vector<uint8_t> Screen;
typedef std::set<std::pair<int, int>> PixelSet;

const uint8_t BACK = 200;

void resetGame() {
  TEST_resetGame();
  RPL_sound = 1;
}

// Map 0's paths (for creep positions) on an empty grid of colour BACK.
void emptyMapView(uint8_t state) {
  resetGame();
  RPL_loadMap(0);
  memset(RPL_mapTiles, 0, sizeof RPL_mapTiles);
  RPL_backColor = BACK;
  RPL_gameState = state;
  RPL_cursorPos = 0x70;  // bottom-left, out of the way
}

Screen draw() {
  RPL_draw();
  return Screen(TGL_FE_MEM_screen, TGL_FE_MEM_screen + 64 * 64);
}

uint8_t at(const Screen &s, int x, int y) {
  return s[y * 64 + x];
}

// The pixels a library call draws, found on a scratch screen; the real
// screen is left as it was.
PixelSet drawnBy(const std::function<void()> &paint) {
  Screen saved(TGL_FE_MEM_screen, TGL_FE_MEM_screen + 64 * 64);
  uint8_t savedRandom = TEST_RANDOM_STATE;
  memset(TGL_FE_MEM_screen, 0, sizeof TGL_FE_MEM_screen);
  paint();
  PixelSet set;
  for (int y = 0; y < 64; y++) {
    for (int x = 0; x < 64; x++) {
      if (TGL_FE_MEM_screen[y * 64 + x] == 1) set.insert({x, y});
    }
  }
  memcpy(TGL_FE_MEM_screen, saved.data(), saved.size());
  TEST_RANDOM_STATE = savedRandom;
  return set;
}

PixelSet textPixels(const char *text, int x, int y, uint8_t size = 1) {
  return drawnBy([&] { TGL_drawText(text, (int8_t)x, (int8_t)y, 1, size); });
}

PixelSet circlePixels(int x, int y, uint8_t radius, uint8_t filled = 0) {
  return drawnBy([&] { TGL_drawCircle((int8_t)x, (int8_t)y, radius, 1, filled); });
}

PixelSet linePixels(int x1, int y1, int x2, int y2) {
  return drawnBy([&] { TGL_drawLine((int8_t)x1, (int8_t)y1, (int8_t)x2, (int8_t)y2, 1); });
}

// Pixels of colour c within rows y0..y1.
PixelSet colored(const Screen &s, uint8_t c, int y0 = 0, int y1 = 63) {
  PixelSet set;
  for (int y = y0; y <= y1; y++) {
    for (int x = 0; x < 64; x++) {
      if (at(s, x, y) == c) set.insert({x, y});
    }
  }
  return set;
}

PixelSet rowsOnly(const PixelSet &set, int y0, int y1) {
  PixelSet out;
  for (const auto &p : set) {
    if (p.second >= y0 && p.second <= y1) out.insert(p);
  }
  return out;
}

typedef std::vector<std::pair<std::pair<int, int>, uint8_t>> PixelList;

// The pixels that differ between two screens, with their new colours, in
// the order of a PixelSet (by x, then y).
PixelList differences(const Screen &before, const Screen &after) {
  PixelList list;
  for (int x = 0; x < 64; x++) {
    for (int y = 0; y < 64; y++) {
      if (at(before, x, y) != at(after, x, y)) list.push_back({{x, y}, at(after, x, y)});
    }
  }
  return list;
}

PixelList sorted(PixelList list) {
  std::sort(list.begin(), list.end());
  return list;
}

PixelList withColor(const PixelSet &set, uint8_t color) {
  PixelList list;
  for (const auto &p : set) list.push_back({p, color});
  return list;
}

std::string describe(const PixelList &list) {
  std::string text;
  for (const auto &p : list) {
    text += "(" + std::to_string(p.first.first) + "," + std::to_string(p.first.second) +
            ")=" + std::to_string(p.second) + " ";
  }
  return text;
}

bool spriteBit(uint8_t index, int column, int row) {
  return (RPL_images[index * 8 + row] >> (7 - column)) & 1;
}

// Expects sprite index drawn whole at (x, y) in color1/color2, skipping
// pixels listed in except.
void expectSprite(const Screen &s, uint8_t index, int x, int y, uint8_t color1, uint8_t color2,
                  const PixelSet &except = PixelSet()) {
  for (int r = 0; r < 8; r++) {
    for (int c = 0; c < 8; c++) {
      if (x + c < 0 || x + c > 63 || except.count({x + c, y + r})) continue;
      EXPECT_EQ(at(s, x + c, y + r), spriteBit(index, c, r) ? color1 : color2)
          << "sprite " << (int)index << " at (" << x << "," << y << ") row " << r << " column "
          << c;
    }
  }
}

// ---------------------------------------------------------------------------
// Main menu
// ---------------------------------------------------------------------------

TEST(DrawMenu, BandScrollsLeftOnePixelPerFrame) {
  resetGame();
  _TGL_frame = 13;  // copies at x = -5, 3, 11, ..., 59
  Screen s = draw();
  for (int y = 28; y < 36; y++) {
    for (int x = 0; x < 64; x++) {
      EXPECT_EQ(at(s, x, y), spriteBit(70, (x + 5) % 8, y - 28) ? 255 : 1) << x << "," << y;
    }
  }
}

TEST(DrawMenu, MapItemShowsItsNameAndBestRound) {
  resetGame();
  RPL_menuItem = 2;
  TGL_FE_MEM_saveMemory[2] = 7;
  Screen s = draw();
  EXPECT_EQ(colored(s, 248), textPixels("MAP 3", 18, 41));
  EXPECT_EQ(colored(s, 73, 46, 63), textPixels("best: 7", 1, 59));
  // The menu line's background shows above and below the text.
  for (int x = 0; x < 64; x++) {
    EXPECT_EQ(at(s, x, 40), 73) << "menu line background at " << x;
    EXPECT_EQ(at(s, x, 45), 73) << "menu line background at " << x;
  }

  RPL_menuItem = 5;
  TGL_FE_MEM_saveMemory[5] = 0;
  s = draw();
  EXPECT_EQ(colored(s, 248), textPixels("MAP 6", 18, 41));
  EXPECT_EQ(colored(s, 73, 46, 63), textPixels("best: 0", 1, 59));
}

TEST(DrawMenu, SoundItemShowsTheSwitchAndNoBestLine) {
  resetGame();
  RPL_menuItem = 6;
  const struct {
    uint8_t sound;
    const char *text;
  } cases[] = {{1, "SND:on"}, {0, "SND:off"}, {9, "SND:on"}};
  for (const auto &c : cases) {
    RPL_sound = c.sound;
    Screen s = draw();
    EXPECT_EQ(colored(s, 248), textPixels(c.text, 15, 41)) << c.text;
    EXPECT_TRUE(colored(s, 73, 46, 63).empty());
  }
}

// ---------------------------------------------------------------------------
// Map view: squares, creeps, cursor, status line
// ---------------------------------------------------------------------------

TEST(DrawMap, PathSquaresUseTheirSpritesAndColours) {
  resetGame();
  RPL_loadMap(0);
  RPL_cursorPos = 0x70;
  Screen s = draw();
  // Start marker (1, 1), a vertical run (2, 1), a corner (1, 3).
  expectSprite(s, 23, 8, 8, 254, 0);
  expectSprite(s, 24, 8, 16, 254, 73);
  expectSprite(s, 25, 24, 8, 254, 73);
  // With the camera moved, column 13's end marker (1, 13) is screen column 5.
  RPL_cameraPos = 8;
  RPL_cursorPos = 0x6F;
  s = draw();
  expectSprite(s, 27, 40, 8, 254, 0);
}

TEST(DrawMap, LargeTowerJustLeftOfTheViewShowsItsRightHalf) {
  const struct {
    uint16_t word;
    uint8_t firstQuarter, color;
  } cases[] = {{0x8006, 47, 5}, {0x8087, 59, 64}};
  for (const auto &c : cases) {
    emptyMapView(RPL_STATE_MAP);
    RPL_cursorPos = 0x51;
    RPL_cameraPos = 1;
    RPL_mapTiles[0x20] = c.word;
    Screen s = draw();
    expectSprite(s, (uint8_t)(c.firstQuarter + 1), 0, 16, BACK, c.color);
    expectSprite(s, (uint8_t)(c.firstQuarter + 3), 0, 24, BACK, c.color);
    // In view, the same tower shows whole.
    RPL_cameraPos = 0;
    RPL_cursorPos = 0x50;
    s = draw();
    expectSprite(s, c.firstQuarter, 0, 16, BACK, c.color);
    expectSprite(s, (uint8_t)(c.firstQuarter + 1), 8, 16, BACK, c.color);
  }
}

TEST(DrawMap, CreepsBobAndAreSkippedOffThePathOrOutOfView) {
  const struct {
    int16_t position;
    uint8_t updateCounter, camera;
    bool drawn;
    int x, y;        // sprite's top-left on screen
    uint8_t freeze;  // freeze counter, bits 4-7 of typeFreeze
  } cases[] = {
      {40, 0, 0, true, 8, 47, 0},   // map (12, 52); bit 3 of 40 set, bit 2 of 0 clear
      {40, 4, 0, true, 8, 48, 0},   // both bits set: one pixel lower
      {32, 0, 0, true, 8, 40, 0},   // map (12, 44); both bits clear
      {32, 4, 0, true, 8, 39, 0},   //
      {40, 0, 1, true, 0, 47, 0},   // camera one column right
      {40, 0, 0, true, 8, 47, 10},  // a frozen creep looks the same
      {152, 0, 8, true, 16, 7, 0},  // camera at its right end: xMax 128 lets all through
      {132, 0, 0, true, 60, 8, 0},  // map x 64 = xMax: still drawn, clipped
      {133, 0, 0, false, 0, 0, 0},  // map x 65 is past xMax
      {-1, 0, 0, false, 0, 0, 0},   // waiting to enter
      {337, 0, 0, false, 0, 0, 0},  // past the end of the path
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position) + " counter " +
                 std::to_string(c.updateCounter) + " camera " + std::to_string(c.camera));
    emptyMapView(RPL_STATE_ROUND);
    RPL_cameraPos = c.camera;
    RPL_cursorPos = (uint8_t)(0x70 + c.camera);
    RPL_updateCounter = c.updateCounter;
    Screen without = draw();
    RPL_creeps[0] = {(uint8_t)(3 | c.freeze << 4), 10, 0, c.position};
    RPL_creepCount = 1;
    Screen with = draw();
    PixelList expected;
    if (c.drawn) {
      for (int r = 0; r < 8; r++) {
        for (int col = 0; col < 8; col++) {
          int x = c.x + col, y = c.y + r;
          if (!spriteBit(7, col, r) || x < 0 || x > 63) continue;
          expected.push_back({{x, y}, (uint8_t)(spriteBit(6, col, r) ? 119 : 37)});
        }
      }
    }
    PixelList got = differences(without, with);
    EXPECT_EQ(got, sorted(expected)) << describe(got);
  }
}

TEST(DrawMap, CursorPatternTurnsEveryEightFrames) {
  const struct {
    uint32_t frame;
    uint8_t cursor, camera;
    int x, y;
    std::set<int> background;  // the i of each side drawn in the back colour
  } cases[] = {
      {0, 0x11, 0, 8, 8, {0, 3, 6}},  {8, 0x11, 0, 8, 8, {2, 5}},   {16, 0x11, 0, 8, 8, {1, 4}},
      {31, 0x11, 0, 8, 8, {0, 3, 6}}, {8, 0x3A, 5, 40, 24, {2, 5}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    emptyMapView(RPL_STATE_MAP);
    RPL_cursorPos = c.cursor;
    RPL_cameraPos = c.camera;
    _TGL_frame = c.frame;
    Screen s = draw();
    for (int i = 0; i < 7; i++) {
      uint8_t want = c.background.count(i) ? BACK : 0;
      EXPECT_EQ(at(s, c.x + i, c.y), want) << "top " << i;
      EXPECT_EQ(at(s, c.x + 7, c.y + i), want) << "right " << i;
      EXPECT_EQ(at(s, c.x + 7 - i, c.y + 7), want) << "bottom " << i;
      EXPECT_EQ(at(s, c.x, c.y + 7 - i), want) << "left " << i;
    }
    // Nothing else is black: the inside and the rest of the map view.
    PixelSet black = colored(s, 0);
    for (const auto &p : black) {
      bool onOutline =
          (p.first == c.x || p.first == c.x + 7) || (p.second == c.y || p.second == c.y + 7);
      bool inSquare =
          p.first >= c.x && p.first <= c.x + 7 && p.second >= c.y && p.second <= c.y + 7;
      EXPECT_TRUE(onOutline && inSquare) << p.first << "," << p.second;
    }
  }
}

TEST(DrawMap, StatusLineTextsColoursAndPlace) {
  const struct {
    uint8_t state, cursor;
    uint16_t money, round;
    int8_t lives;
    int barY;
    const char *money_text, *round_text, *lives_text;
  } cases[] = {
      {RPL_STATE_MAP, 0x11, 10, 0, 20, 1, "$10", "0", "20"},
      {RPL_STATE_MAP, 0x05, 0, 7, 1, 59, "$0", "7", "1"},
      {RPL_STATE_ROUND, 0x0F, 1234, 42, -3, 59, "$1234", "42", "-3"},
      {RPL_STATE_ROUND, 0x10, 5, 1, 9, 1, "$5", "1", "9"},
      {RPL_STATE_PLAY_MENU, 0x05, 5, 1, 9, 1, "$5", "1", "9"},
      {RPL_STATE_QUIT, 0x03, 5, 1, 9, 1, "$5", "1", "9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("state ") + std::to_string(c.state) + " cursor " +
                 std::to_string(c.cursor));
    emptyMapView(c.state);
    RPL_cursorPos = c.cursor;
    RPL_money = c.money;
    RPL_round = c.round;
    RPL_lives = c.lives;
    Screen s = draw();
    EXPECT_EQ(colored(s, 12), textPixels(c.money_text, 1, c.barY));
    EXPECT_EQ(colored(s, 37), textPixels(c.round_text, 37, c.barY));
    EXPECT_EQ(colored(s, 128), textPixels(c.lives_text, 54, c.barY));
  }
}

// A frame of 8 x 3 black pixels above the creep with a red line inside; a
// creep type without stats has no full health and shows the frame alone.
TEST(DrawMap, HealthBarsWhileBIsHeld) {
  uint8_t full = 0;
  RPL_getCreepStats(0, &full, 0, 0);
  ASSERT_GT(full, 1);
  const struct {
    uint8_t typeFreeze, healthLives;
    int length;  // red pixels
    uint8_t camera;
  } cases[] = {
      {0, full, 6, 0},                    // full health
      {0, (uint8_t)(full | 0xC0), 6, 0},  // extra lives do not count as health
      {0, 1, 1, 0},                       // nearly dead
      {0xA0, 1, 1, 0},                    // frozen: the type is the low 4 bits
      {0, full, 6, 1},                    // camera one column right: the bar moves with the creep
      {11, 5, 0, 0},                      // no stats for type 11
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("typeFreeze " + std::to_string(c.typeFreeze) + " healthLives " +
                 std::to_string(c.healthLives) + " camera " + std::to_string(c.camera));
    emptyMapView(RPL_STATE_ROUND);
    RPL_cameraPos = c.camera;
    RPL_cursorPos = (uint8_t)(0x70 + c.camera);
    RPL_creeps[0] = {c.typeFreeze, c.healthLives, 0, 40};  // map (12, 52)
    RPL_creeps[1] = {c.typeFreeze, c.healthLives, 0, -5};  // not on the map: no bar
    RPL_creepCount = 2;
    Screen plain = draw();
    _TGL_buttonStates[TGL_BUTTON_B] = 3;
    Screen held = draw();
    int bx = 8 - 8 * c.camera;
    for (int y = 45; y < 48; y++) {
      for (int x = bx; x < bx + 8; x++) {
        bool red = y == 46 && x >= bx + 1 && x < bx + 1 + c.length;
        EXPECT_EQ(at(held, x, y), red ? 224 : 0) << x << "," << y;
      }
    }
    for (const auto &p : differences(plain, held)) {
      int x = p.first.first, y = p.first.second;
      EXPECT_TRUE(x >= bx && x < bx + 8 && y >= 45 && y < 48) << x << "," << y;
    }
  }
}

// ---------------------------------------------------------------------------
// Shots in flight
// ---------------------------------------------------------------------------

// One tower on square 0x35 (centre (44, 28), or (48, 32) for 2 x 2 towers)
// aiming at creep slot 0 at path position 40, map (12, 52). Returns the
// pixels the shot adds, against the same frame with the tower idle.
PixelList shotPixels(uint16_t word, uint32_t frame, uint8_t camera = 0, uint8_t square = 0x35) {
  emptyMapView(RPL_STATE_ROUND);
  RPL_cameraPos = camera;
  RPL_cursorPos = (uint8_t)(0x70 + camera);
  RPL_creeps[0] = {0, 5, 0, 40};
  RPL_creepCount = 1;
  _TGL_frame = frame;
  RPL_mapTiles[square] = (uint16_t)(word & ~RPL_TOWER_PROGRESS_MASK);
  Screen idle = draw();
  RPL_mapTiles[square] = word;
  TEST_RANDOM_STATE = 0;
  Screen shooting = draw();
  return differences(idle, shooting);
}

TEST(DrawShots, PointShotsTravelFromTheTowerToTheCreep) {
  const struct {
    const char *what;
    uint16_t word;
    uint8_t square, camera;
    PixelList expected;
  } cases[] = {
      // Guard, t 2 of 5: S (24, 43); mostly horizontal, so the tail is right.
      {"guard", 0x8010, 0x35, 0, {{{24, 43}, 0}, {{25, 43}, 0}}},
      // Guard with its speed upgrade, t 2 of 3: S (33, 36).
      {"guard fast", 0x8050, 0x35, 0, {{{33, 36}, 0}, {{34, 36}, 0}}},
      // Guard on square 0x15 (centre (44, 12)): mostly vertical, tail below.
      {"guard steep", 0x8010, 0x15, 0, {{{24, 36}, 0}, {{24, 37}, 0}}},
      // Guard on square 0x65 (centre (44, 52)), level with the creep:
      // S (24, 52), tail below.
      {"guard level", 0x8010, 0x65, 0, {{{24, 52}, 0}, {{24, 53}, 0}}},
      // Camera one column right: tower, creep and shot all 8 pixels left.
      {"guard camera", 0x8010, 0x35, 1, {{{16, 43}, 0}, {{17, 43}, 0}}},
      // Cannon, t 3 of 7: S (25, 42).
      {"cannon",
       0x8019,
       0x35,
       0,
       {{{25, 42}, 0}, {{26, 42}, 100}, {{25, 43}, 100}, {{26, 43}, 109}}},
      // Ice, t 3 of 6: S (28, 40) and its diagonal neighbours.
      {"ice",
       0x801A,
       0x35,
       0,
       {{{28, 40}, 3}, {{27, 39}, 3}, {{29, 39}, 3}, {{27, 41}, 3}, {{29, 41}, 3}}},
      // Ice with its speed upgrade (bit 7), t 3 of 4: S (36, 34).
      {"ice fast",
       0x809A,
       0x35,
       0,
       {{{36, 34}, 3}, {{35, 33}, 3}, {{37, 33}, 3}, {{35, 35}, 3}, {{37, 35}, 3}}},
      // Ice's bit 6 is its range upgrade: the shot moves as without it.
      {"ice range",
       0x805A,
       0x35,
       0,
       {{{28, 40}, 3}, {{27, 39}, 3}, {{29, 39}, 3}, {{27, 41}, 3}, {{29, 41}, 3}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    PixelList got = shotPixels(c.word, 0, c.camera, c.square);
    EXPECT_EQ(got, sorted(c.expected)) << describe(got);
  }
}

TEST(DrawShots, MagicShotIsASmallRingInTheFrameColour) {
  // Magic, t 3 of 7: S (25, 42), ring centred on (23, 40), colour = frame.
  PixelList got = shotPixels(0x801D, 77);
  EXPECT_EQ(got, withColor(circlePixels(23, 40, 2), 77)) << describe(got);
  EXPECT_EQ(got.size(), 12u);
}

TEST(DrawShots, WaterShotIsAFilledCircleFromTheBlockMiddle) {
  // WATER, t 2 of 3, from (48, 32): S (36, 39); colour (t >> 1) + 1.
  const struct {
    uint32_t frame;
    int x;
  } cases[] = {{0, 34}, {1, 35}};
  for (const auto &c : cases) {
    PixelList got = shotPixels(0x8016, c.frame);
    EXPECT_EQ(got, withColor(circlePixels(c.x, 37, 3, 1), 2)) << describe(got);
  }
  // t 1 of 3: S (24, 46), colour 1.
  PixelList got = shotPixels(0x800E, 0);
  EXPECT_EQ(got, withColor(circlePixels(22, 44, 3, 1), 1)) << describe(got);
}

TEST(DrawShots, SniperShotIsAGrowingLineBehindItsPoint) {
  // Sniper, t 2 of 4: S (28, 40); at frame 4 the line reaches half way back
  // to the tower centre (44, 28), to (36, 34).
  PixelList got = shotPixels(0x8014, 4);
  EXPECT_EQ(got, withColor(linePixels(28, 40, 36, 34), 98)) << describe(got);
  // With its speed upgrade (bit 7), t 1 of 2 gives the same point.
  got = shotPixels(0x808C, 4);
  EXPECT_EQ(got, withColor(linePixels(28, 40, 36, 34), 98)) << describe(got);
  // When the frame is a multiple of 8 the line reaches the tower centre.
  got = shotPixels(0x8014, 8);
  EXPECT_EQ(got, withColor(linePixels(28, 40, 44, 28), 98)) << describe(got);
  // From square 0x34 (centre (36, 28)), t 2 of 4: S (24, 40); at frame 3 the
  // end is (36 + (-12 * 3) / 8, 28 + (12 * 3) / 8) = (32, 32), truncated
  // toward zero.
  got = shotPixels(0x8014, 3, 0, 0x34);
  EXPECT_EQ(got, withColor(linePixels(24, 40, 32, 32), 98)) << describe(got);
}

TEST(DrawShots, ElectrShotIsAFlickeringBoltWhileProgressIsAboveTwo) {
  const struct {
    uint16_t word;
    uint32_t frame;
    bool drawn;
    int endX, endY;
    uint8_t color;
  } cases[] = {
      {0x801B, 5, true, 13, 52, 2},   // t 3, odd frame: end (12 + 2 - 1, 52 + 1 - 1)
      {0x801B, 4, true, 12, 51, 95},  // even frame: end (12 + 1 - 1, 52 + 0 - 1)
      {0x803B, 6, true, 11, 53, 95},  // t 7: end (12 + 0 - 1, 52 + 2 - 1)
      {0x8013, 5, false, 0, 0, 0},    // t 2: nothing
      {0x800B, 5, false, 0, 0, 0},    // t 1: nothing
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word) + " frame " + std::to_string(c.frame));
    PixelList got = shotPixels(c.word, c.frame);
    PixelList expected;
    if (c.drawn) expected = withColor(linePixels(44, 28, c.endX, c.endY), c.color);
    EXPECT_EQ(got, expected) << describe(got);
    EXPECT_EQ(TEST_RANDOM_STATE, 0);
  }
}

// The generator's state after n draws from state 0.
uint8_t randomStateAfter(int n) {
  TEST_RANDOM_STATE = 0;
  for (int i = 0; i < n; i++) TGL_random();
  return TEST_RANDOM_STATE;
}

// FIRE speckles a square of side 9 - t around S with one random number per
// pixel, column by column, each pixel lit when bit 4 of its number is set.
TEST(DrawShots, FireShotSpecklesItsSquareWithOneRandomNumberPerPixel) {
  const struct {
    uint16_t word;
    uint32_t frame;
    int x0, y0, side;
  } cases[] = {
      {0x800F, 0, 15, 44, 8},  // t 1 of 5: S (19, 48)
      {0x800F, 1, 16, 44, 8},  // odd frames shift one column right
      {0x801F, 0, 30, 37, 6},  // t 3: S (33, 40)
      {0x803F, 0, 61, 23, 2},  // t 7: S (62, 24), side 2
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word) + " frame " + std::to_string(c.frame));
    PixelList got = shotPixels(c.word, c.frame);
    uint8_t after = TEST_RANDOM_STATE;
    PixelList expected;
    TEST_RANDOM_STATE = 0;
    for (int x = c.x0; x < c.x0 + c.side; x++) {
      for (int y = c.y0; y < c.y0 + c.side; y++) {
        if ((TGL_random() & 16) && x < 64) expected.push_back({{x, y}, 224});
      }
    }
    EXPECT_EQ(got, sorted(expected)) << describe(got);
    EXPECT_EQ(after, randomStateAfter(c.side * c.side));
  }
}

TEST(DrawShots, FireShotsDrawTheirNumbersAlsoOutOfView) {
  // The camera at its right end: tower, creep and shot all lie left of the
  // view, yet all 64 numbers are taken and nothing shows.
  PixelList got = shotPixels(0x800F, 0, 8);
  uint8_t after = TEST_RANDOM_STATE;
  EXPECT_TRUE(got.empty()) << describe(got);
  EXPECT_EQ(after, randomStateAfter(64));
  // Two FIRE towers: 64 numbers for t 1 and 4 for t 7.
  emptyMapView(RPL_STATE_ROUND);
  RPL_creeps[0] = {0, 5, 0, 40};
  RPL_creepCount = 1;
  RPL_mapTiles[0x35] = 0x800F;
  RPL_mapTiles[0x60] = 0x803F;
  draw();
  after = TEST_RANDOM_STATE;
  EXPECT_EQ(after, randomStateAfter(68));
  // An idle FIRE tower takes none.
  emptyMapView(RPL_STATE_MAP);
  RPL_mapTiles[0x35] = 0x8007;
  draw();
  EXPECT_EQ(TEST_RANDOM_STATE, 0);
}

// ---------------------------------------------------------------------------
// Play menu
// ---------------------------------------------------------------------------

uint8_t iconOf(int item) {
  return (uint8_t)(item <= 5 ? 36 + 2 * item : 57 + item);
}

TEST(DrawPlayMenu, IconBarScrollsHighlightsAndGreys) {
  const struct {
    uint16_t money;
    std::set<int> available;
  } setups[] = {
      {0, {11, 12}},                             // nothing affordable, no tower
      {1000, {0, 1, 2, 3, 4, 5, 6, 7, 11, 12}},  // every build, no tower
  };
  const int firstShown[13] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5};
  for (const auto &setup : setups) {
    for (int item = 0; item < 13; item++) {
      SCOPED_TRACE("money " + std::to_string(setup.money) + " item " + std::to_string(item));
      emptyMapView(RPL_STATE_PLAY_MENU);
      RPL_cursorPos = 0x22;
      RPL_money = setup.money;
      RPL_menuItem = (uint8_t)item;
      Screen s = draw();
      for (int x = 0; x < 64; x++) EXPECT_EQ(at(s, x, 55), 0) << "icon bar top at " << x;
      for (int slot = 0; slot < 8; slot++) {
        int k = firstShown[item] + slot;
        bool highlighted = k == item;
        PixelSet greyed;
        if (!setup.available.count(k)) {
          for (int y = 56; y < 64; y++) {
            for (int x = 8 * slot; x < 8 * slot + 8; x++) {
              if ((x + y) % 2 == 0) {
                greyed.insert({x, y});
                EXPECT_EQ(at(s, x, y), 0) << "greyed " << x << "," << y;
              }
            }
          }
        }
        expectSprite(s, iconOf(k), 8 * slot, 56, highlighted ? 1 : 255, highlighted ? 28 : 0,
                     greyed);
      }
    }
  }
}

TEST(DrawPlayMenu, ItemNameStrip) {
  emptyMapView(RPL_STATE_PLAY_MENU);
  RPL_cursorPos = 0x22;
  RPL_money = 100;
  const struct {
    uint8_t item;
    uint16_t tile;
    const char *label;
  } cases[] = {{0, 0, "Guard $8"}, {6, 0, "WATER $100"}, {9, 0x8003, "+SHOK $20"}, {12, 0, "Quit"}};
  for (const auto &c : cases) {
    RPL_menuItem = c.item;
    RPL_mapTiles[0x22] = c.tile;
    _TGL_frame = 0;
    Screen s = draw();
    for (int x = 0; x < 64; x++) EXPECT_EQ(at(s, x, 49), BACK);
    EXPECT_EQ(colored(s, 0, 49, 54), textPixels(c.label, 1, 50)) << c.label;
  }
}

TEST(DrawPlayMenu, RangeCirclesOfPreviewsUpgradesAndTheTowerUnderTheCursor) {
  const struct {
    const char *what;
    uint16_t tile;
    uint8_t item;
    uint16_t money;
    uint8_t radius;
    int offset;
  } cases[] = {
      {"guard preview", 0, 0, 100, 30, 4},
      {"water preview", 0, 6, 100, 40, 8},
      {"fire preview", 0, 7, 100, 38, 8},
      {"guard range upgrade", 0x8000, 8, 100, 37, 4},
      {"sniper range upgrade", 0x8004, 9, 100, 75, 4},
      {"water range upgrade", 0x8006, 8, 100, 50, 8},
      {"guard, build item refused", 0x8000, 0, 100, 30, 4},
      {"upgraded guard, sell", 0x80C0, 10, 0, 37, 4},
      {"water, sell", 0x8006, 10, 0, 40, 8},
      {"upgraded fire, go", 0x8087, 11, 0, 47, 8},
      {"fire, unaffordable upgrade", 0x8007, 8, 0, 38, 8},
      {"empty square, go", 0, 11, 100, 0, 4},
      {"empty square, unaffordable build", 0, 5, 10, 0, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    emptyMapView(RPL_STATE_PLAY_MENU);
    RPL_cursorPos = 0x22;  // cursor square (16, 16) to (23, 23)
    RPL_mapTiles[0x22] = c.tile;
    RPL_money = c.money;
    RPL_menuItem = c.item;
    _TGL_frame = 5;  // the preview is hidden; the growing ring has radius 5 % radius
    Screen s = draw();
    PixelSet expected;
    if (c.radius) {
      int centre = 16 + c.offset;
      expected = circlePixels(centre, centre, c.radius);
      PixelSet ring = circlePixels(centre, centre, (uint8_t)(5 % c.radius));
      expected.insert(ring.begin(), ring.end());
    }
    // Between the status line and the item strip, outside the cursor's
    // square (and a 2 x 2 tower's block), the black pixels are the circles.
    int blockEnd = (c.tile & 7) >= 6 && (c.tile & 0x8000) ? 31 : 23;
    PixelSet black, want;
    for (const auto &p : rowsOnly(colored(s, 0), 5, 48)) {
      if (!(p.first >= 16 && p.first <= blockEnd && p.second >= 16 && p.second <= blockEnd)) {
        black.insert(p);
      }
    }
    for (const auto &p : rowsOnly(expected, 5, 48)) {
      if (!(p.first >= 16 && p.first <= blockEnd && p.second >= 16 && p.second <= blockEnd)) {
        want.insert(p);
      }
    }
    EXPECT_EQ(black, want);
  }
}

TEST(DrawPlayMenu, TowerPreviewBlinksEveryEightFrames) {
  const struct {
    uint8_t item;
    int side;
    uint8_t firstSprite, color;
  } cases[] = {{0, 8, 35, 8}, {6, 16, 47, 5}, {7, 16, 55, 64}};
  for (const auto &c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    emptyMapView(RPL_STATE_PLAY_MENU);
    RPL_cursorPos = 0x22;
    RPL_money = 100;
    RPL_menuItem = c.item;
    uint8_t radius = 0;
    RPL_getTowerStats((uint16_t)(0x8000 + c.item), &radius, 0, 0, 0, 0);
    int centre = 16 + (c.side == 16 ? 8 : 4);
    for (uint32_t frame : {8u, 15u, 24u}) {
      _TGL_frame = frame;
      Screen s = draw();
      PixelSet circles = circlePixels(centre, centre, radius);
      PixelSet ring = circlePixels(centre, centre, (uint8_t)(frame % radius));
      circles.insert(ring.begin(), ring.end());
      if (c.side == 8) {
        expectSprite(s, 35, 16, 16, BACK, c.color, circles);
      } else {
        for (int q = 0; q < 4; q++) {
          expectSprite(s, (uint8_t)(c.firstSprite + q), 16 + 8 * (q & 1), 16 + 8 * (q >> 1), BACK,
                       c.color, circles);
        }
      }
    }
    for (uint32_t frame : {0u, 7u, 16u}) {
      _TGL_frame = frame;
      Screen s = draw();
      EXPECT_TRUE(rowsOnly(colored(s, c.color), 0, 48).empty()) << "frame " << frame;
    }
  }
}

TEST(DrawPlayMenu, QuitBoxOverThePlayMenu) {
  emptyMapView(RPL_STATE_QUIT);
  RPL_cursorPos = 0x22;
  RPL_menuItem = 12;
  Screen s = draw();
  PixelSet text = textPixels("QUIT?", 19, 18);
  for (int y = 10; y < 30; y++) {
    for (int x = 12; x < 52; x++) {
      bool frame = x == 12 || x == 51 || y == 10 || y == 29;
      uint8_t want = frame || text.count({x, y}) ? 0 : 255;
      EXPECT_EQ(at(s, x, y), want) << x << "," << y;
    }
  }
  // The play menu is still drawn beneath.
  expectSprite(s, iconOf(12), 56, 56, 1, 28);
}

// ---------------------------------------------------------------------------
// Lost screen
// ---------------------------------------------------------------------------

TEST(DrawLost, RoundReachedIsCentredByItsDigits) {
  const struct {
    uint16_t round;
    const char *text;
    int x;
  } cases[] = {{0, "0", 29}, {9, "9", 29}, {10, "10", 23}, {123, "123", 23}};
  for (const auto &c : cases) {
    resetGame();
    RPL_gameState = RPL_STATE_LOST;
    RPL_backColor = 222;
    RPL_round = c.round;
    Screen s = draw();
    PixelSet black = textPixels("LOST in\n round", 12, 14);
    PixelSet number = textPixels(c.text, c.x, 31, 2);
    black.insert(number.begin(), number.end());
    EXPECT_EQ(colored(s, 0), black) << c.text;
    EXPECT_EQ(colored(s, 222).size() + black.size(), 64u * 64u);
  }
}

// ---------------------------------------------------------------------------
// Golden screens of every layout
// ---------------------------------------------------------------------------

TEST(DrawGolden, MainMenu) {
  const struct {
    const char *name;
    uint8_t item, sound, best;
    uint32_t frame;
  } cases[] = {
      {"rpl_menu_map1", 0, 1, 0, 0},
      {"rpl_menu_map4_best", 3, 1, 12, 3},
      {"rpl_menu_sound_on", 6, 1, 0, 6},
      {"rpl_menu_sound_off", 6, 0, 0, 6},
  };
  for (const auto &c : cases) {
    resetGame();
    RPL_menuItem = c.item;
    RPL_sound = c.sound;
    TGL_FE_MEM_saveMemory[c.item] = c.best;
    _TGL_frame = c.frame;
    EXPECT_TRUE(TEST_matchesGolden(c.name, draw().data()));
  }
}

TEST(DrawGolden, EveryMap) {
  for (uint8_t m = 0; m < RPL_MAP_COUNT; m++) {
    resetGame();
    RPL_loadMap(m);
    EXPECT_TRUE(TEST_matchesGolden("rpl_map" + std::to_string(m), draw().data()));
  }
}

TEST(DrawGolden, PlayMenu) {
  const struct {
    const char *name;
    uint8_t cursor, item;
    uint16_t tile, money;
    uint32_t frame;
  } cases[] = {
      {"rpl_play_menu_path", 0x11, 11, 0, 10, 0},
      {"rpl_play_menu_guard_preview", 0x22, 0, 0, 100, 8},
      {"rpl_play_menu_fire_preview", 0x44, 7, 0, 100, 9},
      {"rpl_play_menu_water_sell", 0x44, 10, 0x8086, 0, 20},
      {"rpl_play_menu_scrolled", 0x22, 12, 0x80C4, 500, 3},
  };
  for (const auto &c : cases) {
    resetGame();
    RPL_loadMap(0);
    RPL_gameState = RPL_STATE_PLAY_MENU;
    RPL_cursorPos = c.cursor;
    RPL_menuItem = c.item;
    RPL_money = c.money;
    if (c.tile) RPL_mapTiles[c.cursor] = c.tile;
    _TGL_frame = c.frame;
    EXPECT_TRUE(TEST_matchesGolden(c.name, draw().data()));
  }
}

TEST(DrawGolden, QuitBox) {
  resetGame();
  RPL_loadMap(2);
  RPL_gameState = RPL_STATE_QUIT;
  RPL_cursorPos = 0x53;
  RPL_menuItem = 12;
  EXPECT_TRUE(TEST_matchesGolden("rpl_quit", draw().data()));
}

// A round on map 0 with a tower of every type, played through the game's
// own frame step; the second picture holds B for the health bars.
TEST(DrawGolden, RoundInProgress) {
  const struct {
    const char *name;
    uint8_t buttons;
  } cases[] = {{"rpl_round", 0}, {"rpl_round_health_bars", 1 << TGL_BUTTON_B}};
  for (const auto &c : cases) {
    resetGame();
    RPL_loadMap(0);
    const uint8_t squares[8] = {0x20, 0x32, 0x52, 0x26, 0x64, 0x02, 0x24, 0x44};
    for (uint8_t t = 0; t < 8; t++) RPL_mapTiles[squares[t]] = (uint16_t)(0x8000 + t);
    RPL_round = 12;
    RPL_updateCounter = 0;
    RPL_spawnCreeps();
    RPL_gameState = RPL_STATE_ROUND;
    RPL_cursorPos = 0x33;
    TGL_FE_MEM_runFrames(120, 0);
    TGL_FE_MEM_runFrames(1, c.buttons);
    ASSERT_EQ(RPL_gameState, RPL_STATE_ROUND);
    ASSERT_GT(RPL_creepCount, 0);
    EXPECT_TRUE(TEST_matchesGolden(c.name, TGL_FE_MEM_screen));
  }
}

TEST(DrawGolden, Lost) {
  resetGame();
  RPL_loadMap(4);
  RPL_gameState = RPL_STATE_LOST;
  RPL_round = 10;
  EXPECT_TRUE(TEST_matchesGolden("rpl_lost", draw().data()));
}

}  // namespace
