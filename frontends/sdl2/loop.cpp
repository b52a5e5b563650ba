// The main-loop pass: events, front-end keys, frame timing, the button hook
// and the debug lines.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tgl_sdl.h"

uint32_t TGL_FE_GF_nextFrameTime;
uint32_t TGL_FE_GF_keyStates;
int32_t TGL_FE_GF_frameTimes;
const uint8_t *SDL_keyboardState;
SDL_GameController *SDL_controller;
const uint8_t *TGL_FE_GF_controllerOverride;

// Four parallel key tables per button id (0: no key); see
// TGL_FE_GF_keyPressed for what each character means.
static const char TGL_FE_GF_keys1[TGL_BUTTON_COUNT] = {'w', 's', 'a', 'd', 'j', 'k', 'l'};
static const char TGL_FE_GF_keys2[TGL_BUTTON_COUNT] = {'U', 'D', 'L', 'R', 'y', 'x', 'c'};
static const char TGL_FE_GF_keys3[TGL_BUTTON_COUNT] = {0, 0, 0, 0, 'z', 'Y', 'Z'};
static const char TGL_FE_GF_keys4[TGL_BUTTON_COUNT] = {0, 0, 0, 0, 'X', 0, 0};

uint8_t TGL_FE_GF_controllerButton(SDL_GameControllerButton button) {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return 0;
  if (TGL_FE_GF_controllerOverride) return TGL_FE_GF_controllerOverride[button];
  if (!SDL_controller) return 0;
  return SDL_GameControllerGetButton(SDL_controller, button);
}

static uint8_t TGL_FE_GF_scancodeDown(SDL_Scancode code) {
  return SDL_keyboardState ? SDL_keyboardState[code] : 0;
}

uint8_t TGL_FE_GF_keyPressed(uint8_t keyChar) {
  if (keyChar >= 'a' && keyChar <= 'z')
    return TGL_FE_GF_scancodeDown((SDL_Scancode)(SDL_SCANCODE_A + (keyChar - 'a')));
  switch (keyChar) {
    case 'U':
      return TGL_FE_GF_scancodeDown(SDL_SCANCODE_UP) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
    case 'D':
      return TGL_FE_GF_scancodeDown(SDL_SCANCODE_DOWN) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    case 'L':
      return TGL_FE_GF_scancodeDown(SDL_SCANCODE_LEFT) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    case 'R':
      return TGL_FE_GF_scancodeDown(SDL_SCANCODE_RIGHT) ||
             TGL_FE_GF_controllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    case 'E':
      return TGL_FE_GF_scancodeDown(SDL_SCANCODE_ESCAPE);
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

uint8_t TGL_FE_buttonPressed(uint8_t button) {
  if (button >= TGL_BUTTON_COUNT) return 0;
  const char keys[4] = {TGL_FE_GF_keys1[button], TGL_FE_GF_keys2[button], TGL_FE_GF_keys3[button],
                        TGL_FE_GF_keys4[button]};
  for (uint8_t i = 0; i < 4; i++)
    if (keys[i] && TGL_FE_GF_keyPressed((uint8_t)keys[i])) return 1;
  // Live keys add to a replay's buttons.
  return (uint8_t)(TGL_FE_GF_parameters['p'] &&
                   ((TGL_FE_GF_buttonStates >> TGL_FE_GF_demoBits[button]) & 1));
}

uint8_t TGL_FE_GF_handleKey(uint8_t key, uint8_t position) {
  uint8_t bit = (uint8_t)(1 << position);
  if (!TGL_FE_GF_keyPressed(key)) {
    TGL_FE_GF_keyStates &= ~(uint32_t)bit;
    return 0;
  }
  if (TGL_FE_GF_keyStates & bit) return 2;
  TGL_FE_GF_keyStates |= bit;
  return 1;
}

void TGL_FE_GF_screenshotName(uint32_t frame, char *name) {
  char high[3], low[3];
  TGL_FE_GF_byteToHex((uint8_t)(frame >> 8), high);
  TGL_FE_GF_byteToHex((uint8_t)frame, low);
  snprintf(name, 17, "ramplet_%s%s.ppm", high, low);
}

void TGL_FE_GF_handleFrontEndKeys(void) {
  uint8_t *p = TGL_FE_GF_parameters;
  if (TGL_FE_GF_handleKey('t', 0) == 1) {
    char fileName[64];
    TGL_FE_GF_screenshotName(_TGL_frame, fileName);
    TGL_FE_GF_saveScreenshot(fileName);
  }
  if (TGL_FE_GF_handleKey('i', 1) == 1 && p['v'] < '8') {
    p['v']++;
    puts("volume +");
  }
  if (TGL_FE_GF_handleKey('u', 2) == 1 && p['v'] > '0') {
    p['v']--;
    puts("volume -");
  }
  if (TGL_FE_GF_handleKey('m', 3) == 1 && p['b'] < '5') {
    p['b']++;
    puts("speed +");
  }
  if (TGL_FE_GF_handleKey('n', 4) == 1 && p['b'] > '1') {
    p['b']--;
    puts("speed -");
  }
  if (TGL_FE_GF_handleKey('p', 5) == 1) {
    TGL_FE_GF_paused = !TGL_FE_GF_paused;
    puts(TGL_FE_GF_paused ? "paused" : "resumed");
  }
}

uint16_t TGL_FE_GF_framePeriod(void) {
  // mult doubles once per level below "5"; an entry below "1" counts as "1",
  // so the period is never 0.
  uint8_t level = TGL_FE_GF_parameters['b'] < '1' ? '1' : TGL_FE_GF_parameters['b'];
  uint16_t mult = 2;
  for (; level < '5'; level++) mult = (uint16_t)(mult * 2);
  return (uint16_t)(5 * mult);
}

void TGL_FE_GF_frameTimeLine(uint32_t frame, int32_t frameTimes, char *line) {
  // "frame", the frame number from index 6 ended by a space, "us/frame"
  // from index 14, the microseconds per frame from index 23 ending the line.
  // A long frame number overwrites the start of "us/frame"; the buffer holds
  // any 32-bit values.
  memset(line, ' ', TGL_FE_GF_FRAME_LINE_SIZE);
  memcpy(line, "frame", 5);
  memcpy(line + 14, "us/frame", 8);
  line[31] = 0;
  char number[12];
  snprintf(number, sizeof number, "%lu", (unsigned long)frame);
  size_t digits = strlen(number);
  memcpy(line + 6, number, digits);
  line[6 + digits] = ' ';
  int32_t microseconds = (int32_t)((int64_t)frameTimes * 1000 / 64);
  TGL_intToStr(microseconds, line + 23);
}

void TGL_FE_GF_skippedFramesLine(uint32_t frames, char *line) {
  snprintf(line, TGL_FE_GF_SKIPPED_LINE_SIZE, "skipped %lu frames", (unsigned long)(frames - 1));
}

uint32_t TGL_FE_GF_runDueFrames(uint32_t time) {
  uint8_t *p = TGL_FE_GF_parameters;
  uint16_t period = TGL_FE_GF_framePeriod();
  // The count is 32-bit: a rewind or a long stall runs thousands of frames.
  uint32_t frames = 0;
  uint8_t rewind = 0;
  while (time >= TGL_FE_GF_nextFrameTime || rewind) {
    frames++;
    rewind = (uint8_t)(p['P'] && TGL_FE_GF_demoNextFrame != TGL_FE_GF_DEMO_END);
    // A pending rewind runs to its end even while paused; each of its frames
    // brings the replay one frame nearer to its last record, so the loop
    // always ends, and a pause set before or by the rewind holds after it.
    if (!TGL_FE_GF_paused || rewind) {
      // Kept in wrapping unsigned arithmetic: the running sum minus the
      // clock may leave the signed range.
      TGL_FE_GF_frameTimes = (int32_t)((uint32_t)TGL_FE_GF_frameTimes - SDL_GetTicks());
      if (p['r'] && !p['p']) {
        TGL_FE_GF_recordStep();
      } else if (p['p'] && _TGL_frame >= TGL_FE_GF_demoNextFrame) {
        readNextDemoRecord();
      }
      TGL_FE_GF_running = TGL_FE_loop();
      TGL_FE_GF_frameTimes = (int32_t)((uint32_t)TGL_FE_GF_frameTimes + SDL_GetTicks());
      if (p['d'] && _TGL_frame % 64 == 0) {
        char line[TGL_FE_GF_FRAME_LINE_SIZE];
        TGL_FE_GF_frameTimeLine(_TGL_frame, TGL_FE_GF_frameTimes, line);
        puts(line);
        TGL_FE_GF_frameTimes = 0;
      }
    }
    if (!rewind) TGL_FE_GF_nextFrameTime += period;
  }
  if (p['d'] && frames > 1) {
    char line[TGL_FE_GF_SKIPPED_LINE_SIZE];
    TGL_FE_GF_skippedFramesLine(frames, line);
    puts(line);
  }
  return frames;
}

uint32_t TGL_FE_GF_sleep(uint16_t sleepMs) {
  if (sleepMs) usleep((useconds_t)sleepMs * 1000);
  return SDL_GetTicks();
}

uint8_t TGL_FE_GF_loop(const uint8_t *params) {
  TGL_SDL_setVolume((uint8_t)(params['v'] - '0'));
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_QUIT) return 0;
  return 1;
}

void _TGL_FE_GF_mainLoopIteration(void) {
  if (!TGL_FE_GF_loop(TGL_FE_GF_parameters)) {
    TGL_FE_GF_running = 0;
    return;
  }
  uint32_t time = SDL_GetTicks();
  if (time >= TGL_FE_GF_nextFrameTime) {
    TGL_FE_GF_handleFrontEndKeys();
    TGL_FE_GF_runDueFrames(time);
    TGL_FE_GF_present(TGL_FE_GF_screen);
  }
  uint16_t sleepMs = (uint16_t)((uint32_t)(TGL_FE_GF_nextFrameTime - time) * 3 / 4);
  TGL_FE_GF_sleep(sleepMs);
  // In the last millisecond before a frame the sleep is 0: the millisecond
  // clock cannot time a shorter one. Instead of spinning through passes
  // until the tick, each such pass naps a fifth of a millisecond; the frame
  // still runs in the first pass that finds it due, at most that much later.
  if (sleepMs == 0 && time < TGL_FE_GF_nextFrameTime) usleep(200);
  if (TGL_FE_GF_keyPressed('E')) TGL_FE_GF_running = 0;
}
