// Option parsing, Scale2x and the string hash offered to front-ends.
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "tgl_internal.h"

namespace {

// ---------------------------------------------------------------------------
// Option parsing
// ---------------------------------------------------------------------------

struct ParseCase {
  const char *name;
  std::vector<std::string> args;
  std::map<uint8_t, uint8_t> expected;  // every other entry must be 0
};

TEST(ParamParse, ArgumentListsGiveTheirTableEntries) {
  const ParseCase cases[] = {
      {"no arguments at all", {}, {}},
      {"program name only", {"ramplet"}, {}},
      {"bare flag", {"ramplet", "-d"}, {{'d', 1}}},
      {"flag with value", {"ramplet", "-s2"}, {{'s', '2'}}},
      {"several options",
       {"ramplet", "-h", "-v8", "-b1", "-S"},
       {{'h', 1}, {'v', '8'}, {'b', '1'}, {'S', 1}}},
      {"longer forms, words and a lone dash are ignored",
       {"ramplet", "-sv4", "--scale", "-", "s2", "word", ""},
       {}},
      {"a later argument overwrites",
       {"ramplet", "-s2", "-s", "-v3", "-v7"},
       {{'s', 1}, {'v', '7'}}},
      {"a value overwrites a bare flag", {"ramplet", "-u", "-ux"}, {{'u', 'x'}}},
      {"argv[0] is an argument too", {"-u", "-p"}, {{'u', 1}, {'p', 1}}},
      {"an option code of 128 or more is ignored",
       {"ramplet", "-\xE9",
        "-\xE9"
        "4",
        "-\x80"},
       {}},
      {"a value code of 128 or more is kept", {"ramplet", "-s\xE9"}, {{'s', 0xE9}}},
      {"the last table entry", {"ramplet", "-\x7F", "-\x01", "-\x01\x02"}, {{0x7F, 1}, {0x01, 2}}},
  };
  for (const ParseCase &c : cases) {
    std::vector<std::string> storage = c.args;
    std::vector<char *> argv;
    for (std::string &s : storage) argv.push_back(&s[0]);
    argv.push_back(nullptr);
    uint8_t table[128];
    memset(table, 0xAA, sizeof table);  // parsing starts from a cleared table
    TGL_FE_paramParse((int)storage.size(), argv.data(), table);
    for (int i = 0; i < 128; i++) {
      auto it = c.expected.find((uint8_t)i);
      uint8_t want = it == c.expected.end() ? 0 : it->second;
      EXPECT_EQ(table[i], want) << c.name << ": entry " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Scale2x
// ---------------------------------------------------------------------------

TEST(Scale2x, PixelRuleCases) {
  // E = 9 in the middle; B above, F right, H below, D left.
  struct Case {
    const char *name;
    uint8_t b, f, h, d;
    uint8_t expected[4];  // upper left, upper right, lower left, lower right
  };
  const Case cases[] = {
      {"uniform surroundings keep the pixel", 0, 0, 0, 0, {9, 9, 9, 9}},
      {"upper left takes D", 1, 2, 3, 1, {1, 9, 9, 9}},
      {"upper right takes F", 1, 1, 3, 2, {9, 1, 9, 9}},
      {"lower left takes D", 2, 3, 1, 1, {9, 9, 1, 9}},
      {"lower right takes F", 2, 1, 1, 3, {9, 9, 9, 1}},
      {"two opposite corners", 1, 2, 2, 1, {1, 9, 9, 2}},
      // Three equal neighbours, each neighbour left out once: every corner
      // whose equality holds is blocked by one of its inequalities.
      {"B, F and D equal", 1, 1, 2, 1, {9, 9, 9, 9}},
      {"B, H and D equal", 1, 2, 1, 1, {9, 9, 9, 9}},
      {"B, F and H equal", 1, 1, 1, 2, {9, 9, 9, 9}},
      {"F, H and D equal", 2, 1, 1, 1, {9, 9, 9, 9}},
      {"all four equal keep the pixel", 4, 4, 4, 4, {9, 9, 9, 9}},
  };
  for (const Case &c : cases) {
    uint8_t result[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    TGL_FE_scale2xPixel(9, c.b, c.f, c.h, c.d, result);
    for (int q = 0; q < 4; q++) EXPECT_EQ(result[q], c.expected[q]) << c.name << ": quarter " << q;
  }
}

class Scale2xScreen : public ::testing::Test {
 protected:
  uint8_t screen[64 * 64];
  uint8_t result[128 * 128];
  void SetUp() override {
    memset(screen, 0, sizeof screen);
    memset(result, 0xEE, sizeof result);
  }
  void set(int x, int y, uint8_t c) { screen[y * 64 + x] = c; }
  uint8_t at(int x, int y) const { return result[y * 128 + x]; }
};

TEST_F(Scale2xScreen, LonePixelBecomesABlock) {
  set(20, 30, 0x1C);
  TGL_FE_scale2xScreen(screen, result);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      bool inBlock = (x == 40 || x == 41) && (y == 60 || y == 61);
      ASSERT_EQ(at(x, y), inBlock ? 0x1C : 0) << x << "," << y;
    }
}

TEST_F(Scale2xScreen, DiagonalComesOutSmooth) {
  const uint8_t k = 0xE0;
  for (int i = 10; i <= 20; i++) set(i, i, k);
  TGL_FE_scale2xScreen(screen, result);
  for (int i = 10; i < 20; i++) {
    // The pixel right of (i, i) has the next diagonal pixel below it.
    EXPECT_EQ(at(2 * (i + 1), 2 * i + 1), k) << "right of " << i;
    EXPECT_EQ(at(2 * (i + 1) + 1, 2 * i + 1), 0) << "right of " << i;
    EXPECT_EQ(at(2 * (i + 1), 2 * i), 0) << "right of " << i;
    // The pixel below (i, i) has the next diagonal pixel right of it.
    EXPECT_EQ(at(2 * i + 1, 2 * (i + 1)), k) << "below " << i;
    EXPECT_EQ(at(2 * i, 2 * (i + 1)), 0) << "below " << i;
  }
  // The diagonal pixels themselves stay whole.
  for (int i = 10; i <= 20; i++)
    for (int q = 0; q < 4; q++) EXPECT_EQ(at(2 * i + (q & 1), 2 * i + (q >> 1)), k) << i;
}

TEST_F(Scale2xScreen, OutsideTheScreenCountsAsColourZero) {
  const uint8_t k = 0x55;
  // Upper-left corner: above and left are outside.
  set(0, 0, k), set(1, 0, k), set(0, 1, k);
  // The same shape in the middle, with colour-0 pixels above and left.
  set(30, 30, k), set(31, 30, k), set(30, 31, k);
  // Lower-right corner: below and right are outside.
  set(63, 63, k), set(62, 63, k), set(63, 62, k);
  TGL_FE_scale2xScreen(screen, result);
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(1, 0), k);
  EXPECT_EQ(at(0, 1), k);
  EXPECT_EQ(at(1, 1), k);
  EXPECT_EQ(at(60, 60), 0);
  EXPECT_EQ(at(61, 61), k);
  EXPECT_EQ(at(127, 127), 0);
  EXPECT_EQ(at(126, 126), k);
  EXPECT_EQ(at(126, 127), k);
}

TEST_F(Scale2xScreen, EveryBlockFollowsThePixelRule) {
  // Few colours, so that equal neighbours are common.
  uint32_t state = 12345;
  for (int i = 0; i < 64 * 64; i++) {
    state = state * 1103515245u + 12345u;
    screen[i] = (uint8_t)((state >> 16) % 3);
  }
  TGL_FE_scale2xScreen(screen, result);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      uint8_t b = y > 0 ? screen[(y - 1) * 64 + x] : 0;
      uint8_t h = y < 63 ? screen[(y + 1) * 64 + x] : 0;
      uint8_t d = x > 0 ? screen[y * 64 + x - 1] : 0;
      uint8_t f = x < 63 ? screen[y * 64 + x + 1] : 0;
      uint8_t block[4];
      TGL_FE_scale2xPixel(screen[y * 64 + x], b, f, h, d, block);
      ASSERT_EQ(at(2 * x, 2 * y), block[0]) << x << "," << y;
      ASSERT_EQ(at(2 * x + 1, 2 * y), block[1]) << x << "," << y;
      ASSERT_EQ(at(2 * x, 2 * y + 1), block[2]) << x << "," << y;
      ASSERT_EQ(at(2 * x + 1, 2 * y + 1), block[3]) << x << "," << y;
    }
}

// ---------------------------------------------------------------------------
// String hash
// ---------------------------------------------------------------------------

TEST(HashStr, HandComputedValues) {
  struct Case {
    const char *str;
    uint16_t hash;
  };
  const Case cases[] = {
      {"", 7621},
      // (7621 + 97) ^ (7621 << 4 kept to 16 bits: 56400) = 7718 ^ 56400
      {"a", 49782},
      // (49782 + 98) ^ (49782 << 4 kept to 16 bits: 10080) = 49880 ^ 10080
      {"ab", 58808},
      // Bytes of 128 and more count as negative: (7621 - 1) ^ 56400
      {"\xFF", 49556},
      // (7621 - 128) ^ 56400
      {"\x80", 49429},
  };
  for (const Case &c : cases) EXPECT_EQ(TGL_FE_hashStr(c.str), c.hash) << '"' << c.str << '"';
}

}  // namespace
