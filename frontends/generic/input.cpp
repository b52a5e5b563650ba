// The button hook's answer and key handling shared by every front-end with
// keys.
#include "tgl_gf_demo.h"
#include "tgl_gf_input.h"
#include "tgl_gf_platform.h"

uint32_t TGL_FE_GF_keyStates;
uint8_t TGL_FE_GF_frameButtons;

// Key characters that went down since they were last read: one bit per
// character code 0..127.
static uint32_t TGL_FE_GF_taps[4];
// Key characters held back (the key that closed the controls screen): they
// count as up until they are released or go down again.
static uint32_t TGL_FE_GF_heldBack[4];

// Four parallel key tables per button id (0: no key); see
// TGL_FE_GF_keyPressed for what each character means.
static const char TGL_FE_GF_keys1[TGL_BUTTON_COUNT] = {'w', 's', 'a', 'd', 'j', 'k', 'l'};
static const char TGL_FE_GF_keys2[TGL_BUTTON_COUNT] = {'U', 'D', 'L', 'R', 'y', 'x', 'c'};
static const char TGL_FE_GF_keys3[TGL_BUTTON_COUNT] = {0, 0, 0, 0, 'z', 'Y', 'Z'};
static const char TGL_FE_GF_keys4[TGL_BUTTON_COUNT] = {0, 0, 0, 0, 'X', 0, 0};

uint8_t TGL_FE_GF_buttonKey(uint8_t button) {
  return button < TGL_BUTTON_COUNT ? (uint8_t)TGL_FE_GF_keys1[button] : 0;
}

uint8_t TGL_FE_GF_buttonKeyAt(uint8_t button, uint8_t column) {
  static const char *const columns[TGL_FE_GF_KEY_COLUMNS] = {TGL_FE_GF_keys1, TGL_FE_GF_keys2,
                                                             TGL_FE_GF_keys3, TGL_FE_GF_keys4};
  if (button >= TGL_BUTTON_COUNT || column >= TGL_FE_GF_KEY_COLUMNS) return 0;
  return (uint8_t)columns[column][button];
}

void TGL_FE_GF_keyWentDown(uint8_t keyChar) {
  if (keyChar < 128) TGL_FE_GF_taps[keyChar >> 5] |= (uint32_t)1 << (keyChar & 31);
}

static uint8_t TGL_FE_GF_tapped(uint8_t keyChar) {
  return keyChar < 128 && ((TGL_FE_GF_taps[keyChar >> 5] >> (keyChar & 31)) & 1);
}

static void TGL_FE_GF_forgetTap(uint8_t keyChar) {
  if (keyChar < 128) TGL_FE_GF_taps[keyChar >> 5] &= ~((uint32_t)1 << (keyChar & 31));
}

static uint8_t TGL_FE_GF_bit(const uint32_t *bits, uint8_t keyChar) {
  return keyChar < 128 && ((bits[keyChar >> 5] >> (keyChar & 31)) & 1);
}

uint8_t TGL_FE_GF_keyDown(uint8_t keyChar) {
  uint8_t held = TGL_FE_GF_keyPressed(keyChar), tapped = TGL_FE_GF_tapped(keyChar);
  if (TGL_FE_GF_bit(TGL_FE_GF_heldBack, keyChar)) {
    // Released, or pressed again since: no longer held back.
    if (held && !tapped) return 0;
    TGL_FE_GF_heldBack[keyChar >> 5] &= ~((uint32_t)1 << (keyChar & 31));
  }
  return (uint8_t)(held || tapped);
}

void TGL_FE_GF_forgetTaps(void) {
  for (uint8_t i = 0; i < 4; i++) TGL_FE_GF_taps[i] = 0;
  for (uint8_t i = 0; i < 4; i++) TGL_FE_GF_heldBack[i] = 0;
}

uint8_t TGL_FE_GF_anyKeyWentDown(void) {
  uint8_t any = 0;
  for (uint8_t i = 0; i < 4; i++) any = (uint8_t)(any || TGL_FE_GF_taps[i]);
  return any;
}

void TGL_FE_GF_holdBackKeys(void) {
  TGL_FE_GF_forgetTaps();
  for (uint8_t c = 1; c < 128; c++)
    if (TGL_FE_GF_keyPressed(c)) TGL_FE_GF_heldBack[c >> 5] |= (uint32_t)1 << (c & 31);
}

void TGL_FE_GF_clearButtonTaps(void) {
  for (uint8_t i = 0; i < TGL_BUTTON_COUNT; i++) {
    TGL_FE_GF_forgetTap((uint8_t)TGL_FE_GF_keys1[i]);
    TGL_FE_GF_forgetTap((uint8_t)TGL_FE_GF_keys2[i]);
    TGL_FE_GF_forgetTap((uint8_t)TGL_FE_GF_keys3[i]);
    TGL_FE_GF_forgetTap((uint8_t)TGL_FE_GF_keys4[i]);
  }
}

uint8_t TGL_FE_GF_escapePressed(void) {
  uint8_t down = TGL_FE_GF_keyDown('E');
  TGL_FE_GF_forgetTap('E');
  return down;
}

uint8_t TGL_FE_GF_buttonPressed(uint8_t button) {
  if (button >= TGL_BUTTON_COUNT) return 0;
  uint8_t liveKeys;
  uint8_t pressed = TGL_FE_GF_demoButton(button, &liveKeys);
  if (!pressed && liveKeys) {
    const char keys[4] = {TGL_FE_GF_keys1[button], TGL_FE_GF_keys2[button], TGL_FE_GF_keys3[button],
                          TGL_FE_GF_keys4[button]};
    for (uint8_t i = 0; i < 4 && !pressed; i++)
      if (keys[i] && TGL_FE_GF_keyDown((uint8_t)keys[i])) pressed = 1;
  }
  if (pressed) TGL_FE_GF_frameButtons = (uint8_t)(TGL_FE_GF_frameButtons | (1 << button));
  return pressed;
}

void TGL_FE_GF_startFrameButtons(void) {
  TGL_FE_GF_frameButtons = 0;
}

uint8_t TGL_FE_GF_handleKey(uint8_t key, uint8_t position) {
  uint8_t bit = (uint8_t)(1 << position);
  uint8_t down = TGL_FE_GF_keyDown(key);
  uint8_t tapped = TGL_FE_GF_tapped(key);
  TGL_FE_GF_forgetTap(key);
  if (!down) {
    TGL_FE_GF_keyStates &= ~(uint32_t)bit;
    return 0;
  }
  // A tap while the bit is set is a new press: the key went up in between.
  if ((TGL_FE_GF_keyStates & bit) && !tapped) return 2;
  TGL_FE_GF_keyStates |= bit;
  return 1;
}

void TGL_FE_GF_resetInput(void) {
  TGL_FE_GF_keyStates = 0;
  TGL_FE_GF_frameButtons = 0;
  for (uint8_t i = 0; i < 4; i++) TGL_FE_GF_taps[i] = 0;
  for (uint8_t i = 0; i < 4; i++) TGL_FE_GF_heldBack[i] = 0;
}
