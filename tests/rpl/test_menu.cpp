// The play menu: item codes, icons and labels, availability for the square
// under the cursor, and the actions of the items.
#include <string.h>

#include <string>

#include "rpl.h"
#include "rpl_test_support.h"
#include "test_support.h"
#include "tgl_memory.h"

// The result serves as a tile word and as the code of the item that builds the type: towerWord(5)
// is 0x8005 in both roles. Bits outside flag, type and upgrades stay zero.
static uint16_t towerWord(uint8_t type, uint16_t upgrades = 0) {
  return (uint16_t)(RPL_TOWER_FLAG | type | upgrades);
}

// Asks for the text alone, with a null image pointer. The buffer starts full of 'x', so a label
// without its terminator, or an empty label that writes nothing, comes back with stray letters.
static std::string label(uint8_t index) {
  char name[16];
  memset(name, 'x', sizeof name);
  RPL_getPlayMenuItem(index, 0, name);
  return name;
}

// Which of the 13 items are available, as a string of 0 and 1.
static std::string availability(void) {
  // Character i belongs to item i: 0 to 7 build, 8 and 9 upgrade, 10 sells, 11 is Go and 12 Quit.
  // Cursor, map and money must be set before the call.
  std::string result;
  for (uint8_t i = 0; i < RPL_PLAY_MENU_ITEMS; i++)
    result += RPL_playMenuItemAvailable(RPL_getPlayMenuItem(i, 0, 0)) ? '1' : '0';
  return result;
}

// An empty map with the cursor on square c and plenty of money.
static void setUpEmpty(uint8_t c, uint16_t money = 1000) {
  TEST_resetGame();
  RPL_cursorPos = c;
  RPL_money = money;
  RPL_gameState = RPL_STATE_PLAY_MENU;
  RPL_sound = 1;
}

TEST(PlayMenuItem, CodesImagesAndLabels) {
  struct Case {
    uint8_t index;
    uint16_t code, image;
    const char *label;
  } cases[] = {{0, 0x8000, 36, "Guard $8"},
               {1, 0x8001, 38, "Cannon $8"},
               {2, 0x8002, 40, "Ice $17"},
               {3, 0x8003, 42, "Electr $30"},
               {4, 0x8004, 44, "Sniper $45"},
               {5, 0x8005, 46, "Magic $60"},
               {6, 0x8006, 63, "WATER $100"},
               {7, 0x8007, 64, "FIRE $100"},
               {8, 0x80, 65, ""},
               {9, 0x40, 66, ""},
               {10, 10, 67, "Sell"},
               {11, 11, 68, "Go!"},
               {12, 12, 69, "Quit"},
               {13, 13, 70, ""}};
  setUpEmpty(0x33);
  for (const Case &c : cases) {
    uint16_t image = 0;
    EXPECT_EQ(RPL_getPlayMenuItem(c.index, &image, 0), c.code) << int(c.index);
    EXPECT_EQ(image, c.image) << int(c.index);
    EXPECT_EQ(label(c.index), c.label) << int(c.index);
    // With both outputs null the code must still come back; the calls above leave out one of the
    // two at a time.
    EXPECT_EQ(RPL_getPlayMenuItem(c.index, 0, 0), c.code) << int(c.index);
  }
}

TEST(PlayMenuItem, UpgradeLabelsFollowTheTowerUnderTheCursor) {
  const char *labels[RPL_TOWER_TYPES][2] = {{"+RNG $5", "+SPD $5"},   {"+RNG $5", "+DMG $5"},
                                            {"+SPD $11", "+RNG $11"}, {"+DMG $20", "+SHOK $20"},
                                            {"+SPD $30", "+RNG $30"}, {"+DMG $40", "+AURA $40"},
                                            {"+RNG $66", ""},         {"+RNG $66", ""}};
  for (uint8_t t = 0; t < RPL_TOWER_TYPES; t++) {
    setUpEmpty(0x52);
    // The first upgrade is already bought and the bits from 3 and from 8 hold values: the labels
    // must follow the type alone, so a bought upgrade keeps its text.
    RPL_mapTiles[0x52] = (uint16_t)(towerWord(t, RPL_TOWER_UPGRADE_1) | (3 << 8) | (2 << 3));
    EXPECT_EQ(label(8), labels[t][0]) << int(t);
    EXPECT_EQ(label(9), labels[t][1]) << int(t);
  }
  setUpEmpty(0x52);
  // The low bits equal tower type 6, so without a check of RPL_TOWER_FLAG item 8 would read "+RNG
  // $66".
  RPL_mapTiles[0x52] = 0x0006;  // a path square has no upgrades
  EXPECT_EQ(label(8), "");
  EXPECT_EQ(label(9), "");
}

TEST(Availability, PathSquareOffersOnlyGoAndQuit) {
  TEST_resetGame();
  RPL_loadMap(0);
  RPL_money = 1000;
  for (uint8_t square : {0x11, 0x13, 0x1D, 0x63}) {
    RPL_cursorPos = square;
    EXPECT_EQ(availability(), "0000000000011") << std::hex << int(square);
  }
}

// The limit is the price itself: 16 buys only the two towers at 8, 17 adds Ice, and 59 stops short
// of Magic at 60. The last amount, 65535, would be negative in a signed 16-bit comparison.
TEST(Availability, BuildsNeedTheirPrice) {
  struct Case {
    uint16_t money;
    const char *available;
  } cases[] = {{0, "0000000000011"},  {7, "0000000000011"},   {16, "1100000000011"},
               {17, "1110000000011"}, {59, "1111100000011"},  {60, "1111110000011"},
               {99, "1111110000011"}, {100, "1111111100011"}, {65535, "1111111100011"}};
  for (const Case &c : cases) {
    setUpEmpty(0x33, c.money);
    EXPECT_EQ(availability(), c.available) << c.money;
  }
}

// No row offers a build, since the square is taken, and each offers Sell, whatever the money. An
// upgrade needs its bit clear and its price in hand: a Guard with 5 gets both, with 4 neither. The
// extra bits in the last row must not disturb the price lookup.
TEST(Availability, UpgradesAndSellOnATower) {
  struct Case {
    uint16_t word, money;
    const char *available;
  } cases[] = {
      {towerWord(0), 5, "0000000011111"},
      {towerWord(0), 4, "0000000000111"},
      {towerWord(0, RPL_TOWER_UPGRADE_1), 100, "0000000001111"},
      {towerWord(0, RPL_TOWER_UPGRADE_2), 100, "0000000010111"},
      {towerWord(0, RPL_TOWER_UPGRADE_1 | RPL_TOWER_UPGRADE_2), 100, "0000000000111"},
      {towerWord(5), 40, "0000000011111"},
      {towerWord(5), 39, "0000000000111"},
      {towerWord(7), 1000, "0000000010111"},  // no second upgrade for 2 x 2 towers
      {towerWord(6), 66, "0000000010111"},
      {towerWord(6, RPL_TOWER_UPGRADE_1), 1000, "0000000000111"},
      {(uint16_t)(towerWord(3) | (4 << 3) | (9 << 8)), 20, "0000000011111"},
  };
  for (const Case &c : cases) {
    setUpEmpty(0x33, c.money);
    RPL_mapTiles[0x33] = c.word;
    EXPECT_EQ(availability(), c.available) << std::hex << c.word << std::dec << " $" << c.money;
  }
}

// The cursor is the top-left square of the four: c, c + 1, c + 16 and c + 17, with the row in the
// high four bits. 0x3F has no column to its right and 0x7A no row below, while 0x6E just fits,
// ending at 0x7F. A word of 0 places nothing.
TEST(Availability, BigTowersNeedFourFreeSquaresOnTheGrid) {
  struct Case {
    uint8_t cursor, occupied;
    uint16_t word;
    uint8_t available;
  } cases[] = {
      {0x3F, 0x00, 0, 0},
      {0x7A, 0x00, 0, 0},
      {0x6E, 0x00, 0, 1},
      {0x00, 0x7F, 0, 1},
      {0x44, 0x45, 0x0005, 0},
      {0x44, 0x54, 0x000A, 0},
      {0x44, 0x55, 0x0003, 0},
      {0x44, 0x45, towerWord(0), 0},
      {0x44, 0x55, towerWord(4), 0},
      {0x44, 0x35, towerWord(0), 1},  // a one-square tower above-right shares nothing
      {0x44, 0x53, towerWord(2), 1},  // nor one below-left
      {0x44, 0x46, towerWord(0), 1},
      {0x44, 0x64, towerWord(0), 1},
  };
  for (const Case &c : cases) {
    setUpEmpty(c.cursor);
    if (c.word) RPL_mapTiles[c.occupied] = c.word;
    EXPECT_EQ(RPL_playMenuItemAvailable(0x8006), c.available)
        << std::hex << "cursor " << int(c.cursor) << " occupied " << int(c.occupied);
    EXPECT_EQ(RPL_playMenuItemAvailable(0x8007), c.available)
        << std::hex << "cursor " << int(c.cursor) << " occupied " << int(c.occupied);
  }
  TEST_resetGame();
  RPL_loadMap(0);
  RPL_money = 100;
  RPL_cursorPos = 0x0C;  // its right neighbour 0x0D is free, below-right 0x1D the path's end
  EXPECT_EQ(RPL_playMenuItemAvailable(0x8006), 0);
  RPL_cursorPos = 0x10;  // the right neighbour is the path's start
  EXPECT_EQ(RPL_playMenuItemAvailable(0x8007), 0);
}

// No square is ever shared by two towers: a build is refused wherever its
// squares meet the squares of a 2 x 2 tower, whose word stands in its
// top-left square only.
TEST(Availability, NoSquareIsSharedWithABigTower) {
  // Far enough from the edges that origins two squares away, 0x22 to 0x66, still hold a whole 2 x
  // 2 tower.
  const uint8_t c = 0x44;
  for (int dr = -2; dr <= 2; dr++) {
    for (int dc = -2; dc <= 2; dc++) {
      if (dr == 0 && dc == 0) continue;
      setUpEmpty(c);
      uint8_t origin = (uint8_t)(c + 16 * dr + dc);
      RPL_mapTiles[origin] = towerWord(dr > 0 ? 7 : 6);
      // Two 2 x 2 blocks meet when their origins differ by at most one row and one column. A
      // single square is covered only from the left, above or up-left: a tower at 0x33 holds 0x33,
      // 0x34, 0x43 and 0x44.
      bool bigOverlaps = dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
      bool singleCovered = (dr == 0 && dc == -1) || (dr == -1 && dc == 0) || (dr == -1 && dc == -1);
      for (uint8_t type = 0; type < RPL_TOWER_TYPES; type++)
        EXPECT_EQ(RPL_playMenuItemAvailable(towerWord(type)),
                  (type >= 6 ? !bigOverlaps : !singleCovered) ? 1 : 0)
            << "tower " << int(type) << " with a 2 x 2 origin at row " << dr << " column " << dc;
    }
  }
  // In the top-left corner the tower holds squares 0, 1, 16 and 17.
  setUpEmpty(0x00);
  RPL_choosePlayMenuItem(0x8006);
  EXPECT_EQ(RPL_mapTiles[0x00], 0x8006);
  // Covered squares keep the word 0, so the refusal has to come from looking at the origin beside
  // or above them. Sell and the upgrades are missing too, as they need the cursor on the origin
  // itself.
  for (uint8_t square : {0x01, 0x10, 0x11}) {
    EXPECT_EQ(RPL_mapTiles[square], 0);
    RPL_cursorPos = square;
    EXPECT_EQ(availability(), "0000000000011") << int(square);
  }
  for (uint8_t square : {0x02, 0x20, 0x22}) {
    RPL_cursorPos = square;
    EXPECT_EQ(RPL_playMenuItemAvailable(0x8000), 1) << int(square);
  }
}

TEST(ChooseItem, BuildUpgradeAndSell) {
  // A Magic tower with exactly 60 money.
  setUpEmpty(0x34, 60);
  RPL_choosePlayMenuItem(RPL_getPlayMenuItem(5, 0, 0));
  EXPECT_EQ(RPL_mapTiles[0x34], 0x8005);
  EXPECT_EQ(RPL_money, 0);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_TICK);

  // 30 less 8 for the Guard and 5 for each upgrade leaves 12. The second upgrade is bought first,
  // as neither depends on the other.
  setUpEmpty(0x34, 30);
  RPL_choosePlayMenuItem(0x8000);
  RPL_choosePlayMenuItem(RPL_ITEM_UPGRADE_2);
  EXPECT_EQ(RPL_mapTiles[0x34], towerWord(0, RPL_TOWER_UPGRADE_2));
  // Put back by hand, so that the later check for RPL_STATE_MAP shows that this choice itself left
  // the menu.
  RPL_gameState = RPL_STATE_PLAY_MENU;
  RPL_choosePlayMenuItem(RPL_ITEM_UPGRADE_1);
  EXPECT_EQ(RPL_mapTiles[0x34], towerWord(0, RPL_TOWER_UPGRADE_1 | RPL_TOWER_UPGRADE_2));
  EXPECT_EQ(RPL_money, 12);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  ASSERT_EQ(TGL_FE_MEM_soundCount, 3u);
  EXPECT_EQ(TGL_FE_MEM_sounds[2], TGL_SOUND_TICK);
  RPL_gameState = RPL_STATE_PLAY_MENU;
  RPL_choosePlayMenuItem(RPL_ITEM_SELL);  // upgrades are not refunded
  EXPECT_EQ(RPL_mapTiles[0x34], 0);
  EXPECT_EQ(RPL_money, 16);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_RAMP);

  // A refund is half the build price, rounded down: 17 gives 8 and 45 gives 22. Money starts at 0,
  // so the sum is the refund alone, and the bought upgrade must add nothing.
  struct Refund {
    uint8_t type;
    uint16_t refund;
  } refunds[] = {{1, 4}, {2, 8}, {3, 15}, {4, 22}, {5, 30}, {6, 50}, {7, 50}};
  for (const Refund &r : refunds) {
    setUpEmpty(0x34, 0);
    RPL_mapTiles[0x34] = (uint16_t)(towerWord(r.type, RPL_TOWER_UPGRADE_1) | (2 << 3) | (5 << 8));
    RPL_choosePlayMenuItem(RPL_ITEM_SELL);
    EXPECT_EQ(RPL_money, r.refund) << int(r.type);
  }
}

TEST(ChooseItem, GoStartsTheRoundAndQuitAsks) {
  TEST_resetGame();
  RPL_loadMap(0);
  RPL_sound = 1;
  RPL_round = 5;
  // Not zero, so that the check below shows that starting a round resets it.
  RPL_updateCounter = 200;
  RPL_gameState = RPL_STATE_PLAY_MENU;
  RPL_choosePlayMenuItem(RPL_ITEM_GO);
  EXPECT_EQ(RPL_gameState, RPL_STATE_ROUND);
  EXPECT_EQ(RPL_updateCounter, 0);
  EXPECT_EQ(RPL_creepCount, 6);
  EXPECT_EQ(RPL_money, 10);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_TONE);

  RPL_gameState = RPL_STATE_PLAY_MENU;
  uint32_t sounds = TGL_FE_MEM_soundCount;
  RPL_choosePlayMenuItem(RPL_ITEM_QUIT);
  EXPECT_EQ(RPL_gameState, RPL_STATE_QUIT);
  EXPECT_EQ(TGL_FE_MEM_soundCount, sounds);
}
