// The SDL2 front-end: a desktop window, the keyboard and the first game
// controller, one audio device, and (through the generic layer's POSIX
// calls) files in the working directory. Everything that does not depend
// on SDL2 lives in the generic front-end layer (tgl_generic.h).
//
// Everything runs on the main thread except TGL_SDL_audioFillCallback,
// which SDL2 runs on its audio thread.
#ifndef TGL_SDL_H
#define TGL_SDL_H

#include <SDL.h>
#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

// Start-up and shut-down (startup.cpp) ---------------------------------------

extern SDL_Window *SDL_window;
extern SDL_Renderer *SDL_renderer;
extern SDL_Texture *SDL_texture;
extern uint8_t SDL_pixelArtUpscale;
// 128 x 128 Scale2x result, allocated at start only with upscaling.
extern uint8_t *SDL_upscaleScreen;

// Brings up SDL2, the window, renderer, texture, keyboard state, controller
// and audio device. Returns 1 on success; on a failure that leaves no
// picture it prints one line naming it, releases what it made, returns 0.
uint8_t TGL_FE_GF_init(const uint8_t *CLIParameters);
// Pauses and closes audio, releases controller, texture, renderer, window
// and the upscale buffer.
void TGL_FE_GF_end(void);

// Events, keys, clock (loop.cpp) ----------------------------------------------

// SDL2's key state array indexed by scancode (tests may point it at an
// array of SDL_NUM_SCANCODES bytes of their own); NULL reads as all up.
extern const uint8_t *SDL_keyboardState;
// The game controller in use (the first one found), or NULL.
extern SDL_GameController *SDL_controller;
// When non-NULL, controller buttons are read from this array (indexed by
// SDL_GameControllerButton, SDL_CONTROLLER_BUTTON_MAX entries) instead of
// the device; for tests without hardware.
extern const uint8_t *TGL_FE_GF_controllerOverride;

// One pass of the main loop: events, and when a frame is due the front-end
// keys, the frames the clock asks for, one present; then the sleep and the
// Escape check.
void _TGL_FE_GF_mainLoopIteration(void);
// Drains the event queue, noting keys and controller buttons that went down
// (so taps are seen) and taking up controllers added or removed; 0 as soon
// as a quit event comes, else 1.
uint8_t TGL_FE_GF_loop(const uint8_t *params);
// State of one controller button through the override or the device; 0
// without a controller.
uint8_t TGL_FE_GF_controllerButton(SDL_GameControllerButton button);
// Opens the first game controller present unless one is open; 1 when one
// is open afterwards.
uint8_t TGL_SDL_openFirstController(void);
// A controller was removed (instance id): closes it if it is the one in
// use, then takes up the first other one present.
void TGL_SDL_controllerRemoved(SDL_JoystickID id);
// Sleeps sleepMs milliseconds when non-zero; returns SDL_GetTicks().
uint32_t TGL_FE_GF_sleep(uint16_t sleepMs);

// Video output (video.cpp) ----------------------------------------------------

// "ramplet (paused)" while paused, else "ramplet".
const char *TGL_SDL_windowTitle(uint8_t paused);
// Whether the window's title says paused.
extern uint8_t TGL_SDL_titlePaused;
// Sets the title when the pause flag differs from what it says; called
// once per main-loop pass.
void TGL_SDL_followPause(void);

// Shows a 64 x 64 screen in the window (through Scale2x when upscaling) at
// the largest whole scale that fits, centred on black.
void TGL_FE_GF_present(const uint8_t *screen);
// Shows the last presented picture with a loading bar over its bottom,
// filled to progress (0..1000); the game's screen is not touched.
void TGL_SDL_presentProgress(uint16_t progress);

// GIF recording (capture.cpp) -------------------------------------------------

// The G key: starts a GIF recording, or ends the one running; nothing during
// a rewind.
void TGL_SDL_toggleGif(void);
// Ends a running GIF recording and saves it (at the end of the run, too).
void TGL_SDL_endGif(void);

// Audio output (audio.cpp) ----------------------------------------------------

// Id of the sound playing, or -1. Shared with the audio thread.
extern int8_t SDL_currentSound;
// Next sample of the current sound. Shared with the audio thread.
extern uint16_t SDL_soundPosition;

// Opens the 8000 Hz mono signed 16-bit device and starts it; 1 on success.
uint8_t TGL_SDL_initAudio(void);
// Pauses and closes the device if it was opened.
void TGL_SDL_endAudio(void);
// Starts sound from its first sample, replacing what plays.
void TGL_SDL_playSound(uint8_t sound);
// SDL2's audio callback (audio thread): fills l bytes of s with signed
// 16-bit samples of the current sound at the volume level, then zeros.
void TGL_SDL_audioFillCallback(void *userdata, uint8_t *s, int l);

#ifdef __cplusplus
}
#endif

#endif
