#include "sdl_test_support.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>

#include "test_client.h"
#include "tgl_internal.h"

uint8_t TEST_SDL_keys[SDL_NUM_SCANCODES];
uint8_t TEST_SDL_pad[SDL_CONTROLLER_BUTTON_MAX];

void TEST_SDL_reset(void) {
  _TGL_frame = 0;
  memset(_TGL_buttonStates, 0, sizeof _TGL_buttonStates);
  _TGL_currentRandom = 0;
  memset(_TGL_saveMemory, 0, sizeof _TGL_saveMemory);
  _TGL_saveMemoryLoaded = 0;
  TEST_clientReset();

  TGL_FE_GF_closeDemoFile();
  memset(TGL_FE_GF_parameters, 0, sizeof TGL_FE_GF_parameters);
  TGL_FE_GF_running = 1;
  TGL_FE_GF_paused = 0;
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_nextFrameTime = 0;
  TGL_FE_GF_keyStates = 0;
  TGL_FE_GF_frameTimes = 0;
  TGL_FE_GF_demoNextFrame = 0;
  TGL_FE_GF_demoNextButtons = 0;
  TGL_FE_GF_buttonStates = 0;
  TGL_FE_GF_demoSkippedLines = 0;
  memset(_TGL_FE_saveMemory, 0, sizeof _TGL_FE_saveMemory);
  _TGL_FE_saveMemoryLoaded = 0;
  memset(TGL_FE_GF_screen, 0, sizeof TGL_FE_GF_screen);

  memset(TEST_SDL_keys, 0, sizeof TEST_SDL_keys);
  memset(TEST_SDL_pad, 0, sizeof TEST_SDL_pad);
  SDL_keyboardState = TEST_SDL_keys;
  SDL_controller = NULL;
  TGL_FE_GF_controllerOverride = TEST_SDL_pad;
  SDL_currentSound = -1;
  SDL_soundPosition = 0;
  SDL_volume = 4;
}

std::string TEST_SDL_readFile(const char *name) {
  FILE *f = fopen(name, "rb");
  if (!f) return "<missing>";
  std::string bytes;
  int c;
  while ((c = getc(f)) != EOF) bytes.push_back((char)c);
  fclose(f);
  return bytes;
}

void TEST_SDL_writeFile(const char *name, const std::string &bytes) {
  FILE *f = fopen(name, "wb");
  ASSERT_NE(f, nullptr) << name;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

bool TEST_SDL_exists(const char *name) {
  return std::filesystem::exists(name);
}

void TEST_SDL_FileTest::SetUp() {
  previousDir = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "tgl_sdl_XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  ASSERT_NE(mkdtemp(buffer.data()), nullptr);
  dir = buffer.data();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  TEST_SDL_reset();
}

void TEST_SDL_FileTest::TearDown() {
  TGL_FE_GF_closeDemoFile();
  if (!previousDir.empty()) {
    EXPECT_EQ(chdir(previousDir.c_str()), 0);
  }
  if (!dir.empty()) std::filesystem::remove_all(dir);
}
