// The main-loop pass on SDL2: events, the key state, controllers coming and
// going, the clock and sleep, the rewind's poll. What runs when is the
// layer's pass.
#include <unistd.h>

#include "tgl_generic.h"
#include "tgl_sdl.h"

const uint8_t *SDL_keyboardState;
SDL_GameController *SDL_controller;
const uint8_t *TGL_FE_GF_controllerOverride;

// Start of the current pass, for the rewind's loading bar.
static uint32_t TGL_SDL_passStart;
// A rewind longer than this (ms) shows that it is loading.
#define TGL_SDL_LOADING_AFTER_MS 500

uint8_t TGL_FE_GF_controllerButton(SDL_GameControllerButton button) {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return 0;
  if (TGL_FE_GF_controllerOverride) return TGL_FE_GF_controllerOverride[button];
  if (!SDL_controller) return 0;
  return SDL_GameControllerGetButton(SDL_controller, button);
}

uint8_t TGL_SDL_openFirstController(void) {
  if (SDL_controller) return 1;
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count && !SDL_controller; i++)
    if (SDL_IsGameController(i)) SDL_controller = SDL_GameControllerOpen(i);
  return SDL_controller != NULL;
}

void TGL_SDL_controllerRemoved(SDL_JoystickID id) {
  if (!SDL_controller) return;
  SDL_Joystick *joystick = SDL_GameControllerGetJoystick(SDL_controller);
  if (joystick && SDL_JoystickInstanceID(joystick) != id) return;
  SDL_GameControllerClose(SDL_controller);
  SDL_controller = NULL;
  // The removed device is gone from the list by now.
  TGL_SDL_openFirstController();
}

static uint8_t TGL_SDL_scancodeDown(SDL_Scancode code) {
  return SDL_keyboardState ? SDL_keyboardState[code] : 0;
}

uint8_t TGL_SDL_keyPressed(uint8_t keyChar) {
  if (keyChar >= 'a' && keyChar <= 'z')
    return TGL_SDL_scancodeDown((SDL_Scancode)(SDL_SCANCODE_A + (keyChar - 'a')));
  switch (keyChar) {
    case 'U':
      return TGL_SDL_scancodeDown(SDL_SCANCODE_UP) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
    case 'D':
      return TGL_SDL_scancodeDown(SDL_SCANCODE_DOWN) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    case 'L':
      return TGL_SDL_scancodeDown(SDL_SCANCODE_LEFT) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    case 'R':
      return TGL_SDL_scancodeDown(SDL_SCANCODE_RIGHT) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    case 'E':
      return TGL_SDL_scancodeDown(SDL_SCANCODE_ESCAPE);
    case 'F':
      return TGL_SDL_scancodeDown(SDL_SCANCODE_F1);
    case 'X':
      return TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_X);
    case 'Y':
      return TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_Y) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_B);
    case 'Z':
      return TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_A) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_START);
    default:
      return 0;
  }
}

// The key character of a key, or 0 for a key the program does not use.
static uint8_t TGL_SDL_keyChar(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return (uint8_t)('a' + (code - SDL_SCANCODE_A));
  switch (code) {
    case SDL_SCANCODE_UP:
      return 'U';
    case SDL_SCANCODE_DOWN:
      return 'D';
    case SDL_SCANCODE_LEFT:
      return 'L';
    case SDL_SCANCODE_RIGHT:
      return 'R';
    case SDL_SCANCODE_ESCAPE:
      return 'E';
    case SDL_SCANCODE_F1:
      return 'F';
    default:
      return 0;
  }
}

// The key character of a controller button, or 0.
static uint8_t TGL_SDL_buttonChar(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return 'U';
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return 'D';
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return 'L';
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return 'R';
    case SDL_CONTROLLER_BUTTON_X:
      return 'X';
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_B:
      return 'Y';
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      return 'Z';
    default:
      return 0;
  }
}

uint8_t TGL_FE_GF_loop(const uint8_t *params) {
  (void)params;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return 0;
    // Keys are read from state; a key that went down is also noted, so a
    // tap shorter than a frame still counts once. Key repeats are not taps.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      uint8_t keyChar = TGL_SDL_keyChar(event.key.keysym.scancode);
      if (keyChar) TGL_FE_GF_keyWentDown(keyChar);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
      uint8_t keyChar = TGL_SDL_buttonChar(event.cbutton.button);
      if (keyChar) TGL_FE_GF_keyWentDown(keyChar);
    } else if (event.type == SDL_CONTROLLERDEVICEADDED) {
      TGL_SDL_openFirstController();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
      TGL_SDL_controllerRemoved(event.cdevice.which);
    }
  }
  return 1;
}

uint32_t TGL_FE_GF_sleep(uint16_t sleepMs) {
  if (sleepMs) usleep((useconds_t)sleepMs * 1000);
  return SDL_GetTicks();
}

uint32_t TGL_SDL_microseconds(void) {
  // Whole seconds and the rest apart, so that the product cannot overflow
  // for any counter frequency.
  uint64_t count = SDL_GetPerformanceCounter(), frequency = SDL_GetPerformanceFrequency();
  if (!frequency) return 0;
  return (uint32_t)(count / frequency * 1000000u + count % frequency * 1000000u / frequency);
}

uint8_t TGL_SDL_rewindPoll(void) {
  // The rewind takes no keys but Escape: one tapped since the last poll ends
  // it as one held now does; other keys pressed meanwhile are dropped.
  SDL_Event event;
  // The desktop rewinds in one pass: it never yields.
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return TGL_FE_GF_REWIND_QUIT;
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
      return TGL_FE_GF_REWIND_QUIT;
  }
  if (TGL_SDL_keyPressed('E')) return TGL_FE_GF_REWIND_QUIT;
  if ((uint32_t)(SDL_GetTicks() - TGL_SDL_passStart) > TGL_SDL_LOADING_AFTER_MS)
    TGL_SDL_presentProgress(TGL_FE_GF_rewindProgress());
  return TGL_FE_GF_REWIND_GO_ON;
}

void _TGL_FE_GF_mainLoopIteration(void) {
  if (!TGL_FE_GF_loop(TGL_FE_GF_parameters)) {
    TGL_FE_GF_stop();
    return;
  }
  uint32_t time = SDL_GetTicks();
  TGL_SDL_passStart = time;
  TGL_FE_GF_pass(time);
  if (!TGL_FE_GF_running) return;
  uint16_t sleepMs = TGL_FE_GF_sleepTime(time);
  TGL_FE_GF_sleep(sleepMs);
  // In the last millisecond before a frame the sleep is 0: the millisecond
  // clock cannot time a shorter one. Instead of spinning through passes
  // until the tick, each such pass naps a fifth of a millisecond; the frame
  // still runs in the first pass that finds it due, at most that much later.
  if (sleepMs == 0 && !TGL_FE_GF_frameDue(time)) usleep(200);
}
