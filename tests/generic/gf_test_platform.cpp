/*
 * Builds a front-end platform whose inputs are plain globals: the table starts from the POSIX
 * calls, then the key, clock, rewind, save-file and identity entries are replaced by functions
 * that read those globals. TEST_GF_reset restores the globals and hands the table to the layer, so
 * it comes before a test sets its own values. The file fixture wraps this in a temporary working
 * directory.
 */
#include "gf_test_platform.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "test_client.h"
#include "tgl_files.h"

uint8_t TEST_GF_keys[256];
uint32_t TEST_GF_time;
uint32_t TEST_GF_rewindPolls;
uint8_t TEST_GF_rewindPollAnswer = 1;
uint8_t (*TEST_GF_rewindPollHook)(void);
const char *TEST_GF_clientName = "ramplet";

// The client's name: the game's, unless a test names it otherwise.
const char *TGL_clientName(void) {
  return TEST_GF_clientName;
}

static uint8_t TEST_GF_keyPressed(uint8_t keyChar) {
  return TEST_GF_keys[keyChar];
}

static uint32_t TEST_GF_microseconds(void) {
  return TEST_GF_time;
}

static uint8_t TEST_GF_rewindPoll(void) {
  TEST_GF_rewindPolls++;
  // The count is raised before the hook runs, so a hook that reads TEST_GF_rewindPolls sees 1 on
  // the first call after a reset.
  if (TEST_GF_rewindPollHook) return TEST_GF_rewindPollHook();
  return TEST_GF_rewindPollAnswer;
}

const char *TEST_GF_saveName;

// The save file calls on the layer's name, or on TEST_GF_saveName.
static uint8_t TEST_GF_saveFileRead(const char *name, uint8_t *bytes, uint8_t size) {
  return TGL_FE_POSIX_saveFileRead(TEST_GF_saveName ? TEST_GF_saveName : name, bytes, size);
}

static uint8_t TEST_GF_saveFileWrite(const char *name, const uint8_t *bytes, uint8_t size) {
  return TGL_FE_POSIX_saveFileWrite(TEST_GF_saveName ? TEST_GF_saveName : name, bytes, size);
}

uint32_t TEST_GF_identity;

static uint32_t TEST_GF_programIdentity(void) {
  return TEST_GF_identity;
}

// Static because the layer is handed a pointer to it, which must stay valid after TEST_GF_platform
// returns.
static TGL_FE_GF_Platform TEST_GF_table;

const TGL_FE_GF_Platform *TEST_GF_platform(void) {
  TGL_FE_GF_Platform *t = &TEST_GF_table;
  // Must come before the assignments, which replace entries that it fills.
  TGL_FE_POSIX_fillTable(t);
  t->keyPressed = TEST_GF_keyPressed;
  t->microseconds = TEST_GF_microseconds;
  t->rewindPoll = TEST_GF_rewindPoll;
  t->saveFileRead = TEST_GF_saveFileRead;
  t->saveFileWrite = TEST_GF_saveFileWrite;
  t->programIdentity = TEST_GF_programIdentity;
  return t;
}

void TEST_GF_fillSamples(int16_t *out, uint32_t count) {
  TGL_FE_GF_takeVolume();
  TGL_FE_GF_fillSound(out, count);
}

void TEST_GF_reset(void) {
  TGL_FE_reset();
  TEST_clientReset();

  TGL_FE_POSIX_reset();
  TGL_FE_GF_reset();
  TGL_FE_GF_setPlatform(TEST_GF_platform());
  TGL_FE_GF_applyOptions();

  memset(TEST_GF_keys, 0, sizeof TEST_GF_keys);
  TEST_GF_time = 0;
  TEST_GF_rewindPolls = 0;
  TEST_GF_rewindPollAnswer = 1;
  TEST_GF_rewindPollHook = NULL;
  TEST_GF_saveName = NULL;
  TEST_GF_clientName = "ramplet";
  TEST_GF_identity = 1;
}

std::string TEST_GF_readFile(const char *name) {
  std::string bytes;
  return TGL_FILES_read(name, &bytes) ? bytes : "<missing>";
}

void TEST_GF_writeFile(const char *name, const std::string &bytes) {
  // A failed assertion leaves only this function; the calling test is marked failed but runs on.
  ASSERT_TRUE(TGL_FILES_write(name, bytes)) << name;
}

bool TEST_GF_exists(const char *name) {
  return std::filesystem::exists(name);
}

void TEST_GF_FileTest::SetUp() {
  previousDir = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "tgl_gf_XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable copy with a terminating zero.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  ASSERT_NE(mkdtemp(buffer.data()), nullptr);
  dir = buffer.data();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  TEST_GF_reset();
}

void TEST_GF_FileTest::TearDown() {
  TGL_FE_POSIX_reset();
  // The process leaves the temporary directory before it is removed. An empty string means SetUp
  // ended before setting that path.
  if (!previousDir.empty()) {
    EXPECT_EQ(chdir(previousDir.c_str()), 0);
  }
  if (!dir.empty()) std::filesystem::remove_all(dir);
}
