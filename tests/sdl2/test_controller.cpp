// Game controllers on the real SDL2 start-up, with SDL's virtual joysticks
// standing in for devices: taken up when added at any time, dropped when
// removed, their buttons reaching the game, also without an audio device.
// The window is SDL2's dummy video driver's; nothing is shown.
#include <stdlib.h>

#include <string>

#include "sdl_test_support.h"

namespace {

class Controller : public ::testing::Test {
 protected:
  // Starts the front-end as the program does, with audio through driver.
  void start(const char *audioDriver, std::string *output = nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    // SDL2 drops controller input while none of its windows has the focus,
    // and the dummy driver's window never gets it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    TEST_SDL_reset();
    // The real device, not the tests' faked buttons.
    TGL_FE_GF_controllerOverride = NULL;
    testing::internal::CaptureStdout();
    uint8_t started = TGL_FE_GF_init(TGL_FE_GF_parameters);
    std::string out = testing::internal::GetCapturedStdout();
    if (output) *output = out;
    ASSERT_EQ(started, 1) << out;
    up = true;
  }
  void TearDown() override {
    if (up) TGL_FE_GF_end();
    SDL_Quit();
    TEST_SDL_reset();
  }
  // A virtual game controller with every standard button; its device index.
  int attach() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsGameController(index));
    return index;
  }
  // The device index of the virtual joystick with this instance id.
  int deviceIndex(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
  }
  // Sets a button of the controller in use (through its joystick) and lets
  // the events of the change arrive.
  void setButton(SDL_GameControllerButton button, uint8_t down) {
    ASSERT_NE(SDL_controller, nullptr);
    SDL_Joystick *joystick = SDL_GameControllerGetJoystick(SDL_controller);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, button, down), 0) << SDL_GetError();
    pump();
  }
  // One event drain of the main loop.
  void pump() { ASSERT_EQ(TGL_FE_GF_loop(TGL_FE_GF_parameters), 1); }
  // Runs one frame; the game's hold counter of button afterwards.
  uint8_t frameCounter(uint8_t button) {
    TGL_FE_GF_runFrame(0);
    TGL_FE_GF_clearButtonTaps();
    return _TGL_buttonStates[button];
  }
  bool up = false;
};

// A controller plugged in after start is taken up and its button reaches
// the game; unplugged, the game sees nothing held and no controller is
// kept; plugged in again, it works again.
TEST_F(Controller, AddedAfterStartRemovedAndAddedAgain) {
  start("dummy");
  EXPECT_EQ(SDL_controller, nullptr);
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round == 0 ? "first plug" : "plugged again");
    int index = attach();
    pump();
    ASSERT_NE(SDL_controller, nullptr);
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(SDL_controller));
    EXPECT_EQ(deviceIndex(id), index);

    EXPECT_EQ(frameCounter(TGL_BUTTON_A), 0);
    setButton(SDL_CONTROLLER_BUTTON_X, 1);  // X presses A
    EXPECT_EQ(frameCounter(TGL_BUTTON_A), 1);
    EXPECT_EQ(frameCounter(TGL_BUTTON_A), 2);
    setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    EXPECT_EQ(frameCounter(TGL_BUTTON_LEFT), 1);

    // Unplugged while both are held: released in the next frame.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(SDL_controller, nullptr);
    EXPECT_EQ(frameCounter(TGL_BUTTON_A), 0);
    EXPECT_EQ(frameCounter(TGL_BUTTON_LEFT), 0);
  }
}

// A press and release between two frames still counts once: the button
// event is noted as a tap.
TEST_F(Controller, TapBetweenFramesCountsOnce) {
  start("dummy");
  attach();
  pump();
  ASSERT_NE(SDL_controller, nullptr);
  setButton(SDL_CONTROLLER_BUTTON_START, 1);  // START presses C
  setButton(SDL_CONTROLLER_BUTTON_START, 0);
  EXPECT_EQ(frameCounter(TGL_BUTTON_C), 1);
  EXPECT_EQ(frameCounter(TGL_BUTTON_C), 0);
}

// A controller present at start is opened by the start-up; of two, the
// first is used, and when it goes the other one takes over.
TEST_F(Controller, PresentAtStartAndTheOtherTakesOver) {
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  int first = attach();
  start("dummy");
  ASSERT_NE(SDL_controller, nullptr);
  SDL_JoystickID firstId = SDL_JoystickGetDeviceInstanceID(first);
  EXPECT_EQ(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(SDL_controller)), firstId);
  pump();  // the added event of the controller already open changes nothing
  EXPECT_EQ(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(SDL_controller)), firstId);

  int second = attach();
  SDL_JoystickID secondId = SDL_JoystickGetDeviceInstanceID(second);
  pump();
  EXPECT_EQ(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(SDL_controller)), firstId);

  ASSERT_EQ(SDL_JoystickDetachVirtual(deviceIndex(firstId)), 0) << SDL_GetError();
  pump();
  ASSERT_NE(SDL_controller, nullptr);
  EXPECT_EQ(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(SDL_controller)), secondId);
  setButton(SDL_CONTROLLER_BUTTON_Y, 1);  // Y presses B
  EXPECT_EQ(frameCounter(TGL_BUTTON_B), 1);
}

// Without an audio device the start-up says so on one line and goes on;
// controllers still come and work.
TEST_F(Controller, WorksWithoutAudio) {
  std::string out;
  start("no-such-audio-driver", &out);
  EXPECT_EQ(out, "SDL: could not initialize audio\n");
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
  attach();
  pump();
  ASSERT_NE(SDL_controller, nullptr);
  setButton(SDL_CONTROLLER_BUTTON_A, 1);  // A presses C
  EXPECT_EQ(frameCounter(TGL_BUTTON_C), 1);
}

}  // namespace
