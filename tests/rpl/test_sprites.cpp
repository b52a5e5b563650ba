// Sprites, the RAM buffers' half-sprite modes, tower pictures, colour tables
// and the title logo, checked pixel by pixel on the in-memory screen.
#include <string.h>

#include <string>
#include <vector>

#include "rpl.h"
#include "test_support.h"
#include "tgl_memory.h"

namespace {

// Fill value for pixels that no drawing has reached. No colour expected in these tests equals it,
// and touchedOutside relies on that: a pixel drawn in 77 would pass as untouched.
const uint8_t UNTOUCHED = 77;
// Differs from each tower colour and from white, so background pixels can be told from the others.
const uint8_t BACK = 200;

void resetAll() {
  TEST_resetLibrary();
  memset(TGL_FE_MEM_screen, UNTOUCHED, sizeof TGL_FE_MEM_screen);
  RPL_backColor = BACK;
}

// The screen is stored row by row, 64 bytes each. Nothing checks the range: x = 64 would read the
// first pixel of the next row.
uint8_t pixel(int x, int y) {
  return TGL_FE_MEM_screen[y * 64 + x];
}

// Rows of every sprite, as the sprite table lists them.
struct SpriteRows {
  uint8_t index;
  uint8_t rows[8];
};
// A sprite's place in this table must equal its index, since rowsOf looks it up by place;
// TableHoldsEverySpriteInOrder checks this.
const SpriteRows SPRITES[] = {
    {0, {0xFF, 0xFF, 0x99, 0xC3, 0x81, 0xC3, 0x99, 0xFF}},
    {1, {0x00, 0x00, 0x66, 0x3C, 0x7E, 0x3C, 0x66, 0x00}},
    {2, {0xFF, 0x7F, 0x7F, 0x31, 0x80, 0xC3, 0x99, 0xFF}},
    {3, {0x00, 0x80, 0x80, 0xCE, 0x7F, 0x3C, 0x66, 0x00}},
    {4, {0xE3, 0xC9, 0x83, 0x9F, 0xC3, 0xF9, 0x83, 0xFF}},
    {5, {0x1C, 0x3E, 0x7C, 0x60, 0x3C, 0x06, 0x7C, 0x00}},
    {6, {0xFF, 0x79, 0x32, 0x80, 0xC3, 0x9B, 0xB9, 0xFF}},
    {7, {0x00, 0x86, 0xCF, 0x7F, 0x3C, 0x64, 0x46, 0x00}},
    {8, {0xFF, 0xBD, 0x18, 0x81, 0x81, 0xC3, 0xDB, 0xFF}},
    {9, {0x00, 0x42, 0xE7, 0x7E, 0x7E, 0x3C, 0x24, 0x00}},
    {10, {0xC3, 0xC3, 0xE7, 0x81, 0x24, 0xE7, 0xC3, 0x99}},
    {11, {0x3C, 0x3C, 0x18, 0x7E, 0xDB, 0x18, 0x3C, 0x66}},
    {12, {0xFF, 0x24, 0x81, 0xC3, 0x00, 0xC3, 0x81, 0x3C}},
    {13, {0x00, 0xDB, 0x7E, 0x3C, 0xFF, 0x3C, 0x7E, 0xC3}},
    {14, {0xE7, 0xC3, 0x5A, 0x00, 0x81, 0x81, 0xA5, 0xFF}},
    {15, {0x18, 0x3C, 0xBD, 0xFF, 0x7E, 0x7E, 0x5A, 0x00}},
    {16, {0x67, 0x67, 0x01, 0x80, 0xC2, 0xC3, 0xDB, 0x99}},
    {17, {0x98, 0x98, 0xFE, 0x7F, 0x3D, 0x3C, 0x24, 0x66}},
    {18, {0x73, 0x71, 0x24, 0x00, 0x83, 0xC7, 0x93, 0xC9}},
    {19, {0x8C, 0x8E, 0xDF, 0xFF, 0x7C, 0x38, 0x6C, 0x36}},
    {20, {0x42, 0x00, 0xDB, 0x81, 0x00, 0x42, 0xC3, 0x99}},
    {21, {0xBD, 0xFF, 0x3C, 0x7E, 0xFF, 0xBD, 0x3C, 0x66}},
    {22, {0xEF, 0xF7, 0xEB, 0xF5, 0xFA, 0xFF, 0xFF, 0xFF}},
    {23, {0xFF, 0xC3, 0x81, 0x81, 0x81, 0x99, 0xBD, 0xFF}},
    {24, {0xEF, 0xF7, 0xEF, 0xF7, 0xEF, 0xF7, 0xEF, 0xF7}},
    {25, {0xFF, 0xFF, 0xFF, 0xFD, 0xFA, 0xF5, 0xEB, 0xF7}},
    {26, {0xEF, 0xF7, 0xEF, 0xF5, 0xEA, 0xF7, 0xEF, 0xF7}},
    {27, {0xFF, 0xC3, 0x99, 0xBD, 0xBD, 0xBD, 0xBD, 0xFF}},
    {28, {0xEF, 0xD7, 0xAF, 0x5F, 0xBF, 0xFF, 0xFF, 0xFF}},
    {29, {0xFF, 0xFF, 0xFF, 0x55, 0xAA, 0xFF, 0xFF, 0xFF}},
    {30, {0xEF, 0xF7, 0xEF, 0x55, 0xAA, 0xFF, 0xFF, 0xFF}},
    {31, {0xFF, 0xFF, 0xFF, 0x5F, 0xAF, 0xD7, 0xEF, 0xF7}},
    {32, {0xEF, 0xF7, 0xEF, 0x57, 0xAF, 0xF7, 0xEF, 0xF7}},
    {33, {0xFF, 0xFF, 0xFF, 0x55, 0xAA, 0xF7, 0xEF, 0xF7}},
    {34, {0xEF, 0xF7, 0xEF, 0x55, 0xAA, 0xF7, 0xEF, 0xF7}},
    {35, {0xFF, 0xE7, 0xDB, 0xBD, 0x99, 0xDB, 0xC3, 0xFF}},
    {36, {0xFF, 0xE7, 0xC3, 0x81, 0x81, 0xC3, 0xC3, 0xFF}},
    {37, {0xFF, 0x81, 0xBD, 0xDB, 0xDB, 0xBD, 0x81, 0xFF}},
    {38, {0xFF, 0x81, 0x81, 0xC3, 0xC3, 0x81, 0x81, 0xFF}},
    {39, {0xFF, 0xE7, 0xDB, 0xDB, 0xBD, 0xBD, 0x81, 0xFF}},
    {40, {0xFF, 0xE7, 0xC3, 0xC3, 0x81, 0x81, 0x81, 0xFF}},
    {41, {0xFF, 0xDB, 0xA5, 0xBD, 0xDB, 0xBD, 0x81, 0xFF}},
    {42, {0xFF, 0xDB, 0x81, 0x81, 0xC3, 0x81, 0x81, 0xFF}},
    {43, {0xFF, 0x99, 0xA5, 0xBD, 0xDB, 0xDB, 0xC3, 0xFF}},
    {44, {0xFF, 0x99, 0x81, 0x81, 0xC3, 0xC3, 0xC3, 0xFF}},
    {45, {0xFF, 0xC3, 0xBD, 0xDB, 0xBD, 0xDB, 0xC3, 0xFF}},
    {46, {0xFF, 0xC3, 0x81, 0xC3, 0x81, 0xC3, 0xC3, 0xFF}},
    {47, {0xFF, 0xFC, 0xF9, 0xF2, 0xF6, 0xF3, 0xC1, 0xCF}},
    {48, {0xFF, 0x3F, 0x9F, 0x4F, 0x6F, 0xCF, 0x83, 0xF3}},
    {49, {0xE1, 0xFB, 0xFB, 0xF1, 0xEF, 0xE5, 0xE0, 0xFF}},
    {50, {0x87, 0xDF, 0xDF, 0x8F, 0xF7, 0xA7, 0x07, 0xFF}},
    {51, {0xFF, 0xFC, 0xF8, 0xF1, 0xF1, 0xF0, 0xC0, 0xDF}},
    {52, {0xFF, 0x3F, 0x1F, 0x8F, 0x8F, 0x0F, 0x03, 0xFB}},
    {53, {0xE0, 0xF8, 0xF8, 0xF0, 0xE0, 0xEA, 0xE0, 0xFF}},
    {54, {0x07, 0x1F, 0x1F, 0x0F, 0x07, 0x57, 0x07, 0xFF}},
    {55, {0xFF, 0xF3, 0xE5, 0xEC, 0xE6, 0xF3, 0xFB, 0xF9}},
    {56, {0xFF, 0xCF, 0xA7, 0x37, 0x67, 0xCF, 0xDF, 0x9F}},
    {57, {0xF3, 0xE1, 0xCF, 0xE1, 0xF7, 0xED, 0xE0, 0xFF}},
    {58, {0xCF, 0x87, 0xF3, 0x87, 0xEF, 0xB7, 0x07, 0xFF}},
    {59, {0xFF, 0xF3, 0xE1, 0xEC, 0xE6, 0xF2, 0xF8, 0xF8}},
    {60, {0xFF, 0xCF, 0x87, 0x37, 0x67, 0x4F, 0x1F, 0x1F}},
    {61, {0xF0, 0xE1, 0xDF, 0xE1, 0xF0, 0xEA, 0xE0, 0xFF}},
    {62, {0x0F, 0x87, 0xFB, 0x87, 0x0F, 0x57, 0x07, 0xFF}},
    {63, {0xFF, 0xC3, 0x99, 0xA5, 0xA5, 0x99, 0xDB, 0xFF}},
    {64, {0xFF, 0x99, 0x81, 0xA5, 0xBD, 0x99, 0xDB, 0xFF}},
    {65, {0xFF, 0xEF, 0xC7, 0xFD, 0xF9, 0xFD, 0xFD, 0xFF}},
    {66, {0xFF, 0xDF, 0x8F, 0xF9, 0xFD, 0xFB, 0xF9, 0xFF}},
    {67, {0xFF, 0xFF, 0x99, 0xC3, 0xE7, 0xC3, 0x99, 0xFF}},
    {68, {0xFF, 0xEF, 0xE7, 0xE3, 0xE3, 0xE7, 0xEF, 0xFF}},
    {69, {0xFF, 0xC3, 0x99, 0xAD, 0xB5, 0x99, 0xC3, 0xFF}},
    {70, {0xFF, 0xFF, 0xC7, 0x93, 0x39, 0x7C, 0xFF, 0xFF}},
};

const uint8_t *rowsOf(uint8_t index) {
  return SPRITES[index].rows;
}

// The highest bit is the leftmost column. Row 1 of sprite 35 is 0xE7, 11100111 in binary, so
// columns 3 and 4 are clear.
bool spriteBit(uint8_t index, int column, int row) {
  return (rowsOf(index)[row] >> (7 - column)) & 1;
}

// Expects sprite rows [firstRow, firstRow + rowCount) at screen (x, y) and
// nothing else in the 8-column band of those rows, colours color1/color2.
void expectSpriteRows(uint8_t index, int x, int y, int firstRow, int rowCount, uint8_t color1,
                      uint8_t color2) {
  // y is where firstRow lands, not where row 0 would be: for a bottom half drawn at 30 the caller
  // passes y = 34 and firstRow = 4. Set bits take color1, clear bits color2.
  for (int r = 0; r < rowCount; r++) {
    for (int c = 0; c < 8; c++) {
      uint8_t want = spriteBit(index, c, firstRow + r) ? color1 : color2;
      EXPECT_EQ(pixel(x + c, y + r), want)
          << "sprite " << (int)index << " row " << firstRow + r << " column " << c;
    }
  }
}

// Counts screen pixels outside [x0, x1] x [y0, y1] that were written.
int touchedOutside(int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = 0; y < 64; y++) {
    for (int x = 0; x < 64; x++) {
      // Both ends belong to the area, so an 8-pixel sprite at x = 20 is given as 20 to 27.
      bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
      if (!inside && pixel(x, y) != UNTOUCHED) n++;
    }
  }
  return n;
}

TEST(Sprites, LoadImageCopiesEightRowsAndKeepsTheHeader) {
  // Two header bytes and eight rows. The 0xAA fill shows that the header is not written; the
  // second load must replace all eight rows that sprite 70 left.
  uint8_t dest[10];
  memset(dest, 0xAA, sizeof dest);
  RPL_loadImage(70, dest);
  EXPECT_EQ(dest[0], 0xAA);
  EXPECT_EQ(dest[1], 0xAA);
  EXPECT_EQ(0, memcmp(dest + 2, rowsOf(70), 8));
  RPL_loadImage(0, dest);
  EXPECT_EQ(0, memcmp(dest + 2, rowsOf(0), 8));
}

TEST(Sprites, TableHoldsEverySpriteInOrder) {
  // Ends the test on a wrong count, as the loop could otherwise read past the shorter table.
  ASSERT_EQ(sizeof SPRITES / sizeof SPRITES[0], (size_t)RPL_SPRITE_COUNT);
  for (uint8_t i = 0; i < RPL_SPRITE_COUNT; i++) {
    ASSERT_EQ(SPRITES[i].index, i);
    for (int r = 0; r < 8; r++) {
      EXPECT_EQ(RPL_images[8 * i + r], SPRITES[i].rows[r]) << "sprite " << (int)i << " row " << r;
    }
  }
}

TEST(Sprites, RamBuffersStartAsEightByEightImages) {
  // No reset comes before this, so it also sees what tests run earlier in the same process left in
  // the headers.
  EXPECT_EQ(RPL_ramImage[0], 8);
  EXPECT_EQ(RPL_ramImage[1], 8);
  EXPECT_EQ(RPL_ramMask[0], 8);
  EXPECT_EQ(RPL_ramMask[1], 8);
}

// Whole, top and bottom half: which rows land where, and that the header's
// height is 8 again after every call.
TEST(Sprites, DrawImageModes) {
  struct Case {
    uint8_t mode;
    int firstRow, rowCount, yOffset;
  };
  // Mode 2 keeps the lower rows at their usual place: rows 4 to 7 land at y = 34 to 37, and y = 30
  // to 33 stays untouched.
  const Case cases[] = {{0, 0, 8, 0}, {1, 0, 4, 0}, {2, 4, 4, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    resetAll();
    RPL_drawImage(20, 30, 35, 11, 22, 0, 0, c.mode);
    expectSpriteRows(35, 20, 30 + c.yOffset, c.firstRow, c.rowCount, 11, 22);
    EXPECT_EQ(touchedOutside(20, 30 + c.yOffset, 27, 30 + c.yOffset + c.rowCount - 1), 0);
    EXPECT_EQ(RPL_ramImage[0], 8);
    EXPECT_EQ(RPL_ramImage[1], 8);
  }
}

TEST(Sprites, DrawImageWithMaskLeavesMaskedPixelsAlone) {
  resetAll();
  // The mask, sprite 1, is the exact inverse of sprite 0: its row 2 is 0x66 against 0x99. Each
  // pixel it lets through thus has a clear image bit and becomes 32; a 119 on the screen would
  // mean that mask and image do not line up.
  RPL_drawImage(10, 12, 0, 119, 32, 0, 1, 0);
  for (int r = 0; r < 8; r++) {
    for (int c = 0; c < 8; c++) {
      uint8_t want = !spriteBit(1, c, r) ? UNTOUCHED : spriteBit(0, c, r) ? 119 : 32;
      EXPECT_EQ(pixel(10 + c, 12 + r), want) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(touchedOutside(10, 12, 17, 19), 0);
  EXPECT_EQ(RPL_ramImage[1], 8);
}

// Positions from 128 up stand for negative ones: the sprite is clipped at
// the left edge and does not wrap to the right one.
TEST(Sprites, DrawImageLeftOfTheScreenIsClipped) {
  resetAll();
  // 253 stands for -3: columns 0 to 2 fall off the left edge, column 3 lands at x = 0 and column 7
  // at x = 4. The loop starts at 3 for this reason, and the last check would find pixels wrapped
  // to x = 61 to 63.
  RPL_drawImage(253, 40, 0, 119, 32, 0, 1, 0);
  for (int r = 0; r < 8; r++) {
    for (int c = 3; c < 8; c++) {
      uint8_t want = !spriteBit(1, c, r) ? UNTOUCHED : spriteBit(0, c, r) ? 119 : 32;
      EXPECT_EQ(pixel(c - 3, 40 + r), want) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(touchedOutside(0, 40, 4, 47), 0);
}

// Small towers: top half from the first-upgrade sprite choice, bottom half
// from the second; the colour comes from the type alone.
TEST(Sprites, SmallTowerHalves) {
  // Bit 7 picks the top half and bit 6 the bottom half, independently, so 0x8080 shows the top of
  // 36 over the bottom of 35. In 0x85E3 bits 0 to 2 give type 3 and bits 6 and 7 both upgrades;
  // the remaining bits must not change the picture.
  struct Case {
    uint16_t word;
    uint8_t top, bottom, color;
  };
  const Case cases[] = {
      {0x8000, 35, 35, 8},
      {0x8080, 36, 35, 8},
      {0x8040, 35, 36, 8},
      {0x80C0, 36, 36, 8},
      // Electr with both upgrades, a shot under way and a target slot.
      {0x85E3, 42, 42, 33},
      {0x8003, 41, 41, 33},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word));
    resetAll();
    RPL_drawTower(c.word, 8, 16);
    // Set bits take the background colour and clear bits the tower's, so the clear bits form the
    // figure.
    expectSpriteRows(c.top, 8, 16, 0, 4, BACK, c.color);
    expectSpriteRows(c.bottom, 8, 20, 4, 4, BACK, c.color);
    EXPECT_EQ(touchedOutside(8, 16, 15, 23), 0);
    EXPECT_EQ(RPL_ramImage[1], 8);
  }
}

// 2 x 2 towers: four quarters; bit 7 switches to the upgraded set, bit 6
// changes nothing.
TEST(Sprites, LargeTowerQuarters) {
  // Each set is four sprites in a row: 47 to 50 and 51 to 54 for type 6, 55 to 58 and 59 to 62 for
  // type 7. 0x8BDF is type 7 with bit 7 set, and its other bits must have no effect.
  struct Case {
    uint16_t word;
    uint8_t first, color;
  };
  const Case cases[] = {
      {0x8006, 47, 5},  {0x8046, 47, 5},  {0x8086, 51, 5},  {0x8007, 55, 64},
      {0x8047, 55, 64}, {0x8087, 59, 64}, {0x8BDF, 59, 64},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word));
    resetAll();
    RPL_drawTower(c.word, 16, 8);
    // The quarters run left to right, then down: first is top left, first + 1 top right, first + 2
    // bottom left and first + 3 bottom right.
    expectSpriteRows(c.first, 16, 8, 0, 8, BACK, c.color);
    expectSpriteRows((uint8_t)(c.first + 1), 24, 8, 0, 8, BACK, c.color);
    expectSpriteRows((uint8_t)(c.first + 2), 16, 16, 0, 8, BACK, c.color);
    expectSpriteRows((uint8_t)(c.first + 3), 24, 16, 0, 8, BACK, c.color);
    EXPECT_EQ(touchedOutside(16, 8, 31, 23), 0);
  }
}

TEST(Sprites, TowerColors) {
  // Type 4 has colour 0, which is also the answer for an unknown word, so 0 alone does not tell
  // the two apart.
  const uint8_t colors[8] = {8, 32, 1, 33, 0, 37, 5, 64};
  for (uint16_t t = 0; t < 8; t++) EXPECT_EQ(RPL_towerColor((uint16_t)(0x8000 + t)), colors[t]);
  // Only a bare tower word of a type has a colour.
  const uint16_t others[] = {3, 0, 0x8008, 0x8083, 0xFFFF, 0x0007};
  // 0x8083 is type 3 with an upgrade bit and gets 0, not 33. A caller that holds a map word has to
  // strip the upgrade and shot bits before asking for the colour.
  for (uint16_t v : others) EXPECT_EQ(RPL_towerColor(v), 0) << v;
}

TEST(Sprites, CreepColors) {
  const uint8_t colors[11] = {32, 4, 1, 37, 37, 32, 36, 37, 32, 4, 0};
  for (uint8_t t = 0; t < 11; t++) EXPECT_EQ(RPL_creepColor(t), colors[t]) << (int)t;
  EXPECT_EQ(RPL_creepColor(11), 0);
  EXPECT_EQ(RPL_creepColor(255), 0);
}

// The logo's picture: "RAM" over "PLET", '#' white, '.' colour 128.
const char *const LOGO[18] = {
    ".........................",  //
    "...####..####...#...#....",  //
    "...#...#.#...#..##.##....",  //
    "...#...#.#...#..#.#.#....",  //
    "...####..#####..#...#....",  //
    "...#.#...#...#..#...#....",  //
    "...#..#..#...#..#...#....",  //
    "...#...#.#...#..#...#....",  //
    ".........................",  //
    ".........................",  //
    ".####..#.....#####.#####.",  //
    ".#...#.#.....#.......#...",  //
    ".#...#.#.....#.......#...",  //
    ".####..#.....####....#...",  //
    ".#.....#.....#.......#...",  //
    ".#.....#.....#.......#...",  //
    ".#.....#####.#####...#...",  //
    ".........................",  //
};

TEST(Sprites, LogoBytesAreThePicturePacked) {
  ASSERT_EQ(RPL_logo[0], 25);
  ASSERT_EQ(RPL_logo[1], 18);
  // 25 x 18 pixels are 450 bits, which fill 56 bytes and 2 bits of the 57th. Rows are not padded:
  // row 1 starts at bit 25, inside byte 3. The 6 spare bits stay zero and are compared too.
  std::vector<uint8_t> packed(57, 0);
  int bit = 0;
  for (int y = 0; y < 18; y++) {
    ASSERT_EQ(strlen(LOGO[y]), 25u);
    for (int x = 0; x < 25; x++, bit++) {
      // The first pixel goes to the highest bit. The first '#', in row 1 column 3, is bit 28, so
      // it sets 0x08 in byte 3.
      if (LOGO[y][x] == '#') packed[bit / 8] = (uint8_t)(packed[bit / 8] | (0x80 >> (bit % 8)));
    }
  }
  for (int i = 0; i < 57; i++) EXPECT_EQ(RPL_logo[2 + i], packed[i]) << "byte " << i;
}

TEST(Sprites, LogoCoversItsAreaAndNothingElse) {
  resetAll();
  RPL_drawLogo();
  for (int y = 0; y < 18; y++) {
    for (int x = 0; x < 25; x++) {
      // Dots are painted too, in 128, so the logo hides whatever was below it.
      EXPECT_EQ(pixel(19 + x, 6 + y), LOGO[y][x] == '#' ? 255 : 128) << x << "," << y;
    }
  }
  EXPECT_EQ(touchedOutside(19, 6, 43, 23), 0);
}

// The window icon: the FIRE tower's four quarters (sprites 55 to 58) at
// twice their size in a 32 x 32 square, white where the sprite's bits are
// set, the FIRE colour elsewhere; nothing outside it, the game's state, the
// random state and the menu's background colour untouched.
TEST(Sprites, IconIsTheFireTowerAtTwiceItsSize) {
  resetAll();
  // The first number after a reset. The second reset puts the generator back to the same point, so
  // the draw at the end matches only if the icon took no random number.
  uint16_t random = TGL_random();
  resetAll();
  EXPECT_EQ(TGL_clientIcon(), 32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      // Each sprite pixel covers 2 x 2 screen pixels and each quarter 16 x 16. At (20, 5) the
      // quarter is 56 and the bit is column 2, row 2; that row is 0xA7, so the bit is set and the
      // pixel white.
      uint8_t quarter = (uint8_t)(55 + (x / 16) + 2 * (y / 16));
      uint8_t want = spriteBit(quarter, (x % 16) / 2, (y % 16) / 2) ? 255 : 64;
      ASSERT_EQ(pixel(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(touchedOutside(0, 0, 31, 31), 0);
  EXPECT_EQ(RPL_backColor, BACK);
  EXPECT_EQ(RPL_ramImage[1], 8);
  EXPECT_EQ(TGL_random(), random);
}

}  // namespace
