// Whole games through the real ramplet under Xvfb. Scripted games are
// played through the in-memory front-end into demos and the screenshots
// they end on; the real executable rewinds each demo (-P -S), is
// photographed with T and must show exactly that picture, with the status
// line, the save file and the course of the game the script played. A
// game recorded live with -r from xdotool keys replays to the same picture.
//
// With TGL_UPDATE_GOLDEN=1 the scripts rewrite their demos and screenshots;
// rpl_play_demo SCRIPT prints what a script does, command by command.
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <functional>

#include "harness.h"
#include "play.h"
#include "rpl.h"
#include "tgl.h"
#include "tgl_memory.h"

namespace {

// The demo file's button bits written out, the oracle the real executable's
// recordings are checked against (the front-end has its own table).
const uint8_t TEST_DEMO_LEFT = 0x08;
const uint8_t TEST_DEMO_A = 0x10;
const uint8_t TEST_DEMO_C = 0x40;

// The colour indices of a 64 x 64 screenshot; false when it is not one.
bool TEST_screenFromPpm(const std::string &ppm, std::vector<uint8_t> *screen) {
  screen->resize(TGL_FE_GF_SCREEN_SIZE);
  return TGL_FILES_screenFromPpm(ppm, screen->data());
}

std::string TEST_playFile(const std::string &name) {
  return std::string(TEST_PLAY_DIR) + "/" + name;
}

bool TEST_updating(void) {
  const char *update = getenv("TGL_UPDATE_GOLDEN");
  return update && strcmp(update, "1") == 0;
}

// What a replayed game went through, watched frame by frame.
struct TEST_Course {
  uint8_t maps = 0;      // bit m: map m was played
  uint8_t built = 0;     // bit t: a tower of type t stood on the map
  uint8_t upgrade1 = 0;  // bit t: a tower of type t had its first upgrade
  uint8_t upgrade2 = 0;  // bit t: ... its second upgrade
  uint8_t sold = 0;      // bit t: a tower of type t was sold
  bool split = false;    // a type-6 creep was killed and split in two
  bool lost = false;     // a game was lost
};

uint8_t TEST_countCreeps(uint8_t type) {
  uint8_t n = 0;
  for (uint8_t i = 0; i < RPL_creepCount; i++)
    if ((RPL_creeps[i].typeFreeze & 15) == type) n++;
  return n;
}

// Replays records for frames frames in memory and watches the game.
TEST_Course TEST_watchReplay(const std::vector<TGL_FILES_DemoRecord> &records, uint32_t frames) {
  TEST_Course course;
  uint16_t tiles[RPL_MAP_SQUARES] = {0};
  uint8_t state = RPL_STATE_MENU, type0 = 0, type6 = 0;
  TEST_replayInMemory(records, frames, [&]() {
    if (RPL_gameState != RPL_STATE_MENU) course.maps = (uint8_t)(course.maps | (1 << RPL_mapIndex));
    for (int s = 0; s < RPL_MAP_SQUARES; s++) {
      uint16_t w = RPL_mapTiles[s];
      if (w & RPL_TOWER_FLAG) {
        uint8_t bit = (uint8_t)(1 << (w & RPL_TOWER_TYPE_MASK));
        course.built |= bit;
        if (w & RPL_TOWER_UPGRADE_1) course.upgrade1 |= bit;
        if (w & RPL_TOWER_UPGRADE_2) course.upgrade2 |= bit;
      } else if ((tiles[s] & RPL_TOWER_FLAG) && w == 0 && state == RPL_STATE_PLAY_MENU) {
        course.sold = (uint8_t)(course.sold | (1 << (tiles[s] & RPL_TOWER_TYPE_MASK)));
      }
      tiles[s] = w;
    }
    // Within a round only a split adds creeps: two of type 0 where a
    // type-6 creep died.
    uint8_t now0 = TEST_countCreeps(0), now6 = TEST_countCreeps(6);
    if (state == RPL_STATE_ROUND && now0 > type0 && now6 < type6) course.split = true;
    type0 = now0;
    type6 = now6;
    if (RPL_gameState == RPL_STATE_LOST) course.lost = true;
    state = RPL_gameState;
  });
  return course;
}

// A played game: the script tests/play/scripts/NAME.txt, its demo
// demos/NAME.rec and the screenshot golden/NAME.ppm, and what the game went
// through and where it stands at the end.
struct TEST_PlayedGame {
  const char *name;
  TEST_Course course;
  uint8_t state;
  uint16_t round;
  uint16_t money;
  int8_t lives;
  uint8_t best[RPL_MAP_COUNT];  // ramplet.sav bytes 0 to 5
};

void PrintTo(const TEST_PlayedGame &game, std::ostream *os) {
  *os << game.name;
}

// Tower type bits.
#define T_GUARD 0x01
#define T_CANNON 0x02
#define T_ICE 0x04
#define T_ELECTR 0x08
#define T_SNIPER 0x10
#define T_MAGIC 0x20
#define T_WATER 0x40
#define T_FIRE 0x80

// Between them the games build every tower type, buy both upgrades, sell a
// tower, split type-6 creeps and lose a game, on three maps.
const TEST_PlayedGame TEST_playedGames[] = {
    // Lost in round 8, the lost screen.
    {"map1_guard_cannon_ice",
     {0x01, T_GUARD | T_CANNON | T_ICE, T_GUARD | T_CANNON, T_GUARD | T_CANNON, T_ICE, true, true},
     RPL_STATE_LOST,
     8,
     55,
     -1,
     {8, 0, 0, 0, 0, 0}},
    // In the middle of round 10 with B held: creeps, shots, health bars.
    {"map5_electr_sniper_magic",
     {0x10, T_GUARD | T_ELECTR | T_SNIPER | T_MAGIC, T_SNIPER, T_ELECTR | T_SNIPER | T_MAGIC, 0,
      true, false},
     RPL_STATE_ROUND,
     10,
     77,
     9,
     {0, 0, 0, 0, 10, 0}},
    // Quit after round 15; the main menu shows map 4's best round.
    {"map4_water_fire",
     {0x08, T_GUARD | T_WATER | T_FIRE, T_WATER | T_FIRE, T_GUARD, 0, true, false},
     RPL_STATE_MENU,
     15,
     244,
     1,
     {0, 0, 0, 15, 0, 0}},
};

std::string TEST_readScript(const TEST_PlayedGame &game) {
  bool exists = false;
  std::string script =
      TEST_readFile(TEST_playFile("scripts/" + std::string(game.name) + ".txt"), &exists);
  EXPECT_TRUE(exists) << game.name;
  return script;
}

// The demo and the golden screenshot of a game, as committed.
bool TEST_readDemo(const TEST_PlayedGame &game, std::string *demo,
                   std::vector<TGL_FILES_DemoRecord> *records, std::string *golden) {
  bool demoThere = false, goldenThere = false;
  *demo = TEST_readFile(TEST_playFile("demos/" + std::string(game.name) + ".rec"), &demoThere);
  *golden = TEST_readFile(TEST_playFile("golden/" + std::string(game.name) + ".ppm"), &goldenThere);
  return demoThere && goldenThere && TGL_FILES_parseDemo(*demo, records) && !records->empty();
}

// Pixels where two screenshots differ, described for a failure message.
::testing::AssertionResult TEST_samePicture(const std::string &actual,
                                            const std::string &expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::vector<uint8_t> a, e;
  if (!TEST_screenFromPpm(actual, &a)) return ::testing::AssertionFailure() << "not a 64 x 64 PPM";
  if (!TEST_screenFromPpm(expected, &e))
    return ::testing::AssertionFailure() << "the expected picture is not a 64 x 64 PPM";
  int count = 0, first = -1;
  for (int i = 0; i < 64 * 64; i++)
    if (a[(size_t)i] != e[(size_t)i]) {
      count++;
      if (first < 0) first = i;
    }
  return ::testing::AssertionFailure()
         << count << " pixels differ, the first at (" << first % 64 << ", " << first / 64
         << "): " << (int)a[(size_t)first] << " instead of " << (int)e[(size_t)first];
}

// Whether a screen shows text as the game draws it: every pixel of the
// glyphs in the colour, and no other pixel of the text's box in it.
::testing::AssertionResult TEST_showsText(const std::vector<uint8_t> &screen,
                                          const std::string &text, int8_t x, int8_t y,
                                          uint8_t color, uint8_t size) {
  uint8_t saved[64 * 64];
  memcpy(saved, TGL_FE_MEM_screen, sizeof saved);
  memset(TGL_FE_MEM_screen, (uint8_t)~color, sizeof TGL_FE_MEM_screen);
  TGL_drawText(text.c_str(), x, y, color, size);
  int x0 = 64, y0 = 64, x1 = -1, y1 = -1;
  for (int i = 0; i < 64 * 64; i++)
    if (TGL_FE_MEM_screen[i] == color) {
      x0 = std::min(x0, i % 64), x1 = std::max(x1, i % 64);
      y0 = std::min(y0, i / 64), y1 = std::max(y1, i / 64);
    }
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  for (int py = y0; py <= y1 && result; py++)
    for (int px = x0; px <= x1 && result; px++) {
      bool glyph = TGL_FE_MEM_screen[py * 64 + px] == color;
      if (glyph != (screen[(size_t)(py * 64 + px)] == color))
        result = ::testing::AssertionFailure()
                 << "\"" << text << "\" is not shown at (" << (int)x << ", " << (int)y
                 << "): pixel (" << px << ", " << py << ")";
    }
  memcpy(TGL_FE_MEM_screen, saved, sizeof saved);
  if (x1 < 0) return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
  return result;
}

std::string TEST_number(long n) {
  return std::to_string(n);
}

// The texts by which a screen tells where the game stands: the status line
// on the map, the round on the lost screen, the best round in the main menu.
void TEST_expectStandingShown(const std::vector<uint8_t> &screen, const TEST_PlayedGame &game,
                              uint8_t cursorPos, uint8_t menuItem) {
  switch (game.state) {
    case RPL_STATE_MAP:
    case RPL_STATE_ROUND: {
      int8_t barY = cursorPos < 16 ? 59 : 1;
      EXPECT_TRUE(TEST_showsText(screen, "$" + TEST_number(game.money), 1, barY, 12, 1));
      EXPECT_TRUE(TEST_showsText(screen, TEST_number(game.round), 37, barY, 37, 1));
      EXPECT_TRUE(TEST_showsText(screen, TEST_number(game.lives), 54, barY, 128, 1));
      break;
    }
    case RPL_STATE_LOST:
      EXPECT_TRUE(TEST_showsText(screen, "LOST in\n round", 12, 14, 0, 1));
      EXPECT_TRUE(
          TEST_showsText(screen, TEST_number(game.round), game.round <= 9 ? 29 : 23, 31, 0, 2));
      break;
    case RPL_STATE_MENU:
      ASSERT_LT(menuItem, RPL_MAP_COUNT);
      EXPECT_TRUE(TEST_showsText(screen, "MAP " + TEST_number(menuItem + 1), 18, 41, 248, 1));
      EXPECT_TRUE(
          TEST_showsText(screen, "best: " + TEST_number(game.best[menuItem]), 1, 59, 73, 1));
      break;
    default:
      ADD_FAILURE() << "no standing to check in state " << (int)game.state;
  }
}

class PlayedGames : public ::testing::TestWithParam<TEST_PlayedGame> {};

// The scripts make the committed demos, the demos replay in memory to the
// committed screenshots, and the games go through what the table says.
TEST_P(PlayedGames, ScriptMakesTheDemoAndTheScreenshot) {
  const TEST_PlayedGame &game = GetParam();
  std::vector<TGL_FILES_DemoRecord> played;
  std::string log, error;
  ASSERT_TRUE(TEST_playScript(TEST_readScript(game), &played, &log, &error)) << error;
  uint32_t frames = played.back().frame + 1;
  if (TEST_updating()) {
    TEST_replayInMemory(played, frames);
    TEST_writeFile(TEST_playFile("demos/" + std::string(game.name) + ".rec"),
                   TGL_FILES_demoText(played));
    TEST_writeFile(TEST_playFile("golden/" + std::string(game.name) + ".ppm"),
                   TGL_FILES_ppmFromScreen(TGL_FE_MEM_screen));
  }
  std::string demo, golden;
  std::vector<TGL_FILES_DemoRecord> records;
  ASSERT_TRUE(TEST_readDemo(game, &demo, &records, &golden)) << "run with TGL_UPDATE_GOLDEN=1";
  EXPECT_EQ(demo, TGL_FILES_demoText(played)) << "the script no longer plays the committed demo\n"
                                              << log;

  TEST_Course course = TEST_watchReplay(records, records.back().frame + 1);
  EXPECT_TRUE(TEST_samePicture(TGL_FILES_ppmFromScreen(TGL_FE_MEM_screen), golden));
  EXPECT_EQ(course.maps, game.course.maps);
  EXPECT_EQ(course.built, game.course.built);
  EXPECT_EQ(course.upgrade1, game.course.upgrade1);
  EXPECT_EQ(course.upgrade2, game.course.upgrade2);
  EXPECT_EQ(course.sold, game.course.sold);
  EXPECT_EQ(course.split, game.course.split);
  EXPECT_EQ(course.lost, game.course.lost);
  EXPECT_EQ(RPL_gameState, game.state);
  EXPECT_EQ(RPL_round, game.round);
  EXPECT_EQ(RPL_money, game.money);
  EXPECT_EQ(RPL_lives, game.lives);
  for (int m = 0; m < RPL_MAP_COUNT; m++)
    EXPECT_EQ(TGL_FE_MEM_saveMemory[m], game.best[m]) << "map " << m;
  std::vector<uint8_t> screen(TGL_FE_MEM_screen, TGL_FE_MEM_screen + 64 * 64);
  TEST_expectStandingShown(screen, game, RPL_cursorPos, RPL_menuItem);
}

class PlayedGamesE2E : public TEST_E2E, public ::testing::WithParamInterface<TEST_PlayedGame> {};

// Presses a front-end key until its message comes.
::testing::AssertionResult TEST_frontEndKey(TEST_Program *program, const std::string &key,
                                            const std::string &message) {
  if (!TEST_keyDown(key)) return ::testing::AssertionFailure() << "xdotool keydown " << key;
  ::testing::AssertionResult seen = TEST_expectLines(program, {message});
  TEST_keyUp(key);
  return seen;
}

// The real executable rewinds the demo, pauses at its end and photographs
// exactly the committed screenshot; the save file holds the best rounds.
TEST_P(PlayedGamesE2E, RampletReplaysTheDemoToTheScreenshot) {
  const TEST_PlayedGame &game = GetParam();
  std::string demo, golden;
  std::vector<TGL_FILES_DemoRecord> records;
  ASSERT_TRUE(TEST_readDemo(game, &demo, &records, &golden));
  uint32_t frames = records.back().frame + 1;
  TEST_replayInMemory(records, frames);
  uint8_t cursorPos = RPL_cursorPos, menuItem = RPL_menuItem;

  TEST_writeFile(path("ramplet.rec"), demo);
  ASSERT_TRUE(launch(TEST_RAMPLET_EXE, {"-P", "-S"}));
  ASSERT_TRUE(TEST_expectLines(
      &program, {"starting ramplet", "run with -h for help", "replaying inputs finished"}));
  ASSERT_TRUE(TEST_frontEndKey(&program, "t", "screenshot taken"));
  // Paused right after the last recorded frame: the frame counter names it.
  EXPECT_EQ(TEST_listDir(dir, "ramplet_"), std::vector<std::string>{TEST_screenshotName(frames)});
  std::string shot = TEST_readFile(path(TEST_screenshotName(frames)));
  EXPECT_TRUE(TEST_samePicture(shot, golden));
  std::vector<uint8_t> screen;
  ASSERT_TRUE(TEST_screenFromPpm(shot, &screen));
  TEST_expectStandingShown(screen, game, cursorPos, menuItem);

  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
  bool saved = false;
  std::string sav = TEST_readFile(path("ramplet.sav"), &saved);
  std::string best(32, '\0');
  for (int m = 0; m < RPL_MAP_COUNT; m++) best[(size_t)m] = (char)game.best[m];
  if (best == std::string(32, '\0'))
    EXPECT_FALSE(saved) << "no round was cleared, nothing to save";
  else
    EXPECT_EQ(sav, best);
}

// Waits until the last record of a demo file being written satisfies check.
::testing::AssertionResult TEST_waitLastRecord(const std::string &file,
                                               const std::function<bool(uint8_t)> &check,
                                               const std::string &what) {
  struct timespec start, now, pause = {0, 5 * 1000 * 1000};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    std::vector<TGL_FILES_DemoRecord> records;
    // A line being written does not parse yet; the next look sees it whole.
    if (TGL_FILES_parseDemo(TEST_readFile(file), &records) && !records.empty() &&
        check(records.back().buttons))
      return ::testing::AssertionSuccess();
    clock_gettime(CLOCK_MONOTONIC, &now);
    if ((double)(now.tv_sec - start.tv_sec) > TEST_DEADLINE)
      return ::testing::AssertionFailure() << "the recording shows no " << what;
    nanosleep(&pause, nullptr);
  }
}

// Presses a key that holds one game button, until the recording shows the
// button held, and releases it, until the recording shows nothing held.
::testing::AssertionResult TEST_pressGameKey(const std::string &file, const std::string &key,
                                             uint8_t demoBit) {
  if (!TEST_keyDown(key)) return ::testing::AssertionFailure() << "xdotool keydown " << key;
  ::testing::AssertionResult held = TEST_waitLastRecord(
      file, [&](uint8_t b) { return b == demoBit; }, key + " held");
  TEST_keyUp(key);
  if (!held) return held;
  return TEST_waitLastRecord(
      file, [](uint8_t b) { return b == 0; }, key + " released");
}

// The lost screen of map 6: only its background and black text.
bool TEST_isLostScreen(const std::vector<uint8_t> &screen) {
  bool text = false;
  for (uint8_t c : screen) {
    if (c != 218 && c != 0) return false;
    text = text || c == 0;
  }
  return text;
}

class LiveGame : public TEST_E2E {};

// A short game played live from keys and recorded (-r): map 6, "Go!"
// without a tower, and its one life is gone. The recorded demo replays in
// memory to the live screenshot's frame and picture, and the real
// executable rewinds it (-P -S) to the same picture: the lost screen, which
// stays the same from the loss on.
TEST_F(LiveGame, RecordedGameReplaysToTheSamePicture) {
  std::string rec = path("ramplet.rec");
  // At the lowest speed (160 ms a frame) a key is held far less than the
  // 18 frames after which the game repeats it.
  ASSERT_TRUE(launch(TEST_RAMPLET_EXE, {"-r", "-b1"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  const struct {
    const char *key;
    uint8_t bit;
  } presses[] = {
      {"Left", TEST_DEMO_LEFT}, {"Left", TEST_DEMO_LEFT},  // main menu: SND, then MAP 6
      {"j", TEST_DEMO_A},                                  // map 6
      {"j", TEST_DEMO_A},                                  // the play menu
      {"Left", TEST_DEMO_LEFT}, {"Left", TEST_DEMO_LEFT},  // "Quit", then "Go!"
      {"j", TEST_DEMO_A},                                  // round 0 starts
  };
  for (const auto &press : presses) ASSERT_TRUE(TEST_pressGameKey(rec, press.key, press.bit));
  // Up to the fastest speed. A front-end key acts when a due pass sees it
  // go down; a press of C (which the game ignores) in between proves that a
  // pass has seen M up again.
  for (int i = 0; i < 4; i++) {
    ASSERT_TRUE(TEST_frontEndKey(&program, "m", "speed +"));
    ASSERT_TRUE(TEST_pressGameKey(rec, "l", TEST_DEMO_C));
  }
  std::vector<uint8_t> screen;
  ASSERT_TRUE(TEST_waitScreen(program.window, TEST_isLostScreen, &screen))
      << "the game was not lost";
  // C, which the game ignores, makes the last records come after the loss.
  ASSERT_TRUE(TEST_pressGameKey(rec, "l", TEST_DEMO_C));
  ASSERT_TRUE(TEST_frontEndKey(&program, "t", "screenshot taken"));
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
  EXPECT_FALSE(TEST_fileExists(path("ramplet.sav"))) << "no round was cleared";

  std::vector<std::string> shots = TEST_listDir(dir, "ramplet_");
  ASSERT_EQ(shots.size(), 1u);
  uint32_t liveFrame = (uint32_t)strtoul(shots[0].substr(8, 4).c_str(), nullptr, 16);
  std::string live = TEST_readFile(path(shots[0]));
  std::vector<TGL_FILES_DemoRecord> records;
  ASSERT_TRUE(TGL_FILES_parseDemo(TEST_readFile(rec), &records));
  // The press of C, its release and the end record: no button in the last
  // frame run, which is the photographed frame or later (the release may
  // be that frame itself, and then it ends the file).
  ASSERT_GE(records.size(), 3u);
  size_t lastPress = records.size() - 1;
  while (lastPress > 0 && records[lastPress].buttons == 0) lastPress--;
  EXPECT_EQ(records[lastPress].buttons, TEST_DEMO_C);
  EXPECT_GE(records.size() - lastPress, 2u);
  EXPECT_LE(records.size() - lastPress, 3u);
  const TGL_FILES_DemoRecord &last = records.back();
  ASSERT_GE(last.frame + 1, liveFrame);

  TEST_replayInMemory(records, liveFrame);
  EXPECT_TRUE(TEST_samePicture(live, TGL_FILES_ppmFromScreen(TGL_FE_MEM_screen)));
  EXPECT_EQ(RPL_gameState, RPL_STATE_LOST);
  EXPECT_EQ(RPL_mapIndex, 5);
  EXPECT_EQ(RPL_round, 0);
  EXPECT_EQ(RPL_lives, 0);

  ASSERT_EQ(remove(path(shots[0]).c_str()), 0);
  ASSERT_TRUE(launch(TEST_RAMPLET_EXE, {"-P", "-S"}));
  ASSERT_TRUE(TEST_expectLines(
      &program, {"starting ramplet", "run with -h for help", "replaying inputs finished"}));
  ASSERT_TRUE(TEST_frontEndKey(&program, "t", "screenshot taken"));
  EXPECT_EQ(TEST_listDir(dir, "ramplet_"),
            std::vector<std::string>{TEST_screenshotName(last.frame + 1)});
  EXPECT_TRUE(TEST_samePicture(TEST_readFile(path(TEST_screenshotName(last.frame + 1))), live));
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
}

INSTANTIATE_TEST_SUITE_P(Games, PlayedGames, ::testing::ValuesIn(TEST_playedGames),
                         [](const ::testing::TestParamInfo<TEST_PlayedGame> &info) {
                           return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Games, PlayedGamesE2E, ::testing::ValuesIn(TEST_playedGames),
                         [](const ::testing::TestParamInfo<TEST_PlayedGame> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
