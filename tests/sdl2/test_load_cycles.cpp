// Saving and loading a game with demos, on the real game: a -l load replays
// the file through the frame loop and goes on recording, so that the file
// after the run replays to exactly the frames that ran, and every later
// load comes back to where the last run left.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rpl.h"
#include "tgl_files.h"
#include "tgl_generic.h"
#include "tgl_posix.h"
#include "tgl_sdl.h"

namespace {

uint8_t keys[SDL_NUM_SCANCODES];

// Everything a frame leaves behind: the screen, the save memory, and the
// library's state and the game's globals.
std::string snapshot(void) {
  std::string s((const char *)TGL_FE_GF_screen, sizeof TGL_FE_GF_screen);
  s.append((const char *)_TGL_FE_saveMemory, sizeof _TGL_FE_saveMemory);
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_FE_state(&blocks);
  for (uint8_t i = 0; i < count; i++) s.append((const char *)blocks[i].data, blocks[i].size);
  const TGL_StateBlock game[] = {
      {&RPL_gameState, 1},       {&RPL_mapIndex, 1},
      {&RPL_sound, 1},           {&RPL_backColor, 1},
      {&RPL_menuItem, 1},        {&RPL_cameraPos, 1},
      {&RPL_cursorPos, 1},       {&RPL_lives, 1},
      {&RPL_money, 2},           {&RPL_round, 2},
      {&RPL_updateCounter, 1},   {RPL_creeps, sizeof RPL_creeps},
      {&RPL_creepCount, 1},      {RPL_mapTiles, sizeof RPL_mapTiles},
      {RPL_map, sizeof RPL_map},
  };
  for (const TGL_StateBlock &b : game) s.append((const char *)b.data, b.size);
  return s;
}

// A file's content, or "<missing>".
std::string readFile(const char *name) {
  std::string bytes;
  return TGL_FILES_read(name, &bytes) ? bytes : "<missing>";
}

void writeFile(const char *name, const std::string &bytes) {
  ASSERT_TRUE(TGL_FILES_write(name, bytes)) << name;
}

// A program start with the options letters, the game initialised and the
// demo opened.
void startRun(const char *options) {
  TGL_FE_reset();
  RPL_resetState();
  TGL_FE_POSIX_reset();
  TGL_FE_GF_reset();
  TGL_FE_GF_setPlatform(TGL_SDL_platform());
  for (const char *o = options; *o; o++) TGL_FE_GF_setOption(*o, 1);
  TGL_FE_GF_applyOptions();
  memset(keys, 0, sizeof keys);
  SDL_keyboardState = keys;
  SDL_controller = NULL;
  TGL_FE_GF_controllerOverride = NULL;
  TGL_FE_init();
  TGL_FE_GF_demoStart();
}

// One pass of the frame loop at the due time (a pending rewind runs whole).
void pass(void) {
  TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
}

class LoadCycles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    char pattern[] = "/tmp/tgl_load_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Best rounds on two maps, so the save bytes are not all zero.
    std::string save(32, '\0');
    save[0] = 7;
    save[1] = 3;
    writeFile("ramplet.sav", save);
  }
  void TearDown() override {
    TGL_FE_POSIX_reset();
    EXPECT_EQ(chdir(previous.c_str()), 0);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path previous;
  std::string dir;
};

// The saved game of A pressed in frame 48: the main menu's A opens MAP 1.
const char *aAt48 = "00000030 10\n";

TEST_F(LoadCycles, TheLastRecordsButtonsTakeEffectInItsFrame) {
  writeFile("ramplet.rec", aAt48);
  startRun("l");
  ASSERT_EQ(RPL_gameState, RPL_STATE_MENU);
  pass();  // the rewind: frames 0..48, then frame 49 live
  EXPECT_EQ(_TGL_frame, 50u);
  EXPECT_EQ(RPL_gameState, RPL_STATE_MAP);
  EXPECT_EQ(TGL_FE_GF_demoMode, TGL_FE_GF_DEMO_RECORD);
  TGL_FE_GF_demoEnd();
  // A released in frame 49, the last one run: no second record of frame 48.
  EXPECT_EQ(readFile("ramplet.rec"), "00000030 10\n00000031 00\n");
}

// What a cycle does after its load: frames of no input, then the keys
// held in a stretch of frames, possibly up to the end of the run.
struct Cycle {
  SDL_Scancode key;
  uint8_t before;  // frames without input after the load
  uint8_t held;    // frames with the key held
  uint8_t after;   // frames without input after that (0: held at the end)
};

// The frames run and their snapshots, and the frame in which the replay of
// the file ends, for a -p replay of the file run for count frames.
struct Replay {
  std::vector<std::string> frames;
  uint32_t endFrame = 0xFFFFFFFFu;
};

Replay replayFile(uint32_t count) {
  startRun("p");
  Replay r;
  for (uint32_t f = 0; f < count; f++) {
    pass();
    r.frames.push_back(snapshot());
    if (r.endFrame == 0xFFFFFFFFu && TGL_FE_GF_demoMode == TGL_FE_GF_DEMO_HELD) r.endFrame = f;
  }
  TGL_FE_GF_demoEnd();
  return r;
}

TEST_F(LoadCycles, EveryLoadComesBackToWhereTheRunLeft) {
  // Into MAP 1, cursor moves right and down, the play menu opened and
  // closed, a tower bought, a round started; some end with a key held.
  const Cycle cycles[] = {
      {SDL_SCANCODE_D, 3, 4, 5}, {SDL_SCANCODE_S, 0, 2, 0},  {SDL_SCANCODE_J, 2, 1, 3},
      {SDL_SCANCODE_J, 1, 1, 2}, {SDL_SCANCODE_K, 4, 1, 0},  {SDL_SCANCODE_D, 2, 20, 1},
      {SDL_SCANCODE_J, 0, 1, 1}, {SDL_SCANCODE_L, 1, 3, 0},  {SDL_SCANCODE_A, 0, 0, 0},
      {SDL_SCANCODE_A, 0, 0, 0}, {SDL_SCANCODE_W, 5, 2, 30},
  };
  writeFile("ramplet.rec", aAt48);
  std::string expectedLoad;  // the snapshot a load must come back to
  uint32_t expectedFrame = 0;
  for (size_t i = 0; i < sizeof cycles / sizeof cycles[0]; i++) {
    SCOPED_TRACE("cycle " + std::to_string(i));
    const Cycle &c = cycles[i];
    startRun("l");
    // The rewind ends in the frame of the file's last record; then the due
    // frame runs live without input.
    pass();
    ASSERT_EQ(TGL_FE_GF_demoMode, TGL_FE_GF_DEMO_RECORD);
    if (i > 0) {
      EXPECT_EQ(_TGL_frame, expectedFrame + 1);
      EXPECT_TRUE(snapshot() == expectedLoad) << "the load differs from the run it continues";
    }
    EXPECT_NE(RPL_gameState, RPL_STATE_MENU);
    std::vector<std::pair<uint32_t, std::string>> ran;
    ran.push_back({_TGL_frame - 1, snapshot()});
    for (uint32_t f = 0; f < (uint32_t)c.before + c.held + c.after; f++) {
      keys[c.key] = f >= c.before && f < (uint32_t)c.before + c.held;
      pass();
      ran.push_back({_TGL_frame - 1, snapshot()});
    }
    bool heldAtEnd = keys[c.key] != 0;
    uint32_t lastRun = _TGL_frame - 1;
    TGL_FE_GF_demoEnd();
    std::string file = readFile("ramplet.rec");
    ASSERT_EQ(file.compare(0, strlen(aAt48), aAt48), 0) << file;

    // The file replays to exactly the frames that ran, and its replay ends
    // in the last frame run (the frame after it when a key was held).
    Replay r = replayFile(lastRun + 3);
    EXPECT_EQ(r.endFrame, heldAtEnd ? lastRun + 1 : lastRun) << file;
    for (const auto &frame : ran)
      EXPECT_TRUE(r.frames[frame.first] == frame.second) << "frame " << frame.first << "\n" << file;
    // The next load stands where the replay stands after its end frame and
    // one more frame without input.
    expectedFrame = r.endFrame + 1;
    expectedLoad = r.frames[expectedFrame];
  }
}

TEST_F(LoadCycles, LoadingAndQuittingAtOnceChangesNothingButOneFrame) {
  // A load then quit runs the rewind and the due frame; the file then
  // replays to that frame, and a second load is the same game one frame on.
  writeFile("ramplet.rec", aAt48);
  std::vector<std::string> loads;
  std::vector<std::string> files;
  for (int i = 0; i < 5; i++) {
    startRun("l");
    pass();
    loads.push_back(std::string((const char *)TGL_FE_GF_screen, sizeof TGL_FE_GF_screen) +
                    std::string((const char *)_TGL_FE_saveMemory, 32));
    TGL_FE_GF_demoEnd();
    files.push_back(readFile("ramplet.rec"));
  }
  for (int i = 1; i < 5; i++) EXPECT_TRUE(loads[i] == loads[0]) << "load " << i;
  EXPECT_EQ(files[0], "00000030 10\n00000031 00\n");
  EXPECT_EQ(files[1], files[0] + "00000032 00\n");
  EXPECT_EQ(files[4], files[0] + "00000032 00\n00000033 00\n00000034 00\n00000035 00\n");
}

}  // namespace
