// Key and controller mapping to the console buttons, key press detection
// and the front-end keys.
#include <string>

#include "sdl_test_support.h"

namespace {

const int NONE = -1;

struct KeyCase {
  uint8_t button;
  int scancode;    // keyboard key that presses it, or NONE
  int controller;  // controller button that presses it, or NONE
};

// Every key of every button.
const KeyCase keyCases[] = {
    {TGL_BUTTON_UP, SDL_SCANCODE_W, NONE},
    {TGL_BUTTON_UP, SDL_SCANCODE_UP, NONE},
    {TGL_BUTTON_UP, NONE, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {TGL_BUTTON_DOWN, SDL_SCANCODE_S, NONE},
    {TGL_BUTTON_DOWN, SDL_SCANCODE_DOWN, NONE},
    {TGL_BUTTON_DOWN, NONE, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {TGL_BUTTON_LEFT, SDL_SCANCODE_A, NONE},
    {TGL_BUTTON_LEFT, SDL_SCANCODE_LEFT, NONE},
    {TGL_BUTTON_LEFT, NONE, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {TGL_BUTTON_RIGHT, SDL_SCANCODE_D, NONE},
    {TGL_BUTTON_RIGHT, SDL_SCANCODE_RIGHT, NONE},
    {TGL_BUTTON_RIGHT, NONE, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {TGL_BUTTON_A, SDL_SCANCODE_J, NONE},
    {TGL_BUTTON_A, SDL_SCANCODE_Y, NONE},
    {TGL_BUTTON_A, SDL_SCANCODE_Z, NONE},
    {TGL_BUTTON_A, NONE, SDL_CONTROLLER_BUTTON_X},
    {TGL_BUTTON_B, SDL_SCANCODE_K, NONE},
    {TGL_BUTTON_B, SDL_SCANCODE_X, NONE},
    {TGL_BUTTON_B, NONE, SDL_CONTROLLER_BUTTON_Y},
    {TGL_BUTTON_B, NONE, SDL_CONTROLLER_BUTTON_B},
    {TGL_BUTTON_C, SDL_SCANCODE_L, NONE},
    {TGL_BUTTON_C, SDL_SCANCODE_C, NONE},
    {TGL_BUTTON_C, NONE, SDL_CONTROLLER_BUTTON_A},
    {TGL_BUTTON_C, NONE, SDL_CONTROLLER_BUTTON_START},
};

TEST(ButtonMapping, EachKeyPressesExactlyItsButton) {
  for (const KeyCase &c : keyCases) {
    TEST_SDL_reset();
    if (c.scancode != NONE) TEST_SDL_keys[c.scancode] = 1;
    if (c.controller != NONE) TEST_SDL_pad[c.controller] = 1;
    SCOPED_TRACE("scancode " + std::to_string(c.scancode) + " controller " +
                 std::to_string(c.controller));
    for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++)
      EXPECT_EQ(TGL_FE_buttonPressed(b) != 0, b == c.button) << "button " << int(b);
  }
}

TEST(ButtonMapping, NothingHeldPressesNothing) {
  TEST_SDL_reset();
  // Keys with no button, including the front-end keys and Escape.
  for (int code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P, SDL_SCANCODE_T, SDL_SCANCODE_E,
                   SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE})
    TEST_SDL_keys[code] = 1;
  TEST_SDL_pad[SDL_CONTROLLER_BUTTON_BACK] = 1;
  TEST_SDL_pad[SDL_CONTROLLER_BUTTON_GUIDE] = 1;
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) EXPECT_EQ(TGL_FE_buttonPressed(b), 0) << int(b);
  TEST_SDL_keys[SDL_SCANCODE_J] = 1;
  for (int b : {7, 8, 255}) EXPECT_EQ(TGL_FE_buttonPressed((uint8_t)b), 0) << b;
}

TEST(ButtonMapping, ControllerButtonsAreUpWithoutController) {
  TEST_SDL_reset();
  TGL_FE_GF_controllerOverride = NULL;
  SDL_controller = NULL;
  EXPECT_EQ(TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_A), 0);
  for (uint8_t k : {'U', 'D', 'L', 'R', 'X', 'Y', 'Z'})
    EXPECT_EQ(TGL_FE_GF_keyPressed((uint8_t)k), 0) << k;
  // No key state at all reads as every key up.
  SDL_keyboardState = NULL;
  for (uint8_t k : {'a', 'z', 'E', 'U'}) EXPECT_EQ(TGL_FE_GF_keyPressed((uint8_t)k), 0) << k;
}

TEST(ButtonMapping, KeyCharacters) {
  TEST_SDL_reset();
  TEST_SDL_keys[SDL_SCANCODE_ESCAPE] = 1;
  EXPECT_NE(TGL_FE_GF_keyPressed('E'), 0);
  TEST_SDL_keys[SDL_SCANCODE_Q] = 1;
  EXPECT_NE(TGL_FE_GF_keyPressed('q'), 0);
  EXPECT_EQ(TGL_FE_GF_keyPressed('r'), 0);
  // Other characters are never held, whatever is down.
  for (int code = 0; code < SDL_NUM_SCANCODES; code++) TEST_SDL_keys[code] = 1;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++) TEST_SDL_pad[b] = 1;
  const uint8_t others[] = {0, '0', 'A', 'Q', '{', '`', 200};
  for (uint8_t k : others) EXPECT_EQ(TGL_FE_GF_keyPressed(k), 0) << int(k);
}

TEST(ButtonMapping, ReplayBitsAddToKeys) {
  TEST_SDL_reset();
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) {
    TGL_FE_GF_buttonStates = (uint8_t)(1 << TGL_FE_GF_demoBits[b]);
    TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_OFF;
    EXPECT_EQ(TGL_FE_buttonPressed(b), 0) << "not replaying, button " << int(b);
    TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_HELD;
    for (uint8_t other = 0; other < TGL_BUTTON_COUNT; other++)
      EXPECT_EQ(TGL_FE_buttonPressed(other) != 0, other == b) << int(b) << " " << int(other);
  }
  // The bits in the button byte: up 0, right 1, down 2, left 3, A 4, B 5, C 6.
  TGL_FE_GF_buttonStates = 0x02;
  EXPECT_NE(TGL_FE_buttonPressed(TGL_BUTTON_RIGHT), 0);
  TGL_FE_GF_buttonStates = 0x20;
  TEST_SDL_keys[SDL_SCANCODE_K] = 1;
  EXPECT_NE(TGL_FE_buttonPressed(TGL_BUTTON_B), 0);
}

TEST(HandleKey, PressHeldRelease) {
  TEST_SDL_reset();
  for (uint8_t position : {0, 5, 7}) {
    TGL_FE_GF_keyStates = 0;
    TEST_SDL_keys[SDL_SCANCODE_G] = 0;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 0);
    TEST_SDL_keys[SDL_SCANCODE_G] = 1;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 1);
    EXPECT_EQ(TGL_FE_GF_keyStates, 1u << position);
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 2);
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 2);
    TEST_SDL_keys[SDL_SCANCODE_G] = 0;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 0);
    EXPECT_EQ(TGL_FE_GF_keyStates, 0u);
    TEST_SDL_keys[SDL_SCANCODE_G] = 1;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 1);
  }
}

struct FrontEndKeyCase {
  int scancode;
  uint8_t entry;
  char before, after;
  const char *message;
};

TEST(FrontEndKeys, VolumeAndSpeedStepWithinLimits) {
  const FrontEndKeyCase cases[] = {
      {SDL_SCANCODE_I, 'v', '4', '5', "volume +\n"}, {SDL_SCANCODE_I, 'v', '7', '8', "volume +\n"},
      {SDL_SCANCODE_I, 'v', '8', '8', ""},           {SDL_SCANCODE_U, 'v', '4', '3', "volume -\n"},
      {SDL_SCANCODE_U, 'v', '1', '0', "volume -\n"}, {SDL_SCANCODE_U, 'v', '0', '0', ""},
      {SDL_SCANCODE_M, 'b', '3', '4', "speed +\n"},  {SDL_SCANCODE_M, 'b', '5', '5', ""},
      {SDL_SCANCODE_N, 'b', '3', '2', "speed -\n"},  {SDL_SCANCODE_N, 'b', '2', '1', "speed -\n"},
      {SDL_SCANCODE_N, 'b', '1', '1', ""},
  };
  for (const FrontEndKeyCase &c : cases) {
    SCOPED_TRACE(std::string(1, (char)c.entry) + " from " + c.before);
    TEST_SDL_reset();
    TGL_FE_GF_parameters[c.entry] = (uint8_t)c.before;
    TEST_SDL_keys[c.scancode] = 1;
    testing::internal::CaptureStdout();
    TGL_FE_GF_handleFrontEndKeys();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(TGL_FE_GF_parameters[c.entry], (uint8_t)c.after);
    // Holding the key does nothing more.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; i++) TGL_FE_GF_handleFrontEndKeys();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(TGL_FE_GF_parameters[c.entry], (uint8_t)c.after);
  }
}

TEST(FrontEndKeys, RepeatedPressesClimbToTheLimit) {
  TEST_SDL_reset();
  testing::internal::CaptureStdout();
  for (int i = 0; i < 10; i++) {
    TEST_SDL_keys[SDL_SCANCODE_I] = 1;
    TGL_FE_GF_handleFrontEndKeys();
    TEST_SDL_keys[SDL_SCANCODE_I] = 0;
    TGL_FE_GF_handleFrontEndKeys();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "volume +\nvolume +\nvolume +\nvolume +\n");
  EXPECT_EQ(TGL_FE_GF_parameters['v'], '8');
}

TEST(FrontEndKeys, PauseToggles) {
  TEST_SDL_reset();
  testing::internal::CaptureStdout();
  TEST_SDL_keys[SDL_SCANCODE_P] = 1;
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(TGL_FE_GF_paused, 1);
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(TGL_FE_GF_paused, 1);
  TEST_SDL_keys[SDL_SCANCODE_P] = 0;
  TGL_FE_GF_handleFrontEndKeys();
  TEST_SDL_keys[SDL_SCANCODE_P] = 1;
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(TGL_FE_GF_paused, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "paused\nresumed\n");
}

TEST(FrontEndKeys, AllPressedTogetherRunInTableOrder) {
  TEST_SDL_reset();
  for (int code : {SDL_SCANCODE_I, SDL_SCANCODE_U, SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_P})
    TEST_SDL_keys[code] = 1;
  testing::internal::CaptureStdout();
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "volume +\nvolume -\nspeed +\nspeed -\npaused\n");
  EXPECT_EQ(TGL_FE_GF_parameters['v'], '4');
  EXPECT_EQ(TGL_FE_GF_parameters['b'], '3');
}

TEST(Screenshot, NameFromLow16BitsOfFrame) {
  const struct {
    uint32_t frame;
    const char *name;
  } cases[] = {{0, "ramplet_0000.ppm"},
               {4779, "ramplet_12ab.ppm"},
               {0xffff, "ramplet_ffff.ppm"},
               {0x10000, "ramplet_0000.ppm"},
               {0xdeadbeef, "ramplet_beef.ppm"}};
  for (const auto &c : cases) {
    char name[64];
    TGL_FE_GF_screenshotName(c.frame, 1, name);
    EXPECT_STREQ(name, c.name) << c.frame;
  }
}

using ScreenshotKey = TEST_SDL_FileTest;

TEST_F(ScreenshotKey, TWritesTheFileNamedAfterTheFrameOnce) {
  _TGL_frame = 0x10012ab;
  TGL_FE_GF_screen[0] = 0xff;
  TEST_SDL_keys[SDL_SCANCODE_T] = 1;
  testing::internal::CaptureStdout();
  TGL_FE_GF_handleFrontEndKeys();
  TGL_FE_GF_handleFrontEndKeys();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "screenshot taken\n");
  std::string bytes = TEST_SDL_readFile("ramplet_12ab.ppm");
  ASSERT_EQ(bytes.size(), (size_t)TGL_FE_GF_SCREENSHOT_SIZE);
  EXPECT_EQ(bytes.substr(0, 16), std::string("P6 64 64 255\n\xff\xff\xff"));
}

}  // namespace
