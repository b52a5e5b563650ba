// The libretro core through a libretro front-end of our own (retro_host):
// loaded with dlopen, it must show, play and save exactly what the game
// does on the in-memory front-end, frame by frame, for the committed play
// demos; its save states must bring a game back so that it runs on
// identically; and it must refuse states it cannot take.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>

#include "play.h"
#include "retro_host.h"
#include "rpl.h"
#include "tgl.h"
#include "tgl_files.h"
#include "tgl_gf_state.h"
#include "tgl_memory.h"

namespace {

const char *const TEST_demoNames[] = {"map1_guard_cannon_ice", "map4_water_fire",
                                      "map5_electr_sniper_magic"};

std::vector<TGL_FILES_DemoRecord> TEST_loadDemo(const std::string &name) {
  std::string path = std::string(TEST_PLAY_DIR) + "/demos/" + name + ".rec";
  std::vector<TGL_FILES_DemoRecord> records;
  EXPECT_TRUE(TGL_FILES_readDemo(path.c_str(), &records)) << path;
  EXPECT_FALSE(records.empty()) << path;
  return records;
}

// The button ids that the records put in force at each frame, as the
// front-end's replay applies them (at most one record per frame).
std::vector<uint8_t> TEST_demoButtons(const std::vector<TGL_FILES_DemoRecord> &records) {
  uint32_t frames = records.back().frame + 1;
  std::vector<uint8_t> buttons(frames);
  size_t next = 0;
  uint8_t demo = 0;
  for (uint32_t f = 0; f < frames; f++) {
    if (next < records.size() && records[next].frame <= f) demo = records[next++].buttons;
    buttons[f] = TGL_FE_GF_buttonsFromDemoByte(demo);
  }
  return buttons;
}

// The sound output the core must produce: one sound at a time, replaced by
// a new start, TGL_SOUND_LENGTH samples of the library's generator at
// s * 32 * level, then silence; 320 samples a frame.
struct TEST_SoundModel {
  int16_t sound = -1;
  uint16_t position = 0;
  uint32_t starts = 0;  // TGL_FE_MEM_soundCount seen so far

  // The frame's samples after the in-memory front-end ran the same frame.
  std::vector<int16_t> frame(uint8_t level) {
    if (TGL_FE_MEM_soundCount != starts) {
      sound = TGL_FE_MEM_lastSound;
      position = 0;
      starts = TGL_FE_MEM_soundCount;
    }
    std::vector<int16_t> samples;
    for (int i = 0; i < 320; i++) {
      int16_t s = 0;
      if (sound >= 0) {
        s = (int16_t)(TGL_FE_getSoundSample((uint8_t)sound, position) * 32 * level);
        if (++position == TGL_SOUND_LENGTH) {
          position = 0;
          sound = -1;
        }
      }
      samples.push_back(s);
      samples.push_back(s);
    }
    return samples;
  }
};

// FNV-1a over what a frame hands over: picture, samples and save memory.
uint64_t TEST_outputHash(const uint8_t *saveRam) {
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](const void *data, size_t size) {
    for (size_t i = 0; i < size; i++) h = (h ^ ((const uint8_t *)data)[i]) * 1099511628211ull;
  };
  add(TEST_host.frame.data(), TEST_host.frame.size() * sizeof(uint32_t));
  add(TEST_host.audio.data(), TEST_host.audio.size() * sizeof(int16_t));
  add(saveRam, TGL_SAVE_SIZE);
  return h;
}

class RetroCore : public ::testing::Test {
 protected:
  TEST_RetroCore core;

  void SetUp() override {
    TEST_retroResetHost();
    std::string error;
    ASSERT_TRUE(TEST_retroOpen(TEST_RETRO_CORE, &core, &error)) << error;
  }
  void TearDown() override { TEST_retroClose(&core); }

  // retro_load_game without content, as RetroArch starts a core that needs
  // none.
  void loadGame() { ASSERT_TRUE(core.loadGame(NULL)); }
  uint8_t *saveRam() { return (uint8_t *)core.getMemoryData(RETRO_MEMORY_SAVE_RAM); }
  std::vector<uint8_t> state() {
    std::vector<uint8_t> bytes(core.serializeSize());
    EXPECT_TRUE(core.serialize(bytes.data(), bytes.size()));
    return bytes;
  }
};

TEST_F(RetroCore, DescribesAGameWithoutContentAt25FramesAnd8000Hz) {
  EXPECT_EQ(core.apiVersion(), (unsigned)RETRO_API_VERSION);
  struct retro_system_info info;
  core.getSystemInfo(&info);
  EXPECT_STREQ(info.library_name, "ramplet");
  EXPECT_FALSE(info.need_fullpath);
  EXPECT_TRUE(TEST_host.supportsNoGame);
  loadGame();
  EXPECT_EQ(TEST_host.pixelFormat, RETRO_PIXEL_FORMAT_XRGB8888);
  struct retro_system_av_info av;
  core.getSystemAvInfo(&av);
  EXPECT_EQ(av.geometry.base_width, 64u);
  EXPECT_EQ(av.geometry.base_height, 64u);
  EXPECT_EQ(av.geometry.max_width, 64u);
  EXPECT_EQ(av.geometry.max_height, 64u);
  EXPECT_FLOAT_EQ(av.geometry.aspect_ratio, 1.0f);
  EXPECT_DOUBLE_EQ(av.timing.fps, 25.0);
  EXPECT_DOUBLE_EQ(av.timing.sample_rate, 8000.0);
  EXPECT_EQ(TEST_host.optionDefaults["ramplet_volume"], "4");
  EXPECT_EQ(TEST_host.optionValues["ramplet_volume"],
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(core.getMemorySize(RETRO_MEMORY_SAVE_RAM), 32u);
  EXPECT_NE(saveRam(), nullptr);
  for (unsigned id : {RETRO_MEMORY_RTC, RETRO_MEMORY_SYSTEM_RAM, RETRO_MEMORY_VIDEO_RAM}) {
    EXPECT_EQ(core.getMemorySize(id), 0u) << id;
    EXPECT_EQ(core.getMemoryData(id), nullptr) << id;
  }
}

// The core's .info as RetroArch reads it: key = "value" lines, # comments.
std::map<std::string, std::string> TEST_readInfo(const char *path) {
  std::map<std::string, std::string> values;
  std::string text;
  EXPECT_TRUE(TGL_FILES_read(path, &text)) << path;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t equals = line.find(" = \"");
    if (line.empty() || line[0] == '#' || equals == std::string::npos || line.back() != '"')
      continue;
    std::string key = line.substr(0, equals);
    EXPECT_EQ(values.count(key), 0u) << key << " twice";
    values[key] = line.substr(equals + 4, line.size() - equals - 5);
  }
  return values;
}

// The .info beside the core names it as the core does, with the project's
// version (the one the core reports) and its licence, and tells RetroArch
// what the core does (without it RetroArch takes it for one without
// states).
TEST_F(RetroCore, InfoFileGivesTheProjectsVersionAndLicence) {
  std::map<std::string, std::string> info = TEST_readInfo(TEST_RETRO_INFO);
  struct retro_system_info system;
  core.getSystemInfo(&system);
  EXPECT_STREQ(system.library_version, TEST_PROJECT_VERSION);
  EXPECT_EQ(info["display_version"], TEST_PROJECT_VERSION);
  EXPECT_EQ(info["license"], "zlib");
  EXPECT_EQ(info["corename"], system.library_name);
  EXPECT_EQ(info["display_name"], system.library_name);
  EXPECT_EQ(info["supports_no_game"], "true");
  EXPECT_EQ(info["savestate"], "true");
  EXPECT_EQ(info["input_descriptors"], "true");
  EXPECT_EQ(info["core_options"], "true");
}

TEST_F(RetroCore, OneRunIsOneFrameOf64By64PixelsAnd320Samples) {
  loadGame();
  size_t stateSize = core.serializeSize();
  for (int f = 0; f < 3; f++) {
    TEST_retroRun(&core, 0);
    EXPECT_EQ(TEST_host.videoCalls, (unsigned)f + 1);
    EXPECT_EQ(TEST_host.inputPolls, (unsigned)f + 1);
    EXPECT_EQ(TEST_host.width, 64u);
    EXPECT_EQ(TEST_host.height, 64u);
    EXPECT_GE(TEST_host.pitch, 64u * 4);
    EXPECT_EQ(TEST_host.audio.size(), 640u);  // 320 stereo pairs
  }
  EXPECT_EQ(TEST_host.audioSingleCalls, 0u);
  EXPECT_EQ(core.serializeSize(), stateSize);
  // The colour expansion: the menu's white background, its grey bar (73)
  // and the black of the logo's letters.
  EXPECT_EQ(TEST_host.frame[63] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(TEST_host.frame[40 * 64 + 1] & 0xFFFFFF, 0x484848u);
  TEST_startGame();
  TGL_FE_MEM_runFrames(3, 0);
  EXPECT_EQ(TEST_host.frame, TEST_xrgbFromScreen(TGL_FE_MEM_screen));
}

// What each RetroPad button does: the console button it holds (-1: none)
// and the name RetroArch shows for it (NULL: none), the game's meaning of
// that button. A confirms and B goes back, as in RetroArch's own menu; the
// three buttons left over are C, which the game does not use.
const struct TEST_PadButton {
  unsigned padId;
  const char *padName;
  int button;
  const char *description;
} TEST_padButtons[] = {
    {RETRO_DEVICE_ID_JOYPAD_UP, "up", TGL_BUTTON_UP, "Up"},
    {RETRO_DEVICE_ID_JOYPAD_DOWN, "down", TGL_BUTTON_DOWN, "Down"},
    {RETRO_DEVICE_ID_JOYPAD_LEFT, "left", TGL_BUTTON_LEFT, "Left"},
    {RETRO_DEVICE_ID_JOYPAD_RIGHT, "right", TGL_BUTTON_RIGHT, "Right"},
    {RETRO_DEVICE_ID_JOYPAD_A, "A", TGL_BUTTON_A, "A (choose)"},
    {RETRO_DEVICE_ID_JOYPAD_B, "B", TGL_BUTTON_B, "B (back; hold: scroll, health bars)"},
    {RETRO_DEVICE_ID_JOYPAD_X, "X", TGL_BUTTON_C, "C (not used)"},
    {RETRO_DEVICE_ID_JOYPAD_Y, "Y", TGL_BUTTON_C, "C (not used)"},
    {RETRO_DEVICE_ID_JOYPAD_START, "START", TGL_BUTTON_C, "C (not used)"},
    {RETRO_DEVICE_ID_JOYPAD_SELECT, "SELECT", -1, NULL},
    {RETRO_DEVICE_ID_JOYPAD_L, "L", -1, NULL},
    {RETRO_DEVICE_ID_JOYPAD_R, "R", -1, NULL},
    {RETRO_DEVICE_ID_JOYPAD_L2, "L2", -1, NULL},
    {RETRO_DEVICE_ID_JOYPAD_R2, "R2", -1, NULL},
    {RETRO_DEVICE_ID_JOYPAD_L3, "L3", -1, NULL},
    {RETRO_DEVICE_ID_JOYPAD_R3, "R3", -1, NULL},
};

// Each RetroPad button alone, one frame: the console buttons it holds, read
// from the library's hold counters inside a save state.
TEST_F(RetroCore, EachRetroPadButtonHoldsItsConsoleButton) {
  loadGame();
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_FE_state(&blocks);
  size_t offset = TGL_FE_GF_STATE_HEADER_SIZE;
  uint8_t i = 0;
  while (i < count && blocks[i].data != (void *)_TGL_buttonStates) offset += blocks[i++].size;
  ASSERT_LT(i, count) << "the library's state lists its button counters";

  for (const auto &c : TEST_padButtons) {
    TEST_retroRun(&core, (uint16_t)(1u << c.padId));
    std::vector<uint8_t> bytes = state();
    for (int b = 0; b < TGL_BUTTON_COUNT; b++)
      EXPECT_EQ(bytes[offset + b], b == c.button ? 1 : 0)
          << "RetroPad " << c.padName << ", console button " << b;
    TEST_retroRun(&core, 0);  // released, so the next case starts at 0
  }
}

// The input descriptors: one for each RetroPad button that holds a console
// button, on the first pad, named as the table names it.
TEST_F(RetroCore, InputDescriptorsNameEachButtonByWhatItDoes) {
  loadGame();
  size_t named = 0;
  for (const auto &c : TEST_padButtons) {
    std::vector<std::string> found;
    for (const TEST_InputDescriptor &d : TEST_host.inputDescriptors)
      if (d.port == 0 && d.device == RETRO_DEVICE_JOYPAD && d.index == 0 && d.id == c.padId)
        found.push_back(d.description);
    if (c.description) {
      EXPECT_EQ(found, std::vector<std::string>{c.description}) << "RetroPad " << c.padName;
      named++;
    } else {
      EXPECT_TRUE(found.empty()) << "RetroPad " << c.padName << " does nothing";
    }
  }
  EXPECT_EQ(TEST_host.inputDescriptors.size(), named) << "no descriptor for anything else";
}

// The whole demo, frame by frame: the core's picture, samples and save
// memory against the in-memory front-end's. C goes round its three RetroPad
// buttons, one every 16 frames.
class RetroDemo : public RetroCore, public ::testing::WithParamInterface<const char *> {};

TEST_P(RetroDemo, ScreensSoundsAndSavesEqualTheInMemoryGame) {
  loadGame();
  std::vector<TGL_FILES_DemoRecord> records = TEST_loadDemo(GetParam());
  std::vector<uint8_t> buttons = TEST_demoButtons(records);
  TEST_SoundModel model;
  uint32_t f = 0, mismatches = 0, soundFrames = 0;
  bool saved = false;
  TEST_replayInMemory(records, (uint32_t)buttons.size(), [&]() {
    TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], f / 16));
    std::vector<int16_t> expected = model.frame(4);
    bool same = TEST_host.frame == TEST_xrgbFromScreen(TGL_FE_MEM_screen) &&
                TEST_host.audio == expected &&
                memcmp(saveRam(), TGL_FE_MEM_saveMemory, TGL_SAVE_SIZE) == 0;
    if (!same && mismatches++ < 3) ADD_FAILURE() << GetParam() << ": frame " << f << " differs";
    if (model.sound >= 0) soundFrames++;
    for (int i = 0; i < TGL_SAVE_SIZE; i++) saved = saved || TGL_FE_MEM_saveMemory[i] != 0;
    f++;
  });
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(f, buttons.size());
  // The demos reach play: sounds were heard and a best round was saved.
  EXPECT_GT(soundFrames, 100u);
  EXPECT_TRUE(saved);
}

// Save states taken along a real game: each brought back and run on with
// the same inputs gives the same pictures, samples and save bytes as the
// run that took it; the state taken then equals the one taken the first
// time. The first and a middle state run on to the end of the demo, the
// others 120 frames (as rewind and run-ahead use them).
TEST_P(RetroDemo, StatesBroughtBackRunOnIdentically) {
  loadGame();
  std::vector<uint8_t> buttons = TEST_demoButtons(TEST_loadDemo(GetParam()));
  const uint32_t every = 301;
  std::vector<uint64_t> hashes;
  std::vector<std::vector<uint8_t>> states;
  for (uint32_t f = 0; f < buttons.size(); f++) {
    if (f % every == 0) states.push_back(state());
    TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], 0));
    hashes.push_back(TEST_outputHash(saveRam()));
  }
  ASSERT_GT(states.size(), 10u);
  for (size_t s = 0; s < states.size(); s++) {
    ASSERT_TRUE(core.unserialize(states[s].data(), states[s].size())) << s;
    EXPECT_EQ(state(), states[s]) << "state " << s << " comes back as it was taken";
    uint32_t from = (uint32_t)s * every;
    bool whole = s == 0 || s == states.size() / 2;
    uint32_t to = whole ? (uint32_t)buttons.size() : std::min<uint32_t>(from + 120, buttons.size());
    uint32_t f = from;
    for (; f < to; f++) {
      TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], 0));
      if (TEST_outputHash(saveRam()) != hashes[f]) break;
    }
    EXPECT_EQ(f, to) << GetParam() << ": from the state of frame " << from << ", frame " << f
                     << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Demos, RetroDemo, ::testing::ValuesIn(TEST_demoNames));

// Where the parts of a core's state lie. The core's own blocks end it: the
// screen, the save memory, the sound playing (1 byte), its position (2) and
// the start-up and end flags (1 each).
const size_t TEST_CORE_OWN_SIZE = 64 * 64 + TGL_SAVE_SIZE + 1 + 2 + 1 + 1;

size_t TEST_listSize(const TGL_StateBlock *blocks, uint8_t count) {
  size_t size = 0;
  for (uint8_t i = 0; i < count; i++) size += blocks[i].size;
  return size;
}

// Offset in a state of the game global's block.
size_t TEST_gameOffset(size_t stateSize, const void *global) {
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_clientState(&blocks);
  size_t offset = stateSize - TEST_CORE_OWN_SIZE - TEST_listSize(blocks, count);
  for (uint8_t i = 0; i < count && blocks[i].data != global; i++) offset += blocks[i].size;
  return offset;
}

// The bytes of a 16-bit value as this machine lays them out.
std::vector<uint8_t> TEST_bytes16(uint16_t value) {
  std::vector<uint8_t> bytes(2);
  memcpy(bytes.data(), &value, 2);
  return bytes;
}

// A state of the core with some bytes changed, or cut or grown to a size.
struct TEST_BadState {
  const char *what;
  std::vector<uint8_t> bytes;
};

// Bad states, each refused: the issue's fixture (a state on the map made a
// round of 255 creeps, which the game then walks past the end of its creep
// array), out-of-range indices of the game and the core, another build's
// header, the wrong size. A refused state changes nothing: the core's state
// stays what it was and the next frames run as they would have.
TEST_F(RetroCore, HostileStatesAreRefusedAndTheGameRunsOnUntouched) {
  loadGame();
  std::vector<uint8_t> buttons = TEST_demoButtons(TEST_loadDemo(TEST_demoNames[0]));
  const size_t size = core.serializeSize();
  const size_t gameState = TEST_gameOffset(size, &RPL_gameState);
  const size_t creepCount = TEST_gameOffset(size, &RPL_creepCount);
  const size_t tiles = TEST_gameOffset(size, RPL_mapTiles);
  const size_t own = size - TEST_CORE_OWN_SIZE;
  const size_t sound = own + 64 * 64 + TGL_SAVE_SIZE, started = sound + 3;
  // The first state on the map with a tower built, and the first of a round
  // with a shot under way: its tower word's square.
  std::vector<uint8_t> onMap, inRound;
  size_t shooter = 0;
  uint32_t f = 0;
  for (; f < 2000; f++) {
    std::vector<uint8_t> bytes = state();
    for (size_t square = 0; square < RPL_MAP_SQUARES; square++) {
      uint16_t w;
      memcpy(&w, &bytes[tiles + 2 * square], sizeof w);
      if (!(w & RPL_TOWER_FLAG)) continue;
      if (onMap.empty() && bytes[gameState] == RPL_STATE_MAP) onMap = bytes;
      if (inRound.empty() && bytes[gameState] == RPL_STATE_ROUND && (w & RPL_TOWER_PROGRESS_MASK) &&
          bytes[creepCount] < RPL_MAX_CREEPS) {
        inRound = bytes;
        shooter = tiles + 2 * square;
      }
    }
    TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], 0));
  }
  ASSERT_FALSE(onMap.empty());
  ASSERT_FALSE(inRound.empty());
  const std::vector<uint8_t> now = state();

  std::vector<TEST_BadState> cases;
  auto add = [&](const char *what, const std::vector<uint8_t> &from,
                 std::vector<std::pair<size_t, uint8_t>> changes) {
    TEST_BadState bad = {what, from};
    for (const auto &change : changes) bad.bytes[change.first] = change.second;
    EXPECT_NE(bad.bytes, from) << what;
    cases.push_back(bad);
  };
  add("on the map, a round of 255 creeps", onMap,
      {{gameState, RPL_STATE_ROUND}, {creepCount, 255}});
  add("camera 255", onMap, {{TEST_gameOffset(size, &RPL_cameraPos), 255}});
  add("cursor 255", onMap, {{TEST_gameOffset(size, &RPL_cursorPos), 255}});
  uint16_t w;
  memcpy(&w, &inRound[shooter], sizeof w);
  std::vector<uint8_t> pastTheCreeps = TEST_bytes16(
      (uint16_t)((w & ~RPL_TOWER_TARGET_MASK) | inRound[creepCount] << RPL_TOWER_TARGET_SHIFT));
  add("a shot at the slot past the creeps", inRound,
      {{shooter, pastTheCreeps[0]}, {shooter + 1, pastTheCreeps[1]}});
  std::vector<uint8_t> length = TEST_bytes16(TGL_SOUND_LENGTH), one = TEST_bytes16(1);
  add("the sound 4", now, {{sound, 4}});
  add("the sound at sample 1024", now,
      {{sound, 0}, {sound + 1, length[0]}, {sound + 2, length[1]}});
  add("no sound at sample 1", now, {{sound, 0xFF}, {sound + 1, one[0]}, {sound + 2, one[1]}});
  add("ended before it started", now, {{started, 0}, {started + 1, 1}});
  add("another build's fingerprint", now,
      {{TGL_FE_GF_STATE_AT_FINGERPRINT, (uint8_t)(now[TGL_FE_GF_STATE_AT_FINGERPRINT] ^ 0x40)}});
  add("a bad magic", now, {{0, 'X'}});
  add("another format version", now, {{TGL_FE_GF_STATE_AT_FORMAT, TGL_FE_GF_STATE_FORMAT + 1}});
  cases.push_back({"truncated by a byte", std::vector<uint8_t>(now.begin(), now.end() - 1)});
  cases.push_back({"a byte longer", now});
  cases.back().bytes.push_back(0);
  cases.push_back({"only the header",
                   std::vector<uint8_t>(now.begin(), now.begin() + TGL_FE_GF_STATE_HEADER_SIZE)});
  cases.push_back({"empty", {}});

  // The frames from now on without any attempt.
  std::vector<uint64_t> expected;
  for (f = 2000; f < 2300; f++) {
    TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], 0));
    expected.push_back(TEST_outputHash(saveRam()));
  }
  ASSERT_TRUE(core.unserialize(now.data(), now.size()));
  for (const TEST_BadState &c : cases) {
    EXPECT_FALSE(core.unserialize(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size()))
        << c.what;
    EXPECT_EQ(state(), now) << c.what;
  }
  for (f = 2000; f < 2300; f++) {
    TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], 0));
    ASSERT_EQ(TEST_outputHash(saveRam()), expected[f - 2000]) << "frame " << f;
  }
  std::vector<uint8_t> small(size - 1);
  EXPECT_FALSE(core.serialize(small.data(), small.size()));
  // The states the bad ones were made from load.
  EXPECT_TRUE(core.unserialize(onMap.data(), onMap.size()));
  EXPECT_TRUE(core.unserialize(inRound.data(), inRound.size()));
}

// The front-end fills the save RAM after retro_load_game (from its .srm),
// before the first retro_run: the main menu's best round of map 1 already
// shows it in the first frame.
TEST_F(RetroCore, SaveRamFilledAfterLoadingIsTheGamesFromTheFirstFrame) {
  for (uint8_t best : {7, 42, 255}) {
    TEST_retroClose(&core);
    TEST_retroResetHost();
    std::string error;
    ASSERT_TRUE(TEST_retroOpen(TEST_RETRO_CORE, &core, &error)) << error;
    loadGame();
    uint8_t srm[TGL_SAVE_SIZE];
    for (int i = 0; i < TGL_SAVE_SIZE; i++) srm[i] = (uint8_t)(i == 0 ? best : 3 * i + 1);
    memcpy(saveRam(), srm, sizeof srm);
    TEST_retroRun(&core, 0);

    TEST_startGame();
    memcpy(TGL_FE_MEM_saveMemory, srm, sizeof srm);
    TGL_FE_MEM_runFrames(1, 0);
    EXPECT_EQ(TEST_host.frame, TEST_xrgbFromScreen(TGL_FE_MEM_screen)) << (int)best;
    TEST_startGame();
    TGL_FE_MEM_runFrames(1, 0);
    EXPECT_NE(TEST_host.frame, TEST_xrgbFromScreen(TGL_FE_MEM_screen)) << (int)best;
    EXPECT_EQ(memcmp(saveRam(), srm, sizeof srm), 0);
  }
}

// The volume option, set before the game and changed while it runs, in
// front-ends with and without option definitions: samples are the
// generator's times 32 times the level; an unknown value is the default 4.
TEST_F(RetroCore, VolumeOptionScalesTheSamples) {
  std::vector<TGL_FILES_DemoRecord> records = TEST_loadDemo(TEST_demoNames[0]);
  std::vector<uint8_t> buttons = TEST_demoButtons(records);
  for (unsigned optionsVersion : {1u, 0u}) {
    TEST_retroClose(&core);
    TEST_retroResetHost();
    TEST_host.coreOptionsVersion = optionsVersion;
    TEST_host.options["ramplet_volume"] = "8";
    std::string error;
    ASSERT_TRUE(TEST_retroOpen(TEST_RETRO_CORE, &core, &error)) << error;
    EXPECT_EQ(TEST_host.optionDefaults["ramplet_volume"], "4") << optionsVersion;
    loadGame();
    const struct {
      const char *value;
      uint8_t level;
    } levels[] = {{"8", 8}, {"0", 0}, {"3", 3}, {"9", 4}, {"", 4}, {"12", 4}, {"1", 1}};
    TEST_SoundModel model;
    uint32_t f = 0, mismatches = 0, loudFrames = 0;
    TEST_replayInMemory(records, 1400, [&]() {
      // A new value every 200 frames, seen from the next frame on.
      size_t l = f / 200;
      if (f % 200 == 0 && l > 0) {
        TEST_host.options["ramplet_volume"] = levels[l].value;
        TEST_host.optionsUpdated = true;
      }
      TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], 0));
      std::vector<int16_t> expected = model.frame(levels[l].level);
      if (TEST_host.audio != expected && mismatches++ < 3)
        ADD_FAILURE() << "options version " << optionsVersion << ", frame " << f << " at volume "
                      << levels[l].value;
      for (int16_t s : TEST_host.audio) loudFrames += s > 127 * 32 * 7;
      f++;
    });
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GT(loudFrames, 0u) << "level 8 reaches beyond level 7's range";
  }
}

// retro_reset starts the game again as at program start, keeping the save
// memory; so does a core shut down and started again in the same process.
TEST_F(RetroCore, ResetRestartsTheGameAndKeepsTheSaveMemory) {
  loadGame();
  std::vector<uint8_t> buttons = TEST_demoButtons(TEST_loadDemo(TEST_demoNames[0]));
  for (int restart = 0; restart < 2; restart++) {
    for (uint32_t f = 0; f < buttons.size(); f++)
      TEST_retroRun(&core, TEST_padFromButtonIds(buttons[f], 0));
    uint8_t srm[TGL_SAVE_SIZE];
    memcpy(srm, saveRam(), sizeof srm);
    if (restart == 0) {
      core.reset();
    } else {
      core.deinit();
      core.init();
      loadGame();
      memcpy(saveRam(), srm, sizeof srm);  // as the front-end loads its .srm again
    }
    EXPECT_EQ(memcmp(saveRam(), srm, sizeof srm), 0);
    TEST_startGame();
    memcpy(TGL_FE_MEM_saveMemory, srm, sizeof srm);
    for (int f = 0; f < 50; f++) {
      TEST_retroRun(&core, f == 20 ? TEST_padFromButtonIds(1 << TGL_BUTTON_RIGHT, 0) : 0);
      TGL_FE_MEM_runFrames(1, f == 20 ? 1 << TGL_BUTTON_RIGHT : 0);
      ASSERT_EQ(TEST_host.frame, TEST_xrgbFromScreen(TGL_FE_MEM_screen))
          << (restart ? "restarted" : "reset") << ", frame " << f;
    }
  }
}

}  // namespace
