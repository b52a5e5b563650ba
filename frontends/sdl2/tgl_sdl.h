// The SDL2 front-end: a platform of the generic front-end layer with a
// desktop window, the keyboard and the first game controller, one audio
// device, and (through the POSIX calls) files in the working directory.
// Everything that does not depend on SDL2 lives in the layer
// (tgl_generic.h); the program's entry is main.cpp.
//
// The start-up, shut-down, events, sleep and present keep the project's
// TGL_FE_GF_ names for these calls (TGL_FE_GF_init, _end, _loop, _sleep,
// _present, _mainLoopIteration); they are this platform's.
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

// The platform (platform.cpp) ------------------------------------------------------

// The SDL2 platform's table for the layer's life cycle (tgl_gf_lifecycle.h):
// the calls below, and the POSIX calls (tgl_posix.h) for files and lines.
struct TGL_FE_GF_Platform;
const struct TGL_FE_GF_Platform *TGL_SDL_platform(void);

// Start-up and shut-down (startup.cpp) ---------------------------------------

extern SDL_Window *SDL_window;
extern SDL_Renderer *SDL_renderer;
extern SDL_Texture *SDL_texture;
extern uint8_t SDL_pixelArtUpscale;
// 128 x 128 Scale2x result, allocated at start only with upscaling.
extern uint8_t *SDL_upscaleScreen;

// The table's start: brings up SDL2, the window (titled TGL_FE_GF_title),
// renderer, texture, keyboard state, controller and audio device. Returns 1
// on success; on a failure that leaves no picture it prints one line naming
// it, releases what it made, returns 0.
uint8_t TGL_FE_GF_init(const uint8_t *CLIParameters);
// The table's icon: the window's icon, side x side RGB332 pixels.
void TGL_SDL_setIcon(const uint8_t *pixels, uint8_t side);
// The table's end: pauses and closes audio, releases controller, texture,
// renderer, window and the upscale buffer.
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

// One pass of the main loop: events (a quit event ends the run), the
// layer's pass on SDL2's tick clock, then the sleep.
void _TGL_FE_GF_mainLoopIteration(void);
// Drains the event queue, noting keys and controller buttons that went down
// (so taps are seen) and taking up controllers added or removed; 0 as soon
// as a quit event comes, else 1.
uint8_t TGL_FE_GF_loop(const uint8_t *params);
// The table's keyPressed: key characters from the keyboard state (letters by
// scancode, the arrows, Escape) and the controller.
uint8_t TGL_SDL_keyPressed(uint8_t keyChar);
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
// The table's microseconds: SDL2's performance counter.
uint32_t TGL_SDL_microseconds(void);
// The table's rewind poll: a quit event or Escape quits; a rewind longer
// than half a second shows its loading bar. Never yields.
uint8_t TGL_SDL_rewindPoll(void);

// Video output (video.cpp) ----------------------------------------------------

// The table's title: the window's.
void TGL_SDL_setTitle(const char *title);
// The table's present: shows a 64 x 64 screen in the window (through
// Scale2x when upscaling) at the largest whole scale that fits, centred on
// black.
void TGL_FE_GF_present(const uint8_t *screen);
// Shows the last presented picture with a loading bar over its bottom,
// filled to progress (0..1000); the game's screen is not touched.
void TGL_SDL_presentProgress(uint16_t progress);

// What the layer tells the player (overlay.cpp) ------------------------------

// The table's overlay: kept for every picture shown from now on.
struct TGL_FE_GF_Overlay;
void TGL_SDL_setOverlay(const struct TGL_FE_GF_Overlay *overlay);
// Draws the overlay kept over the window's picture in window pixels (the
// present's last step before SDL_RenderPresent); nothing without one.
void TGL_SDL_drawOverlay(void);
// Forgets the overlay (the platform's end).
void TGL_SDL_resetOverlay(void);

// GIF recording (capture.cpp): the table's GIF calls ---------------------------

uint8_t TGL_SDL_gifStart(const char *name);
uint8_t TGL_SDL_gifFrame(const uint8_t *screen, uint32_t index);
uint8_t TGL_SDL_gifFinish(const char *name);
const char *TGL_SDL_gifKeep(void);
void TGL_SDL_gifDrop(void);

// Audio output (audio.cpp) ----------------------------------------------------

// Opens the 8000 Hz mono signed 16-bit device and starts it; 1 on success.
uint8_t TGL_SDL_initAudio(void);
// Pauses and closes the device if it was opened.
void TGL_SDL_endAudio(void);
// The table's audio lock: the device's, while it is open.
void TGL_SDL_lockAudio(void);
void TGL_SDL_unlockAudio(void);
// SDL2's audio callback (audio thread): fills l bytes of s with signed
// 16-bit samples of the layer's current sound (TGL_FE_GF_fillSound).
void TGL_SDL_audioFillCallback(void *userdata, uint8_t *s, int l);

#ifdef __cplusplus
}
#endif

#endif
