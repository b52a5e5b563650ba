// The libretro core in the real RetroArch, headless: null video, audio,
// input and menu drivers, and a configuration of the test's own in a
// temporary home. RetroArch runs the core for N frames without input and
// writes a PNG screenshot of the core's last frame, which must be the
// in-memory game's screen after N frames; the ".srm" it keeps holds the 32
// save bytes, and bytes put there beforehand are the game's from its first
// frame.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "play.h"
#include "retro_host.h"
#include "rpl.h"
#include "tgl.h"
#include "tgl_files.h"
#include "tgl_memory.h"

namespace {

// A deadline far beyond the second a run takes, for a busy machine.
const int TEST_RETROARCH_DEADLINE_SECONDS = 120;

// The file's bytes, or "" when it cannot be read.
std::string TEST_readFile(const std::string &path) {
  std::string bytes;
  return TGL_FILES_read(path.c_str(), &bytes) ? bytes : std::string();
}

// The in-memory game's screen after frames frames without input, from the
// save memory srm, as RGB bytes expanded as the core expands them.
std::vector<uint8_t> TEST_expectedPicture(uint32_t frames, const uint8_t *srm) {
  TEST_startGame();
  memcpy(TGL_FE_MEM_saveMemory, srm, TGL_SAVE_SIZE);
  TGL_FE_MEM_runFrames(frames, 0);
  std::vector<uint8_t> rgb(3 * TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT);
  for (int i = 0; i < TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT; i++)
    TGL_colorToRGB(TGL_FE_MEM_screen[i], &rgb[3 * i], &rgb[3 * i + 1], &rgb[3 * i + 2]);
  return rgb;
}

class RetroArch : public ::testing::Test {
 protected:
  std::string home;

  void SetUp() override {
    char dir[] = "/tmp/ramplet_retroarch_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    home = dir;
    for (const char *sub : {"/saves", "/states", "/system", "/shots", "/.config"})
      ASSERT_EQ(mkdir((home + sub).c_str(), 0700), 0);
    // Everything RetroArch reads or writes stays in the temporary home.
    std::string config =
        "video_driver = \"null\"\n"
        "audio_driver = \"null\"\n"
        "input_driver = \"null\"\n"
        "joypad_driver = \"null\"\n"
        "menu_driver = \"null\"\n"
        "midi_driver = \"null\"\n"
        "camera_driver = \"null\"\n"
        "location_driver = \"null\"\n"
        "config_save_on_exit = \"false\"\n"
        "core_updater_auto_extract_archive = \"false\"\n"
        // A state under the auto-load name is loaded at start (an entry
        // slot needs content, which this core has none of).
        "savestate_auto_load = \"true\"\n"
        "savestate_auto_save = \"false\"\n"
        "history_list_enable = \"false\"\n"
        "savefile_directory = \"" +
        home + "/saves\"\n" + "savestate_directory = \"" + home + "/states\"\n" +
        "system_directory = \"" + home + "/system\"\n" + "screenshot_directory = \"" + home +
        "/shots\"\n" +
        // The core and its .info in RetroArch's own directories: the .info
        // tells it that the core has save states.
        "libretro_directory = \"" + TEST_CORE_DIR + "\"\n" + "libretro_info_path = \"" +
        TEST_CORE_DIR + "\"\n";
    ASSERT_TRUE(TGL_FILES_write((home + "/retroarch.cfg").c_str(), config));
  }

  void TearDown() override {
    if (!HasFailure()) {
      std::string command = "rm -rf '" + home + "'";
      EXPECT_EQ(system(command.c_str()), 0);
    } else {
      printf("RetroArch's files are kept in %s\n", home.c_str());
    }
  }

  // Runs RetroArch on the core for frames frames; returns its exit status
  // (-1 when it had to be killed or could not start).
  // Extra lines for retroarch.cfg, read by the next run.
  void appendConfig(const std::string &lines) {
    std::string config = TEST_readFile(home + "/retroarch.cfg");
    ASSERT_TRUE(TGL_FILES_write((home + "/retroarch.cfg").c_str(), config + lines));
  }

  int runRetroArch(uint32_t frames, const std::string &screenshot) {
    std::vector<std::string> args = {"retroarch",
                                     "--verbose",
                                     "--config=" + home + "/retroarch.cfg",
                                     "-L",
                                     TEST_RETRO_CORE,
                                     "--max-frames=" + std::to_string(frames),
                                     "--max-frames-ss",
                                     "--max-frames-ss-path=" + screenshot};
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(&a[0]);
    argv.push_back(NULL);
    std::string log = home + "/retroarch.log";
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      int devnull = open("/dev/null", O_RDONLY);
      if (devnull >= 0) dup2(devnull, 0);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
#ifdef TEST_RETRO_PRELOAD
      // The sanitized core needs the sanitizer's runtime loaded first;
      // RetroArch's own leaks are not the core's.
      setenv("LD_PRELOAD", TEST_RETRO_PRELOAD, 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
      execvp(argv[0], argv.data());
      _exit(127);
    }
    time_t deadline = time(NULL) + TEST_RETROARCH_DEADLINE_SECONDS;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (time(NULL) > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "RetroArch still ran after " << TEST_RETROARCH_DEADLINE_SECONDS << " s";
        return -1;
      }
      usleep(20000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Frame counts where the menu's wave shows a different picture one frame
// before and after, so the screenshot pins the exact frame; save memory
// absent (RetroArch creates it) or put in place beforehand.
TEST_F(RetroArch, ScreenshotAfterNFramesIsTheGamesAndTheSrmHoldsTheSaveBytes) {
  const struct {
    uint32_t frames;
    bool srmBefore;
    uint8_t best;  // byte 0: the best round of map 1, shown in the main menu
  } cases[] = {{1, false, 0}, {45, true, 9}, {203, true, 200}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames");
    uint8_t srm[TGL_SAVE_SIZE] = {0};
    std::string srmPath = home + "/saves/ramplet.srm";
    remove(srmPath.c_str());
    if (c.srmBefore) {
      for (int i = 0; i < TGL_SAVE_SIZE; i++) srm[i] = (uint8_t)(i == 0 ? c.best : 5 * i);
      ASSERT_TRUE(TGL_FILES_write(srmPath.c_str(), std::string((const char *)srm, sizeof srm)));
    }
    std::string shot = home + "/shots/frame" + std::to_string(c.frames) + ".png";
    ASSERT_EQ(runRetroArch(c.frames, shot), 0) << TEST_readFile(home + "/retroarch.log");

    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(TGL_FILES_readPng(shot.c_str(), &width, &height, &rgb))
        << "no screenshot\n"
        << TEST_readFile(home + "/retroarch.log");
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    std::vector<uint8_t> expected = TEST_expectedPicture(c.frames, srm);
    EXPECT_TRUE(rgb == expected) << "the screenshot differs from the game's frame " << c.frames;
    EXPECT_NE(expected, TEST_expectedPicture(c.frames + 1, srm));
    if (c.frames > 1) {
      EXPECT_NE(expected, TEST_expectedPicture(c.frames - 1, srm));
    }
    if (c.srmBefore) {
      uint8_t none[TGL_SAVE_SIZE] = {0};
      EXPECT_NE(expected, TEST_expectedPicture(c.frames, none)) << "the save bytes show";
    }
    EXPECT_EQ(TEST_readFile(srmPath), std::string((const char *)srm, sizeof srm));
  }
}

// A state taken by another libretro front-end (the tests' own) in the middle
// of a round: RetroArch loads it at start and runs on to the same picture
// and save bytes as that front-end does from it.
TEST_F(RetroArch, AStateFromAnotherFrontEndRunsOnIdentically) {
  TEST_retroResetHost();
  TEST_RetroCore core;
  std::string error;
  ASSERT_TRUE(TEST_retroOpen(TEST_RETRO_CORE, &core, &error)) << error;
  ASSERT_TRUE(core.loadGame(NULL));
  std::vector<TGL_FILES_DemoRecord> records;
  std::string demo = std::string(TEST_PLAY_DIR) + "/demos/map1_guard_cannon_ice.rec";
  ASSERT_TRUE(TGL_FILES_readDemo(demo.c_str(), &records));
  // The state's frame: the first after frame 2000 in which a round runs with
  // creeps on the map (found on the in-memory game).
  uint32_t stateFrame = 0, f = 0;
  TEST_replayInMemory(records, records.back().frame + 1, [&]() {
    f++;
    if (!stateFrame && f > 2000 && RPL_gameState == RPL_STATE_ROUND && RPL_creepCount > 3)
      stateFrame = f;
  });
  ASSERT_NE(stateFrame, 0u);
  size_t next = 0;
  uint8_t held = 0;
  for (f = 0; f < stateFrame; f++) {
    if (next < records.size() && records[next].frame <= f) held = records[next++].buttons;
    TEST_retroRun(&core, TEST_padFromButtonIds(TGL_FE_GF_buttonsFromDemoByte(held), 0));
  }
  std::string state(core.serializeSize(), 0);
  ASSERT_TRUE(core.serialize(&state[0], state.size()));
  ASSERT_TRUE(TGL_FILES_write((home + "/states/ramplet.state.auto").c_str(), state));
  // RetroArch reads the state file on a task thread of its own and puts the
  // state in between two frames once it is read, which on a busy machine
  // can be some frames into the run. So its screenshot after N frames must
  // be the picture of one of the first N - 1 frames that follow the state
  // here, and its .srm the save bytes of that frame.
  const uint32_t frames = 1500;
  std::vector<std::string> pictures, saves;
  for (f = 0; f < frames; f++) {
    TEST_retroRun(&core, 0);
    std::string rgb;
    for (uint32_t p : TEST_host.frame) {
      rgb.push_back((char)(uint8_t)(p >> 16));
      rgb.push_back((char)(uint8_t)(p >> 8));
      rgb.push_back((char)(uint8_t)p);
    }
    pictures.push_back(rgb);
    saves.push_back(
        std::string((const char *)core.getMemoryData(RETRO_MEMORY_SAVE_RAM), TGL_SAVE_SIZE));
  }
  TEST_retroClose(&core);
  ASSERT_NE(pictures[0], pictures[1]) << "the round moves from frame to frame";

  std::string shot = home + "/shots/state.png";
  ASSERT_EQ(runRetroArch(frames, shot), 0) << TEST_readFile(home + "/retroarch.log");
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(TGL_FILES_readPng(shot.c_str(), &width, &height, &rgb))
      << "no screenshot\n"
      << TEST_readFile(home + "/retroarch.log");
  std::string picture(rgb.begin(), rgb.end());
  std::string srm = TEST_readFile(home + "/saves/ramplet.srm");
  bool pictureFound = false, savesMatch = false;
  for (uint32_t k = 0; k + 1 < frames; k++) {
    if (pictures[k] != picture) continue;
    pictureFound = true;
    savesMatch = savesMatch || saves[k] == srm;
  }
  EXPECT_TRUE(pictureFound) << "RetroArch's last frame is none of the frames after the state\n"
                            << TEST_readFile(home + "/retroarch.log");
  EXPECT_TRUE(savesMatch) << "the .srm is not the save memory of that frame";
  EXPECT_EQ(srm.size(), (size_t)TGL_SAVE_SIZE);
}

// RetroArch's remote RetroPad: a process of the test holds the pad's A (the
// right face button, RetroArch's own confirm) down by UDP on the loopback
// interface for as long as RetroArch runs. The game sees its A and starts
// MAP 1. The frame the first packet arrives in is RetroArch's, but from any
// frame on a held A gives the same picture a few frames later (A starts the
// map once; held on, it opens nothing), which the screenshot must be; a held
// B or C leaves the main menu otherwise.
TEST_F(RetroArch, RemoteRetroPadAStartsTheFirstMap) {
  const uint32_t frames = 20000;
  auto screenWithFrom = [&](uint8_t button, uint32_t from) {
    uint8_t none[TGL_SAVE_SIZE] = {0};
    TEST_startGame();
    memcpy(TGL_FE_MEM_saveMemory, none, sizeof none);
    TGL_FE_MEM_runFrames(from, 0);
    TGL_FE_MEM_runFrames(frames - from, (uint8_t)(1 << button));
    std::string rgb;
    for (int i = 0; i < TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT; i++) {
      uint8_t c[3];
      TGL_colorToRGB(TGL_FE_MEM_screen[i], &c[0], &c[1], &c[2]);
      rgb.append((const char *)c, 3);
    }
    return rgb;
  };
  std::string expected = screenWithFrom(TGL_BUTTON_A, 0);
  for (uint32_t from : {1u, 777u, frames / 2, frames - 10})
    ASSERT_EQ(screenWithFrom(TGL_BUTTON_A, from), expected) << "A held from frame " << from;
  ASSERT_EQ(RPL_gameState, RPL_STATE_MAP);
  ASSERT_NE(screenWithFrom(TGL_BUTTON_A, frames), expected) << "the menu without A looks otherwise";
  for (uint8_t other : {TGL_BUTTON_B, TGL_BUTTON_C})
    ASSERT_NE(screenWithFrom(other, 0), expected) << "button " << (int)other << " held";

  uint16_t port = (uint16_t)(40000 + getpid() % 20000);
  appendConfig(
      "network_remote_enable = \"true\"\n"
      "network_remote_enable_user_p1 = \"true\"\n"
      "network_remote_base_port = \"" +
      std::to_string(port) + "\"\n");
  pid_t sender = fork();
  ASSERT_GE(sender, 0);
  if (sender == 0) {
    // RetroArch's remote message: port, device, index, id (native ints)
    // and the 16-bit state.
    struct {
      int port, device, index, id;
      uint16_t state;
    } message = {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A, 1};
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // At most the RetroArch deadline, one message every 2 ms; the test ends
    // it sooner.
    for (int i = 0; fd >= 0 && i < TEST_RETROARCH_DEADLINE_SECONDS * 500; i++) {
      sendto(fd, &message, sizeof message, 0, (const struct sockaddr *)&to, sizeof to);
      usleep(2000);
    }
    _exit(0);
  }
  std::string shot = home + "/shots/remote.png";
  int status = runRetroArch(frames, shot);
  kill(sender, SIGKILL);
  waitpid(sender, NULL, 0);
  ASSERT_EQ(status, 0) << TEST_readFile(home + "/retroarch.log");
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(TGL_FILES_readPng(shot.c_str(), &width, &height, &rgb))
      << "no screenshot\n"
      << TEST_readFile(home + "/retroarch.log");
  EXPECT_TRUE(std::string(rgb.begin(), rgb.end()) == expected)
      << "the screenshot is not MAP 1 as A leaves it\n"
      << TEST_readFile(home + "/retroarch.log");
}

}  // namespace
