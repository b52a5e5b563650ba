// The keyboard: the console buttons' keys, and the front-end keys for
// screenshots, volume, speed and pause with their messages and limits.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

class Keys : public TEST_E2E {
 protected:
  // optionLines: what the start prints about the arguments.
  void start(const std::vector<std::string> &args,
             const std::vector<std::string> &optionLines = {}) {
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, args));
    ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
    ASSERT_TRUE(TEST_expectLines(&program, optionLines));
    ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  }
  // Presses a front-end key: holds it until its message is printed (or, with
  // none expected, until frames show that passes have seen it held), keeps
  // holding for holdFrames more frames, releases it and waits until a pass
  // has seen it released.
  void press(const char *key, const char *message, uint32_t holdFrames = 0) {
    SCOPED_TRACE(std::string("key ") + key);
    ASSERT_TRUE(TEST_keyDown(key));
    if (message) {
      EXPECT_TRUE(TEST_expectLines(&program, {message}));
    } else {
      EXPECT_TRUE(TEST_waitFramesPass(program.window, 3));
    }
    if (holdFrames) {
      EXPECT_TRUE(TEST_waitFramesPass(program.window, holdFrames));
    }
    ASSERT_TRUE(TEST_keyUp(key));
    EXPECT_TRUE(TEST_waitFramesPass(program.window, 2));
  }
  // Takes a screenshot with T and returns its file name.
  std::string screenshot() {
    std::vector<std::string> before = TEST_listDir(dir, "ramplet_");
    EXPECT_TRUE(TEST_keyDown("t"));
    EXPECT_TRUE(TEST_expectLines(&program, {"screenshot taken"}));
    EXPECT_TRUE(TEST_keyUp("t"));
    for (const std::string &name : TEST_listDir(dir, "ramplet_"))
      if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    return before.empty() ? "" : before.back();
  }
};

// Every key of every direction, A and B counts as that button alone for as
// long as it is held (C's keys end the run; the start-up tests hold them).
TEST_F(Keys, ButtonKeys) {
  struct Case {
    const char *key;
    uint8_t button;
  };
  const Case cases[] = {
      {"w", TGL_BUTTON_UP},      {"Up", TGL_BUTTON_UP},       {"s", TGL_BUTTON_DOWN},
      {"Down", TGL_BUTTON_DOWN}, {"a", TGL_BUTTON_LEFT},      {"Left", TGL_BUTTON_LEFT},
      {"d", TGL_BUTTON_RIGHT},   {"Right", TGL_BUTTON_RIGHT}, {"j", TGL_BUTTON_A},
      {"y", TGL_BUTTON_A},       {"z", TGL_BUTTON_A},         {"k", TGL_BUTTON_B},
      {"x", TGL_BUTTON_B},
  };
  start({"-b4"});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(TEST_keyDown(c.key));
    std::vector<uint8_t> screen;
    // The counter climbs frame by frame while no other button counts.
    EXPECT_TRUE(TEST_waitScreen(
        program.window,
        [&](const std::vector<uint8_t> &s) {
          if (TEST_e2eButton(s, c.button) < 3) return false;
          for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++)
            if (b != c.button && TEST_e2eButton(s, b) != 0) return false;
          return true;
        },
        &screen));
    ASSERT_TRUE(TEST_keyUp(c.key));
    EXPECT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eButton(s, c.button) == 0;
    }));
  }
  quit();
}

// Volume and speed keys step one level per press and print their message;
// at a limit a press does nothing and prints nothing. A final screenshot
// line proves that nothing else was printed in between.
TEST_F(Keys, VolumeAndSpeedStepsAndLimits) {
  struct Step {
    const char *key;
    const char *message;  // null: nothing is printed
  };
  struct Case {
    const char *name;
    std::vector<std::string> args;
    const char *optionLine;  // what the start says about the arguments, or null
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"volume from 0",
       {"-v0"},
       nullptr,
       {{"u", nullptr},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", nullptr},
        {"u", "volume -"}}},
      {"volume repaired to 4",
       {"-v9"},
       "bad value -v9: -v takes 0 to 8, default 4",
       {{"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", "volume +"},
        {"i", nullptr}}},
      {"speed from 5",
       {"-b5"},
       nullptr,
       {{"m", nullptr},
        {"n", "speed -"},
        {"n", "speed -"},
        {"n", "speed -"},
        {"n", "speed -"},
        {"n", nullptr},
        {"m", "speed +"}}},
      {"speed repaired to 3",
       {"-b0"},
       "bad value -b0: -b takes 1 to 5, default 3",
       {{"m", "speed +"}, {"m", "speed +"}, {"m", nullptr}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    start(c.args,
          c.optionLine ? std::vector<std::string>{c.optionLine} : std::vector<std::string>{});
    for (const Step &s : c.steps) press(s.key, s.message);
    EXPECT_FALSE(screenshot().empty());
    quit();
    TEST_stop(&program);
    program = TEST_Program();
  }
}

// A held front-end key acts once, however long it is held.
TEST_F(Keys, HeldKeyActsOnce) {
  start({"-b5"});
  press("i", "volume +", 30);
  press("m", nullptr, 30);  // speed 5 is the limit: nothing, however long
  press("u", "volume -", 30);
  press("t", "screenshot taken", 30);
  EXPECT_EQ(TEST_listDir(dir, "ramplet_").size(), 1u);
  press("n", "speed -");
  quit();
}

// T writes "ramplet_" + the frame counter in four hex digits + ".ppm": a
// 12301-byte binary PPM of the screen the last frame drew, each colour
// index expanded as 3-bit red and green v * 36 (7: 255) and 2-bit blue
// v * 72 (3: 255).
TEST_F(Keys, ScreenshotFile) {
  start({});
  std::string name = screenshot();
  ASSERT_EQ(name.size(), 16u) << name;
  ASSERT_EQ(name.compare(0, 8, "ramplet_"), 0);
  ASSERT_EQ(name.compare(12, 4, ".ppm"), 0);
  for (int i = 8; i < 12; i++) EXPECT_TRUE(isxdigit((unsigned char)name[i]) && !isupper(name[i]));
  uint32_t counter = (uint32_t)strtoul(name.substr(8, 4).c_str(), nullptr, 16);

  std::string bytes = TEST_readFile(path(name));
  ASSERT_EQ(bytes.size(), 12301u);
  EXPECT_EQ(bytes.substr(0, 13), "P6 64 64 255\n");
  TEST_Picture ppm;
  ASSERT_TRUE(TEST_readPpm(path(name), &ppm));
  ASSERT_EQ(ppm.width, 64);
  ASSERT_EQ(ppm.height, 64);
  std::vector<uint8_t> screen;
  for (size_t i = 0; i < 64 * 64; i++) {
    const uint8_t *c = &ppm.rgb[3 * i];
    uint8_t index = TEST_indexFromRgb(c[0], c[1], c[2]);
    screen.push_back(index);
    uint8_t r = index >> 5, g = (index >> 2) & 7, b = index & 3;
    const uint8_t want[3] = {(uint8_t)(r == 7 ? 255 : r * 36), (uint8_t)(g == 7 ? 255 : g * 36),
                             (uint8_t)(b == 3 ? 255 : b * 72)};
    ASSERT_TRUE(c[0] == want[0] && c[1] == want[1] && c[2] == want[2])
        << "pixel " << i << " is " << (int)c[0] << "," << (int)c[1] << "," << (int)c[2];
  }
  // The picture is the one the client drew in the frame before the counter.
  EXPECT_EQ(TEST_e2eFrame(screen), counter - 1);
  EXPECT_EQ(screen[TEST_E2E_EXTENSION_Y * 64 + TEST_E2E_EXTENSION_X], TEST_E2E_EXTENSION_COLOR);
  // The frame's colour box: colour frame * 37 + 1 at x = frame % 48, row 24.
  uint32_t frame = counter - 1;
  EXPECT_EQ(screen[(size_t)(24 * 64 + frame % 48 + 3)], (uint8_t)(frame * 37 + 1));
  quit();
}

// P pauses and resumes: while paused the frame counter stands still (two
// screenshots get the same name), the held buttons are not counted, the
// window keeps showing the last frame, and the front-end keys still work.
TEST_F(Keys, PauseStopsTheFrameCounter) {
  start({});
  ASSERT_TRUE(TEST_keyDown("p"));
  ASSERT_TRUE(TEST_expectLines(&program, {"paused"}));
  ASSERT_TRUE(TEST_keyUp("p"));
  // The screenshot names the frame counter: the window shows the frame
  // before it from then on (waited for: the window may lag behind).
  std::string first = screenshot();
  uint32_t frame = (uint32_t)strtoul(first.substr(8, 4).c_str(), nullptr, 16) - 1;
  std::vector<uint8_t> shown;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [&](const std::vector<uint8_t> &s) { return TEST_e2eFrame(s) == frame; },
      &shown));
  // A held button is not counted while paused; a volume step proves that a
  // pass ran with it held (and that T was seen released).
  ASSERT_TRUE(TEST_keyDown("j"));
  ASSERT_TRUE(TEST_keyDown("i"));
  ASSERT_TRUE(TEST_expectLines(&program, {"volume +"}));
  ASSERT_TRUE(TEST_keyUp("i"));
  std::string second = screenshot();
  EXPECT_EQ(first, second);
  EXPECT_EQ(TEST_listDir(dir, "ramplet_"), std::vector<std::string>{first});
  std::vector<uint8_t> still;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &) { return true; }, &still));
  EXPECT_EQ(still, shown);
  EXPECT_EQ(TEST_e2eButton(still, TGL_BUTTON_A), 0);

  // Resumed, frames run again and the held button counts from 1.
  ASSERT_TRUE(TEST_keyDown("p"));
  ASSERT_TRUE(TEST_expectLines(&program, {"resumed"}));
  ASSERT_TRUE(TEST_keyUp("p"));
  std::vector<uint8_t> resumed;
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [&](const std::vector<uint8_t> &s) { return TEST_e2eFrame(s) > frame; },
      &resumed));
  EXPECT_EQ(TEST_e2eButton(resumed, TGL_BUTTON_A), TEST_e2eFrame(resumed) - frame);
  ASSERT_TRUE(TEST_keyUp("j"));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  std::string third = screenshot();
  EXPECT_GT(third, first);
  EXPECT_EQ(TEST_listDir(dir, "ramplet_").size(), 2u);
  quit();
}

}  // namespace
