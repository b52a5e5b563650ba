// Game state: the two library entries, the menu switch, the sound switch,
// button auto-repeat, the byte minimum, and the state list with the reset.
#include <string.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rpl.h"
#include "rpl_test_support.h"
#include "state_symbols.h"
#include "test_support.h"
#include "tgl_memory.h"

TEST(Init, SwitchesSoundOnAndOpensTheMainMenu) {
  TEST_resetGame();
  RPL_gameState = RPL_STATE_ROUND;
  RPL_menuItem = 5;
  RPL_backColor = 12;
  RPL_lives = 3;
  TGL_FE_init();
  EXPECT_EQ(RPL_sound, 1);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
  EXPECT_EQ(RPL_menuItem, 0);
  EXPECT_EQ(RPL_backColor, 255);
  EXPECT_EQ(RPL_lives, 3);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
}

TEST(Loop, StepsThenDrawsAndGoesOn) {
  TEST_resetGame();
  TGL_FE_init();
  TGL_FE_MEM_buttons = 1 << TGL_BUTTON_RIGHT;
  EXPECT_EQ(TGL_FE_loop(), 1);
  EXPECT_EQ(RPL_menuItem, 1);            // the step ran
  EXPECT_EQ(TGL_FE_MEM_screen[0], 255);  // the frame was drawn on the menu's white
  TGL_FE_MEM_buttons = 1 << TGL_BUTTON_A;
  EXPECT_EQ(TGL_FE_MEM_runFrames(100, 0), 1);  // the game never asks to stop
}

TEST(GoToMenu, KeepsTheLastGame) {
  TEST_resetGame();
  RPL_loadMap(3);
  RPL_mapTiles[0x00] = 0x8002;
  RPL_money = 77;
  RPL_lives = 4;
  RPL_round = 9;
  RPL_menuItem = 8;
  RPL_gameState = RPL_STATE_QUIT;
  RPL_goToMenu();
  EXPECT_EQ(RPL_gameState, RPL_STATE_MENU);
  EXPECT_EQ(RPL_menuItem, 0);
  EXPECT_EQ(RPL_backColor, 255);
  EXPECT_EQ(RPL_money, 77);
  EXPECT_EQ(RPL_lives, 4);
  EXPECT_EQ(RPL_round, 9);
  EXPECT_EQ(RPL_mapIndex, 3);
  EXPECT_EQ(RPL_mapTiles[0x00], 0x8002);
  EXPECT_EQ(RPL_mapTiles[0x72], RPL_PATH_START);
}

TEST(PlaySound, FollowsTheSoundSwitch) {
  TEST_resetGame();
  RPL_sound = 0;
  RPL_playSound(TGL_SOUND_TICK);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  RPL_sound = 1;
  RPL_playSound(4);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 0u);
  RPL_playSound(TGL_SOUND_NOISE);
  RPL_sound = 7;  // any non-zero value is on
  RPL_playSound(TGL_SOUND_TONE);
  ASSERT_EQ(TGL_FE_MEM_soundCount, 2u);
  EXPECT_EQ(TGL_FE_MEM_sounds[0], TGL_SOUND_NOISE);
  EXPECT_EQ(TGL_FE_MEM_sounds[1], TGL_SOUND_TONE);
}

// A held button acts on its first frame and again from its 18th frame on,
// up to the saturated counter.
TEST(ButtonPressedOrHeld, RepeatsFromTheEighteenthFrame) {
  TEST_resetGame();
  RPL_gameState = 6;  // a state without rules: the frames only count
  for (uint16_t frame = 1; frame <= 300; frame++) {
    TGL_FE_MEM_runFrames(1, 1 << TGL_BUTTON_DOWN);
    uint8_t expected = (frame == 1 || frame >= 18) ? 1 : 0;
    ASSERT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_DOWN), expected) << "frame " << frame;
    ASSERT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_UP), 0);
  }
  EXPECT_EQ(TGL_buttonPressed(TGL_BUTTON_DOWN), 255);
  EXPECT_EQ(RPL_buttonPressedOrHeld(7), 0);
  TGL_FE_MEM_runFrames(1, 0);
  EXPECT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_DOWN), 0);
  TGL_FE_MEM_runFrames(1, 1 << TGL_BUTTON_DOWN);
  EXPECT_EQ(RPL_buttonPressedOrHeld(TGL_BUTTON_DOWN), 1);
}

TEST(MinU8, IsTheSmaller) {
  EXPECT_EQ(RPL_minU8(3, 10), 3);
  EXPECT_EQ(RPL_minU8(10, 3), 3);
  EXPECT_EQ(RPL_minU8(255, 255), 255);
  EXPECT_EQ(RPL_minU8(0, 255), 0);
}

// The game's state list: every global of the game's objects is in it.
TEST(StateList, ListsEveryGameGlobal) {
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_clientState(&blocks);
  // Allowed: constant tables that sit in writable data only for their
  // relocations (the labels, the list itself), the copy of the start values
  // (written once, before main), the map view's per-frame values in
  // draw.cpp, which every frame computes before it reads them, and the
  // creep spots of maps.cpp, a memo of each creep's map pixel kept with the
  // path, position and map it was worked out for and used only when all
  // three still match, so it never holds anything a frame could not work
  // out again.
  const std::set<std::string> allowed = {
      "RPL_towerLabels",      "RPL_upgradeLabels",     "RPL_stateBlocks", "RPL_startValues",
      "RPL_startValuesTaken", "RPL_cameraPixelOffset", "RPL_xMin",        "RPL_xMax",
      "RPL_cursorX",          "RPL_cursorY",           "RPL_barY",        "RPL_creepSpots",
      "RPL_creepSpotsMap"};
  std::ifstream list(RPL_OBJECTS_FILE);
  std::stringstream objects;
  objects << list.rdbuf();
  ASSERT_FALSE(objects.str().empty()) << RPL_OBJECTS_FILE;
  EXPECT_TRUE(TEST_stateListMatchesSymbols(objects.str(), blocks, count, allowed, "RPL_gameState",
                                           &RPL_gameState));
}

namespace {

// The buttons of frame f of a short game on map 1: start it, build a Guard
// beside the path, start a round and watch it, scrolling with B now and then.
uint8_t scriptedButtons(uint32_t f) {
  switch (f) {
    case 3:   // MAP 1: the cursor stands on the path's start
    case 9:   // the play menu of the square right of it
    case 12:  // Guard $8
    case 15:  // the play menu again
    case 24:  // Go!
      return 1 << TGL_BUTTON_A;
    case 6:
      return 1 << TGL_BUTTON_RIGHT;
    case 18:  // from the Guard back round to Quit, then Go!
    case 21:
      return 1 << TGL_BUTTON_LEFT;
    default:
      break;
  }
  if (f >= 60 && f % 50 < 10)
    return (uint8_t)(1 << TGL_BUTTON_B | (f % 50 == 5 ? 1 << TGL_BUTTON_RIGHT : 0));
  return 0;
}

struct Snapshot {
  std::vector<uint8_t> bytes;
  uint8_t frontEndSave[TGL_SAVE_SIZE];
};

void forEachBlock(const std::function<void(const TGL_StateBlock &)> &action) {
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_FE_state(&blocks);
  for (uint8_t i = 0; i < count; i++) action(blocks[i]);
  count = TGL_clientState(&blocks);
  for (uint8_t i = 0; i < count; i++) action(blocks[i]);
}

Snapshot takeSnapshot(void) {
  Snapshot s;
  forEachBlock([&](const TGL_StateBlock &b) {
    const uint8_t *data = (const uint8_t *)b.data;
    s.bytes.insert(s.bytes.end(), data, data + b.size);
  });
  memcpy(s.frontEndSave, TGL_FE_MEM_saveMemory, TGL_SAVE_SIZE);
  return s;
}

void restoreSnapshot(const Snapshot &s) {
  size_t offset = 0;
  forEachBlock([&](const TGL_StateBlock &b) {
    memcpy(b.data, s.bytes.data() + offset, b.size);
    offset += b.size;
  });
  memcpy(TGL_FE_MEM_saveMemory, s.frontEndSave, TGL_SAVE_SIZE);
}

// Runs frames from..to-1 of the script; returns every screen.
std::vector<std::string> runScript(uint32_t from, uint32_t to) {
  std::vector<std::string> screens;
  for (uint32_t f = from; f < to; f++) {
    TGL_FE_MEM_runFrames(1, scriptedButtons(f));
    screens.emplace_back((const char *)TGL_FE_MEM_screen, sizeof TGL_FE_MEM_screen);
  }
  return screens;
}

}  // namespace

// A copy of both lists (and the front-end's save bytes) taken between two
// frames of a real game brings the game back: the same inputs then give the
// same screens, sounds and save bytes, from several points of the game.
TEST(StateList, ACopyOfBothListsBringsTheGameBack) {
  for (uint32_t at : {1u, 20u, 40u, 120u, 400u}) {
    TEST_resetGame();
    TGL_FE_init();
    runScript(0, at);
    Snapshot snapshot = takeSnapshot();
    uint32_t sounds = TGL_FE_MEM_soundCount;
    std::vector<std::string> first = runScript(at, at + 300);
    uint32_t firstSounds = TGL_FE_MEM_soundCount - sounds;
    std::vector<uint8_t> firstSave(TGL_FE_MEM_saveMemory, TGL_FE_MEM_saveMemory + TGL_SAVE_SIZE);
    EXPECT_NE(first.front(), first.back()) << at;  // the game moves on

    // Another game in between, so that nothing is left over by chance.
    TEST_resetGame();
    TGL_FE_init();
    TGL_FE_MEM_runFrames(77, 1 << TGL_BUTTON_RIGHT);
    restoreSnapshot(snapshot);
    sounds = TGL_FE_MEM_soundCount;
    std::vector<std::string> second = runScript(at, at + 300);
    EXPECT_TRUE(first == second) << "screens differ after a restore at frame " << at;
    EXPECT_EQ(TGL_FE_MEM_soundCount - sounds, firstSounds) << at;
    EXPECT_EQ(std::vector<uint8_t>(TGL_FE_MEM_saveMemory, TGL_FE_MEM_saveMemory + TGL_SAVE_SIZE),
              firstSave)
        << at;
  }
}

// The reset puts back the start values of the definitions: main menu, sound
// off, white background, the sprite buffers' 8 x 8 headers, all else 0.
TEST(StateList, ResetRestoresTheProgramStartValues) {
  TEST_resetGame();
  TGL_FE_init();
  runScript(0, 400);
  ASSERT_GE(RPL_round, 1);  // the script has played a round
  ASSERT_EQ(RPL_mapTiles[0x12], RPL_TOWER_FLAG | RPL_TOWER_GUARD);
  RPL_ramMask[5] = 0x5A;
  RPL_resetState();
  EXPECT_EQ(RPL_backColor, 255);
  EXPECT_EQ(RPL_ramImage[0], 8);
  EXPECT_EQ(RPL_ramImage[1], 8);
  EXPECT_EQ(RPL_ramMask[0], 8);
  EXPECT_EQ(RPL_ramMask[1], 8);
  RPL_backColor = 0;
  RPL_ramImage[0] = RPL_ramImage[1] = RPL_ramMask[0] = RPL_ramMask[1] = 0;
  static_assert(RPL_STATE_MENU == 0, "the main menu is state 0");
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_clientState(&blocks);
  for (uint8_t i = 0; i < count; i++) {
    const uint8_t *data = (const uint8_t *)blocks[i].data;
    for (uint16_t j = 0; j < blocks[i].size; j++)
      EXPECT_EQ(data[j], 0) << "block " << int(i) << " byte " << j;
  }
  RPL_resetState();
}
