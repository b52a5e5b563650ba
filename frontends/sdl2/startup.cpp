// SDL2 start-up and shut-down: every subsystem on its own, the window with
// its title and icon, renderer and texture, the input devices and the audio
// device, each result checked.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tgl_generic.h"
#include "tgl_sdl.h"

SDL_Window *SDL_window;
SDL_Renderer *SDL_renderer;
SDL_Texture *SDL_texture;
uint8_t SDL_pixelArtUpscale;
uint8_t *SDL_upscaleScreen;

// Releases whatever of the window, renderer, texture and buffer exists.
static void TGL_SDL_releaseVideo(void) {
  if (SDL_texture) SDL_DestroyTexture(SDL_texture);
  if (SDL_renderer) SDL_DestroyRenderer(SDL_renderer);
  if (SDL_window) SDL_DestroyWindow(SDL_window);
  SDL_texture = NULL;
  SDL_renderer = NULL;
  SDL_window = NULL;
  free(SDL_upscaleScreen);
  SDL_upscaleScreen = NULL;
  SDL_pixelArtUpscale = 0;
}

// Without a window, renderer, texture or upscale buffer there is nothing to
// show: say what failed on one line, release what was made, report 0 so the
// program ends with status 1.
static uint8_t TGL_SDL_initFailed(const char *what) {
  printf("SDL: could not %s: %s\n", what, SDL_GetError());
  TGL_SDL_releaseVideo();
  SDL_Quit();
  return 0;
}

void TGL_SDL_setIcon(const uint8_t *pixels, uint8_t side) {
  if (!SDL_window) return;
  // SDL2 reads the pixels during the call only.
  SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom((void *)pixels, side, side, 8, side,
                                                            SDL_PIXELFORMAT_RGB332);
  if (!surface) return;
  SDL_SetWindowIcon(SDL_window, surface);
  SDL_FreeSurface(surface);
}

uint8_t TGL_FE_GF_init(const uint8_t *CLIParameters) {
  // Each subsystem on its own: one that fails (no sound device, no
  // joystick support) leaves the others working.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) < 0) return TGL_SDL_initFailed("initialize events");

  if (CLIParameters['u']) {
    SDL_pixelArtUpscale = 1;
    SDL_upscaleScreen = (uint8_t *)malloc(TGL_FE_GF_UPSCALE_SIZE);
    if (!SDL_upscaleScreen) {
      SDL_SetError("out of memory");
      return TGL_SDL_initFailed("allocate the upscale buffer");
    }
  }

  uint16_t screenScale = (uint16_t)(CLIParameters['s'] - '0');
  uint8_t fullscreen = 0;
  if (screenScale == 0) {
    screenScale = 1;
    fullscreen = 1;
  }
  // Without a reachable display SDL2 falls back to its offscreen driver: a
  // window nobody can see or close. A headless driver is taken only when
  // SDL_VIDEODRIVER asks for it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return TGL_SDL_initFailed("initialize video");
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && driver &&
      (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
    SDL_SetError("no display available");
    return TGL_SDL_initFailed("initialize video");
  }
  // Resizable (and so maximisable); the picture keeps square pixels at any
  // size through the renderer's logical size with integer scaling.
  SDL_window =
      SDL_CreateWindow(TGL_FE_GF_title(TGL_FE_GF_paused), SDL_WINDOWPOS_UNDEFINED,
                       SDL_WINDOWPOS_UNDEFINED, TGL_SCREEN_WIDTH * screenScale,
                       TGL_SCREEN_HEIGHT * screenScale, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!SDL_window) return TGL_SDL_initFailed("create window");
  SDL_SetWindowMinimumSize(SDL_window, TGL_SCREEN_WIDTH, TGL_SCREEN_HEIGHT);
  if (fullscreen && SDL_SetWindowFullscreen(SDL_window, SDL_WINDOW_FULLSCREEN_DESKTOP) < 0)
    printf("SDL: could not switch to full screen: %s\n", SDL_GetError());

  SDL_renderer = SDL_CreateRenderer(SDL_window, -1, 0);
  if (!SDL_renderer) return TGL_SDL_initFailed("create renderer");
  // Drawing happens in console pixels, scaled by the largest whole number
  // that fits the window, centred; the rest of the window is black.
  if (SDL_RenderSetLogicalSize(SDL_renderer, TGL_SCREEN_WIDTH, TGL_SCREEN_HEIGHT) < 0 ||
      SDL_RenderSetIntegerScale(SDL_renderer, SDL_TRUE) < 0)
    return TGL_SDL_initFailed("set the renderer's scaling");

  int side = SDL_pixelArtUpscale ? 2 * TGL_SCREEN_WIDTH : TGL_SCREEN_WIDTH;
  SDL_texture =
      SDL_CreateTexture(SDL_renderer, SDL_PIXELFORMAT_RGB332, SDL_TEXTUREACCESS_STATIC, side, side);
  if (!SDL_texture) return TGL_SDL_initFailed("create texture");

  SDL_keyboardState = SDL_GetKeyboardState(NULL);
  // No controller support leaves the keyboard; no message, as without a
  // pad. Controllers added later are taken up by the event loop.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) TGL_SDL_openFirstController();
  SDL_PumpEvents();
  SDL_GameControllerUpdate();

  if (!TGL_SDL_initAudio()) puts("SDL: could not initialize audio");
  return 1;
}

void TGL_FE_GF_end(void) {
  TGL_SDL_endAudio();
  if (SDL_controller) SDL_GameControllerClose(SDL_controller);
  SDL_controller = NULL;
  SDL_keyboardState = NULL;
  TGL_SDL_resetOverlay();
  TGL_SDL_releaseVideo();
}
