// The save file "ramplet.sav" as seen from outside: read once at the first
// use, shorter and longer files, and a full 32-byte rewrite on every real
// change and on nothing else.
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

class Save : public TEST_E2E {
 protected:
  // Presses a button's key until the client has seen the press, then
  // releases it until the client has seen that.
  void press(const char *key, uint8_t button) {
    ASSERT_TRUE(TEST_keyDown(key));
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eButton(s, button) >= 1;
    }));
    ASSERT_TRUE(TEST_keyUp(key));
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eButton(s, button) == 0;
    }));
  }
  // The 32 save bytes the client shows, read from a frame after the first
  // (a window that has shown no frame yet looks like frame 0 with no byte
  // set).
  std::string shownBytes() {
    std::vector<uint8_t> s;
    EXPECT_TRUE(TEST_waitScreen(
        program.window, [](const std::vector<uint8_t> &x) { return TEST_e2eFrame(x) >= 1; }, &s));
    std::string bytes;
    for (uint8_t i = 0; i < 32; i++) bytes.push_back((char)TEST_e2eSaveByte(s, i));
    return bytes;
  }
};

std::string TEST_pattern(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; i++) bytes.push_back((char)(i * 7 + 1));
  return bytes;
}

// What the client reads from a file, and the file after its first change
// (A adds 1 to byte 0): always the 32 bytes of the save memory.
TEST_F(Save, FileSizesAndTheFirstChange) {
  struct Case {
    const char *name;
    bool present;
    std::string file;
  };
  const Case cases[] = {
      {"missing", false, ""},
      {"empty", true, ""},
      {"short", true, TEST_pattern(10)},
      {"exact", true, TEST_pattern(32)},
      {"long", true, TEST_pattern(40)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    remove(path("ramplet.sav").c_str());
    if (c.present) TEST_writeFile(path("ramplet.sav"), c.file);
    std::string memory = c.file.substr(0, 32);
    memory.resize(32, '\0');

    ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
    EXPECT_EQ(shownBytes(), memory);
    // Storing the value byte 0 already has writes nothing.
    press("k", TGL_BUTTON_B);
    bool exists = false;
    EXPECT_EQ(TEST_readFile(path("ramplet.sav"), &exists), c.file);
    EXPECT_EQ(exists, c.present);

    press("j", TGL_BUTTON_A);
    memory[0] = (char)(memory[0] + 1);
    EXPECT_EQ(TEST_readFile(path("ramplet.sav")), memory);
    EXPECT_EQ(shownBytes(), memory);
    TEST_stop(&program);
    program = TEST_Program();
  }
}

// The file is read once: changes made to it during the run are not seen,
// and the next change writes the run's own memory over them. A file removed
// during the run comes back only with the next change.
TEST_F(Save, FileIsReadOnceAndRewrittenOnChange) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
  press("j", TGL_BUTTON_A);
  std::string memory(32, '\0');
  memory[0] = 1;
  ASSERT_EQ(TEST_readFile(path("ramplet.sav")), memory);

  TEST_writeFile(path("ramplet.sav"), std::string(32, '\x55'));
  press("k", TGL_BUTTON_B);
  EXPECT_EQ(TEST_readFile(path("ramplet.sav")), std::string(32, '\x55'));
  press("j", TGL_BUTTON_A);
  memory[0] = 2;
  EXPECT_EQ(TEST_readFile(path("ramplet.sav")), memory);

  remove(path("ramplet.sav").c_str());
  press("k", TGL_BUTTON_B);
  EXPECT_FALSE(TEST_fileExists(path("ramplet.sav")));
  press("j", TGL_BUTTON_A);
  memory[0] = 3;
  EXPECT_EQ(TEST_readFile(path("ramplet.sav")), memory);

  // Nothing is written at the end of the run.
  remove(path("ramplet.sav").c_str());
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  EXPECT_FALSE(TEST_fileExists(path("ramplet.sav")));

  // The next run starts from no file at all.
  program = TEST_Program();
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
  EXPECT_EQ(shownBytes(), std::string(32, '\0'));
}

}  // namespace
