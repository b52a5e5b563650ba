// The scripted player and the in-memory replayer (see play.h).
#include "play.h"

#include <stdio.h>
#include <string.h>

#include <sstream>

#include "rpl.h"
#include "test_support.h"
#include "tgl.h"
#include "tgl_memory.h"

// The player and the replayer both begin here, so the frame numbers written into records and those
// the replay counts start from the same zero. A caller that wants other save memory puts it in
// after this call and before the first frame.
void TEST_startGame(void) {
  TEST_resetLibrary();
  RPL_resetState();
  TGL_FE_init();
}

std::vector<TGL_FILES_DemoRecord> TEST_committedDemo(const std::string &name) {
  std::string path = std::string(TEST_PLAY_DIR) + "/demos/" + name + ".rec";
  std::vector<TGL_FILES_DemoRecord> records;
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
  // stand in a function that returns one. The caller still gets the vector, empty or not.
  EXPECT_TRUE(TGL_FILES_readDemo(path.c_str(), &records)) << path;
  EXPECT_FALSE(records.empty()) << path;
  return records;
}

void TEST_replayInMemory(const std::vector<TGL_FILES_DemoRecord> &records, uint32_t frames,
                         const std::function<void(void)> &afterFrame) {
  TEST_startGame();
  size_t next = 0;
  uint8_t demo = 0;
  // A record is in force from its own frame on, and the last one stays in force to the end. Two
  // records for frame 10 would take effect in frames 10 and 11, since each frame takes one at
  // most.
  for (uint32_t f = 0; f < frames; f++) {
    // The front-end applies at most one record per frame, in file order.
    if (next < records.size() && records[next].frame <= f) demo = records[next++].buttons;
    TGL_FE_MEM_runFrames(1, TGL_FE_GF_buttonsFromDemoByte(demo));
    if (afterFrame) afterFrame();
  }
}

// ---------------------------------------------------------------------------
// The scripted player
// ---------------------------------------------------------------------------

namespace {

// A round longer than this many frames means a script that cannot end.
const uint32_t TEST_ROUND_FRAME_LIMIT = 200000;

// The index is the tower's type number, which build also uses as its play menu item and expects in
// the map tile, so the order matters: "Guard" is 0 and "FIRE" is 7.
const char *const TEST_towerNames[RPL_TOWER_TYPES] = {"Guard",  "Cannon", "Ice",   "Electr",
                                                      "Sniper", "Magic",  "WATER", "FIRE"};
// Indexed by RPL_gameState; code that prints a state checks for at most 5 first.
const char *const TEST_stateNames[6] = {"menu", "map", "play menu", "round", "quit?", "lost"};

// What one script run carries from command to command. The records and the log belong to the
// caller; held outlives a single command, so a button put there is part of each later frame until
// it is taken out.
struct TEST_Player {
  std::vector<TGL_FILES_DemoRecord> *records;
  std::string *log;
  std::string error;
  int line = 0;
  uint8_t lastDemo = 0;  // the button byte of the last record
  uint8_t held = 0;      // button ids held across presses (B during a round)
};

// Runs one frame with these button ids held, recording a change.
void TEST_frame(TEST_Player *p, uint8_t ids) {
  uint8_t demo = TGL_FE_GF_demoByteFromButtons(ids);
  if (demo != p->lastDemo) {
    // Written before the frame runs, so the record bears the number of the frame in which the
    // buttons first count. A press of A in frame 10 with nothing held gives two records, one at 10
    // and one at 11 for the release.
    p->records->push_back({TGL_frame(), demo});
    p->lastDemo = demo;
  }
  TGL_FE_MEM_runFrames(1, ids);
}

// A press: one frame down, one frame up, so the game sees it just pressed.
void TEST_press(TEST_Player *p, uint8_t id) {
  TEST_frame(p, (uint8_t)(p->held | (1 << id)));
  TEST_frame(p, p->held);
}

// Always returns false, so that a caller can report and give up in one return statement. The
// reason is prefixed with the script line and the game's state at that moment.
bool TEST_fail(TEST_Player *p, const std::string &why) {
  char where[96];
  snprintf(where, sizeof where, "line %d (state %s, money %u, lives %d, round %u): ", p->line,
           RPL_gameState <= 5 ? TEST_stateNames[RPL_gameState] : "?", (unsigned)RPL_money,
           (int)RPL_lives, (unsigned)RPL_round);
  p->error = where + why;
  return false;
}

bool TEST_needState(TEST_Player *p, uint8_t state, const char *what) {
  if (RPL_gameState == state) return true;
  return TEST_fail(p, std::string(what) + " needs the " + TEST_stateNames[state]);
}

// Button ids from letters U D L R A B C.
bool TEST_parseButtons(const std::string &text, uint8_t *ids) {
  // A letter's place is its button id: "RB" gives bits 3 and 5, so 8 + 32 = 40.
  static const char letters[] = "UDLRABC";
  *ids = 0;
  for (char c : text) {
    // strchr also finds the terminating zero, so a zero character must be ruled out first or it
    // would pass as button 7.
    const char *at = c ? strchr(letters, c) : nullptr;
    if (!at) return false;
    *ids = (uint8_t)(*ids | (1 << (at - letters)));
  }
  return true;
}

bool TEST_parseNumber(const std::string &text, long low, long high, long *value) {
  char *end = nullptr;
  *value = strtol(text.c_str(), &end, 10);
  // The whole text must be digits: "12x" leaves end at the x. Empty text would parse as 0, which
  // is a valid row, so it is refused by itself. A number too large for long is clamped by strtol
  // and then fails the range check.
  return !text.empty() && *end == 0 && *value >= low && *value <= high;
}

bool TEST_mainMenuItem(TEST_Player *p, uint8_t item) {
  if (!TEST_needState(p, RPL_STATE_MENU, "the main menu")) return false;
  while (RPL_menuItem != item) {
    // Steps to the item going right, with wrap-around; adding the item count first keeps the
    // difference from going negative. In a menu of 7 items, from 6 to 1 is (1 + 7 - 6) % 7 = 2,
    // not above 3, so it goes right. It is worked out anew after each press.
    uint8_t right = (uint8_t)((item + RPL_MAIN_MENU_ITEMS - RPL_menuItem) % RPL_MAIN_MENU_ITEMS);
    TEST_press(p, right <= RPL_MAIN_MENU_ITEMS / 2 ? TGL_BUTTON_RIGHT : TGL_BUTTON_LEFT);
  }
  return true;
}

bool TEST_moveCursor(TEST_Player *p, uint8_t row, uint8_t column) {
  if (RPL_gameState != RPL_STATE_MAP && RPL_gameState != RPL_STATE_ROUND)
    return TEST_fail(p, "the cursor moves only on the map");
  // A position is row * 16 + column, so row 3, column 5 is 53. The column is set right first, then
  // the row; the longest way is 15 + 7 = 22 presses, so passing 32 means that the cursor is stuck.
  for (int steps = 0; RPL_cursorPos != row * 16 + column; steps++) {
    if (steps > 32) return TEST_fail(p, "the cursor does not reach its square");
    uint8_t c = RPL_cursorPos & 15, r = RPL_cursorPos >> 4;
    if (c < column)
      TEST_press(p, TGL_BUTTON_RIGHT);
    else if (c > column)
      TEST_press(p, TGL_BUTTON_LEFT);
    else if (r < row)
      TEST_press(p, TGL_BUTTON_DOWN);
    else
      TEST_press(p, TGL_BUTTON_UP);
  }
  return true;
}

bool TEST_openPlayMenu(TEST_Player *p) {
  if (!TEST_needState(p, RPL_STATE_MAP, "opening the play menu")) return false;
  TEST_press(p, TGL_BUTTON_A);
  return TEST_needState(p, RPL_STATE_PLAY_MENU, "the play menu");
}

void TEST_selectPlayMenuItem(TEST_Player *p, uint8_t item) {
  while (RPL_menuItem != item) {
    uint8_t right = (uint8_t)((item + RPL_PLAY_MENU_ITEMS - RPL_menuItem) % RPL_PLAY_MENU_ITEMS);
    TEST_press(p, right <= RPL_PLAY_MENU_ITEMS / 2 ? TGL_BUTTON_RIGHT : TGL_BUTTON_LEFT);
  }
}

// Opens the play menu on a square and chooses an item, which must be
// available there.
bool TEST_chooseOnSquare(TEST_Player *p, uint8_t row, uint8_t column, uint8_t item) {
  if (!TEST_moveCursor(p, row, column) || !TEST_openPlayMenu(p)) return false;
  // The cursor stood on this square before the menu opened, so another position now means that
  // opening the menu moved it, and the choice would apply to a different square.
  if (RPL_cursorPos != row * 16 + column)
    return TEST_fail(p, "the square is covered by a 2 x 2 tower");
  TEST_selectPlayMenuItem(p, item);
  char name[16] = {0};
  // Availability is asked before A is pressed, so that the script fails with the item's name and
  // not later with an unchanged map.
  uint16_t code = RPL_getPlayMenuItem(item, nullptr, name);
  if (!RPL_playMenuItemAvailable(code)) {
    TEST_press(p, TGL_BUTTON_B);
    return TEST_fail(p, std::string("\"") + name + "\" is not available");
  }
  TEST_press(p, TGL_BUTTON_A);
  return true;
}

bool TEST_squareArgs(TEST_Player *p, const std::vector<std::string> &w, uint8_t *row,
                     uint8_t *column) {
  long r, c;
  if (w.size() < 3 || !TEST_parseNumber(w[1], 0, 7, &r) || !TEST_parseNumber(w[2], 0, 15, &c))
    return TEST_fail(p, "expected a row 0-7 and a column 0-15");
  *row = (uint8_t)r;
  *column = (uint8_t)c;
  return true;
}

void TEST_logState(TEST_Player *p, const std::string &what) {
  char text[160];
  // The frame shown is the counter after the command, which is the number of the next frame to
  // run.
  snprintf(text, sizeof text, "%4d %-24s frame %6u  %-9s round %3u  money %4u  lives %3d\n",
           p->line, what.c_str(), (unsigned)TGL_frame(),
           RPL_gameState <= 5 ? TEST_stateNames[RPL_gameState] : "?", (unsigned)RPL_round,
           (unsigned)RPL_money, (int)RPL_lives);
  *p->log += text;
}

// Starts the next round from the map; with wait, plays it to its end.
bool TEST_round(TEST_Player *p, bool holdB, bool wait) {
  if (!TEST_openPlayMenu(p)) return false;
  TEST_selectPlayMenuItem(p, RPL_ITEM_GO);
  TEST_press(p, TGL_BUTTON_A);
  if (!TEST_needState(p, RPL_STATE_ROUND, "the round")) return false;
  // Set only after the A press, so B is not down while the menu is used. After "start B" it stays
  // held through the commands that follow, until a round is played to its end.
  if (holdB) p->held = (uint8_t)(p->held | (1 << TGL_BUTTON_B));
  if (!wait) return true;
  uint8_t splits = 0;
  for (uint32_t f = 0; RPL_gameState == RPL_STATE_ROUND; f++) {
    if (f > TEST_ROUND_FRAME_LIMIT) return TEST_fail(p, "the round does not end");
    // Compared with the count after the frame; a frame in which it rises adds one to splits,
    // however many creeps it brings.
    uint8_t count = RPL_creepCount;
    TEST_frame(p, p->held);
    // Within a round only a split adds creeps.
    if (RPL_creepCount > count) splits++;
  }
  if (splits) *p->log += "     split " + std::to_string(splits) + " type-6 creeps\n";
  p->held = (uint8_t)(p->held & ~(1 << TGL_BUTTON_B));
  return true;
}

// Runs one command, whose words w must not be empty. It returns false with p->error set as soon as
// a step fails; the frames played up to then stay in the records.
bool TEST_command(TEST_Player *p, const std::vector<std::string> &w) {
  const std::string &c = w[0];
  bool holdB = w.size() > 1 && w.back() == "B";
  if (c == "map") {
    long n;
    if (w.size() != 2 || !TEST_parseNumber(w[1], 1, RPL_MAP_COUNT, &n))
      return TEST_fail(p, "map takes a number 1-6");
    // Maps are numbered from 1 in scripts and from 0 in the menu: "map 3" selects item 2.
    if (!TEST_mainMenuItem(p, (uint8_t)(n - 1))) return false;
    TEST_press(p, TGL_BUTTON_A);
    return TEST_needState(p, RPL_STATE_MAP, "the map");
  }
  if (c == "select") {
    long n;
    if (w.size() != 2 || !TEST_parseNumber(w[1], 1, RPL_MAP_COUNT, &n))
      return TEST_fail(p, "select takes a number 1-6");
    return TEST_mainMenuItem(p, (uint8_t)(n - 1));
  }
  if (c == "sound") {
    if (!TEST_mainMenuItem(p, RPL_MAIN_MENU_ITEMS - 1)) return false;
    TEST_press(p, TGL_BUTTON_A);
    return true;
  }
  if (c == "cursor") {
    uint8_t row, column;
    return TEST_squareArgs(p, w, &row, &column) && TEST_moveCursor(p, row, column);
  }
  if (c == "build") {
    uint8_t row, column, type = 0;
    if (!TEST_squareArgs(p, w, &row, &column)) return false;
    while (type < RPL_TOWER_TYPES && (w.size() != 4 || w[3] != TEST_towerNames[type])) type++;
    // The search also runs to the end when the word count is wrong, so this one test covers a
    // missing name and an unknown one.
    if (type == RPL_TOWER_TYPES)
      return TEST_fail(p, "build takes a row, a column and a tower name");
    if (!TEST_chooseOnSquare(p, row, column, type)) return false;
    // The whole tile is compared, so it must hold this tower type and no upgrade bits.
    if (RPL_mapTiles[row * 16 + column] != (RPL_TOWER_FLAG | type))
      return TEST_fail(p, "the tower was not built");
    return true;
  }
  if (c == "upgrade") {
    uint8_t row, column;
    long which;
    if (!TEST_squareArgs(p, w, &row, &column) || w.size() != 4 ||
        !TEST_parseNumber(w[3], 1, 2, &which))
      return TEST_fail(p, "upgrade takes a row, a column and 1 or 2");
    uint16_t bit = which == 1 ? RPL_TOWER_UPGRADE_1 : RPL_TOWER_UPGRADE_2;
    // Items 8 and 9 of the play menu are the two upgrades. Only the bought upgrade's bit is tested
    // afterwards, because the tile also holds the tower's type and perhaps the other upgrade.
    if (!TEST_chooseOnSquare(p, row, column, which == 1 ? 8 : 9)) return false;
    if (!(RPL_mapTiles[row * 16 + column] & bit)) return TEST_fail(p, "the upgrade was not bought");
    return true;
  }
  if (c == "sell") {
    uint8_t row, column;
    if (!TEST_squareArgs(p, w, &row, &column)) return false;
    if (!TEST_chooseOnSquare(p, row, column, RPL_ITEM_SELL)) return false;
    if (RPL_mapTiles[row * 16 + column] != 0) return TEST_fail(p, "the tower was not sold");
    return true;
  }
  if (c == "go" || c == "start") {
    if (w.size() > 2 || (w.size() == 2 && !holdB)) return TEST_fail(p, c + " takes only B");
    return TEST_round(p, holdB, c == "go");
  }
  if (c == "rounds" || c == "untillost") {
    // For untillost, 255 is the cap on rounds: if the game is still not lost after them, the
    // command fails. A game already lost plays no round, which untillost accepts and rounds does
    // not.
    long n = 255;
    bool counted = c == "rounds";
    if (counted && (w.size() < 2 || !TEST_parseNumber(w[1], 1, 255, &n)))
      return TEST_fail(p, "rounds takes a count");
    for (long i = 0; i < n && RPL_gameState != RPL_STATE_LOST; i++) {
      if (!TEST_round(p, holdB, true)) return false;
      TEST_logState(p, RPL_gameState == RPL_STATE_LOST ? "  lost" : "  round cleared");
    }
    if (counted && RPL_gameState == RPL_STATE_LOST) return TEST_fail(p, "the game was lost");
    if (!counted && RPL_gameState != RPL_STATE_LOST) return TEST_fail(p, "the game goes on");
    return true;
  }
  if (c == "wait") {
    long n;
    uint8_t ids = 0;
    if (w.size() < 2 || w.size() > 3 || !TEST_parseNumber(w[1], 1, 1000000, &n) ||
        (w.size() == 3 && !TEST_parseButtons(w[2], &ids)))
      return TEST_fail(p, "wait takes a frame count and buttons (UDLRABC)");
    // The buttons stay down for all n frames without a release between them, unlike a press, and
    // are added to those already held.
    for (long i = 0; i < n; i++) TEST_frame(p, (uint8_t)(p->held | ids));
    return true;
  }
  if (c == "quit") {
    if (!TEST_openPlayMenu(p)) return false;
    TEST_selectPlayMenuItem(p, RPL_ITEM_QUIT);
    TEST_press(p, TGL_BUTTON_A);
    if (!TEST_needState(p, RPL_STATE_QUIT, "the quit question")) return false;
    TEST_press(p, TGL_BUTTON_A);
    return TEST_needState(p, RPL_STATE_MENU, "the main menu");
  }
  if (c == "confirm") {
    if (!TEST_needState(p, RPL_STATE_LOST, "confirm")) return false;
    TEST_press(p, TGL_BUTTON_A);
    return TEST_needState(p, RPL_STATE_MENU, "the main menu");
  }
  return TEST_fail(p, "unknown command " + c);
}

}  // namespace

bool TEST_playScript(const std::string &script, std::vector<TGL_FILES_DemoRecord> *records,
                     std::string *log, std::string *error) {
  TEST_Player p;
  p.records = records;
  p.log = log;
  // Both outputs start empty; after a failure they keep what was played up to that point.
  records->clear();
  log->clear();
  TEST_startGame();
  std::istringstream lines(script);
  std::string text;
  bool ended = false;
  while (std::getline(lines, text)) {
    // Counted before blank and comment lines are skipped, so an error names the line as it stands
    // in the script.
    p.line++;
    size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    // Checked after the blank-line test, so comments and empty lines may still follow end.
    if (ended) {
      TEST_fail(&p, "nothing may follow end");
      *error = p.error;
      return false;
    }
    if (w[0] == "end") {
      // The last record holds C, which the game ignores: the replay then
      // runs up to this frame, whatever else is held.
      uint8_t ids = 0;
      if (w.size() > 2 || (w.size() == 2 && !TEST_parseButtons(w[1], &ids))) {
        TEST_fail(&p, "end takes buttons (UDLRAB)");
        *error = p.error;
        return false;
      }
      // C makes the button byte differ from the frame before, unless C was already down, and so
      // forces a record at this frame.
      TEST_frame(&p, (uint8_t)(p.held | ids | (1 << TGL_BUTTON_C)));
      ended = true;
    } else if (!TEST_command(&p, w)) {
      *error = p.error;
      return false;
    }
    TEST_logState(&p, w[0]);
  }
  // No single line is at fault here, so the message is given without the line and state prefix.
  if (!ended) {
    *error = "the script must finish with end";
    return false;
  }
  return true;
}
