// Golden screens: 64 lines of 128 hexadecimal digits, one byte a pixel.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "test_support.h"
#include "tgl.h"
#include "tgl_files.h"

static const int SIDE = 64;

std::string TEST_screenToHex(const uint8_t *screen) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int y = 0; y < SIDE; y++) {
    for (int x = 0; x < SIDE; x++) {
      // The high nibble comes first, as parseHex expects: colour 252 is written "fc".
      uint8_t c = screen[y * SIDE + x];
      text += digits[c >> 4];
      text += digits[c & 15];
    }
    text += '\n';
  }
  return text;
}

static int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Succeeds only on exactly 4096 whole bytes; "1f" gives 1 * 16 + 15 = 31. Spaces and line ends are
// skipped wherever they stand, so CRLF fixtures parse and the line layout is not checked. After a
// failure screen may be partly written.
static bool parseHex(const std::string &text, uint8_t *screen) {
  int n = 0;
  int high = -1;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == ' ') continue;
    int v = hexValue(c);
    // Testing n before the digit is used makes surplus digits fail here instead of writing past
    // the end of screen.
    if (v < 0 || n >= SIDE * SIDE) return false;
    if (high < 0) {
      high = v;
    } else {
      screen[n++] = (uint8_t)(high * 16 + v);
      high = -1;
    }
  }
  return n == SIDE * SIDE && high < 0;
}

::testing::AssertionResult TEST_matchesGolden(const std::string &name, const uint8_t *screen) {
  std::string path = std::string(TEST_FIXTURE_DIR) + "/" + name + ".txt";
  const char *update = getenv("TGL_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the fixture; with any other value the comparison runs. An
  // update succeeds without looking at the old picture.
  if (update && strcmp(update, "1") == 0) {
    std::ofstream out(path, std::ios::binary);
    out << TEST_screenToHex(screen);
    // This also catches a failed open, since writing to a failed stream leaves it failed.
    if (!out) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure()
           << "no golden picture " << path << " (run with TGL_UPDATE_GOLDEN=1 to create it)";
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  uint8_t expected[SIDE * SIDE];
  if (!parseHex(buffer.str(), expected)) {
    return ::testing::AssertionFailure() << "golden picture " << path << " is not 64 x 64 hex";
  }
  int differing = 0;
  // One character a pixel in screen order, so a mark's row and column are the pixel's y and x.
  std::string map;
  for (int y = 0; y < SIDE; y++) {
    for (int x = 0; x < SIDE; x++) {
      bool same = expected[y * SIDE + x] == screen[y * SIDE + x];
      if (!same) differing++;
      map += same ? '.' : 'X';
    }
    map += '\n';
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  // When the folder already exists mkdir fails harmlessly, so its result is not looked at.
  mkdir(TEST_OUTPUT_DIR, 0777);
  std::string base = std::string(TEST_OUTPUT_DIR) + "/" + name;
  TGL_FILES_writePpm((base + ".actual.ppm").c_str(), screen);
  TGL_FILES_writePpm((base + ".expected.ppm").c_str(), expected);
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << path << " (X marks them; pictures in " << base
         << ".actual.ppm and .expected.ppm):\n"
         << map;
}
