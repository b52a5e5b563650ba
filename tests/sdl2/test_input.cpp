// SDL2 keys and controller buttons to key characters, and through them to
// the console buttons.
#include <string>

#include "sdl_test_support.h"

namespace {

// Not a valid index, so each row is checked for it before either array is indexed.
const int NONE = -1;

// One input and the console button it must press. Each row names either a scancode or a controller
// button and leaves the other as NONE, so a failure points to a single input.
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

// Resets before each row, so exactly one input is down when all console buttons are read. With the
// SDL_SCANCODE_J row, TGL_BUTTON_A must read pressed and the rest up, which also catches a key
// wired to two buttons.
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
  // J presses A in the table above, so with it down a 0 for these numbers comes from the number
  // itself, not from an idle keyboard.
  TEST_SDL_keys[SDL_SCANCODE_J] = 1;
  for (int b : {7, 8, 255}) EXPECT_EQ(TGL_FE_buttonPressed((uint8_t)b), 0) << b;
}

TEST(ButtonMapping, ControllerButtonsAreUpWithoutController) {
  TEST_SDL_reset();
  // The reset points the override at the faked pad, so it has to be cleared as well as
  // SDL_controller to leave no source of buttons.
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
  // Escape and Q are both still down here, so held keys must not leak into another character.
  EXPECT_EQ(TGL_FE_GF_keyPressed('r'), 0);
  // Other characters are never held, whatever is down.
  for (int code = 0; code < SDL_NUM_SCANCODES; code++) TEST_SDL_keys[code] = 1;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++) TEST_SDL_pad[b] = 1;
  // With every input down, a 0 can only mean that the character has no key. '`' and '{' are the
  // ASCII neighbours of 'a' and 'z', just outside the lower-case range; 'A' and 'Q' check that
  // case matters.
  const uint8_t others[] = {0, '0', 'A', 'Q', '{', '`', 200};
  for (uint8_t k : others) EXPECT_EQ(TGL_FE_GF_keyPressed(k), 0) << int(k);
}

}  // namespace
