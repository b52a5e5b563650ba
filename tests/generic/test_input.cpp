// The button hook's keys by key character, the replay's buttons in the
// hook, and key press detection.
#include <string>

#include "gf_test_platform.h"

namespace {

// Several keys can press one button, and case matters: y presses A while Y presses B, and x
// presses B while X presses A.
struct KeyCase {
  uint8_t button;
  char key;  // key character that presses it
};

// Every key character of every button.
const KeyCase keyCases[] = {
    {TGL_BUTTON_UP, 'w'},    {TGL_BUTTON_UP, 'U'},    {TGL_BUTTON_DOWN, 's'},
    {TGL_BUTTON_DOWN, 'D'},  {TGL_BUTTON_LEFT, 'a'},  {TGL_BUTTON_LEFT, 'L'},
    {TGL_BUTTON_RIGHT, 'd'}, {TGL_BUTTON_RIGHT, 'R'}, {TGL_BUTTON_A, 'j'},
    {TGL_BUTTON_A, 'y'},     {TGL_BUTTON_A, 'z'},     {TGL_BUTTON_A, 'X'},
    {TGL_BUTTON_B, 'k'},     {TGL_BUTTON_B, 'x'},     {TGL_BUTTON_B, 'Y'},
    {TGL_BUTTON_C, 'l'},     {TGL_BUTTON_C, 'c'},     {TGL_BUTTON_C, 'Z'},
};

// Each key is held alone after a reset and compared against every button, so a key that also
// pressed a second button would fail here.
TEST(ButtonMapping, EachKeyCharacterPressesExactlyItsButton) {
  for (const KeyCase &c : keyCases) {
    TEST_GF_reset();
    TEST_GF_keys[(uint8_t)c.key] = 1;
    SCOPED_TRACE(std::string("key ") + c.key);
    for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++)
      EXPECT_EQ(TGL_FE_buttonPressed(b) != 0, b == c.button) << "button " << int(b);
  }
}

TEST(ButtonMapping, NothingHeldPressesNothing) {
  // W, J and K are in the list although w, j and k press buttons: a lookup that ignored case would
  // fail.
  TEST_GF_reset();
  // Key characters with no button, including the front-end keys and Escape.
  for (uint8_t key : {'E', 'p', 't', 'e', 'i', 'u', 'm', 'n', 'q', 'W', 'J', 'K', '0', ' '})
    TEST_GF_keys[key] = 1;
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) EXPECT_EQ(TGL_FE_buttonPressed(b), 0) << int(b);
  // With a real button key held, the numbers 7, 8 and 255, which name no button, must still answer
  // 0.
  TEST_GF_keys['j'] = 1;
  for (int b : {7, 8, 255}) EXPECT_EQ(TGL_FE_buttonPressed((uint8_t)b), 0) << b;
}

TEST(ButtonMapping, ReplayBitsAddToKeys) {
  TEST_GF_reset();
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) {
    // demoBits turns the button number into its bit in the demo byte. The same byte is then tried
    // in two modes: it counts for nothing while no replay is on, and presses exactly this button
    // once the mode is held.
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
  // Bit 5 is B and k presses B too, so both sources hold the button at once.
  TGL_FE_GF_buttonStates = 0x20;
  TEST_GF_keys['k'] = 1;
  EXPECT_NE(TGL_FE_buttonPressed(TGL_BUTTON_B), 0);
}

TEST(HandleKey, PressHeldRelease) {
  TEST_GF_reset();
  // The position picks the bit of keyStates that remembers this key, so position 5 sets 1 << 5 =
  // 32 and nothing else.
  for (uint8_t position : {0, 5, 7}) {
    TGL_FE_GF_keyStates = 0;
    TEST_GF_keys['g'] = 0;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 0);
    TEST_GF_keys['g'] = 1;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 1);
    EXPECT_EQ(TGL_FE_GF_keyStates, 1u << position);
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 2);
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 2);
    TEST_GF_keys['g'] = 0;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 0);
    EXPECT_EQ(TGL_FE_GF_keyStates, 0u);
    // The release cleared the bit, so pressing again gives 1, a new press, and not 2, a held key.
    TEST_GF_keys['g'] = 1;
    EXPECT_EQ(TGL_FE_GF_handleKey('g', position), 1);
  }
}

}  // namespace
