// Video output: presenting the screen (optionally through Scale2x), the
// loading bar of a long rewind and the window's title.
//
// The renderer draws in console pixels (its logical size is 64 x 64 with
// integer scaling, set at start-up): whatever the window's size, the picture
// is the largest whole multiple that fits, centred, and the rest is black.
#include "tgl_generic.h"
#include "tgl_sdl.h"

void TGL_SDL_setTitle(const char *title) {
  if (SDL_window) SDL_SetWindowTitle(SDL_window, title);
}

void TGL_FE_GF_present(const uint8_t *screen) {
  if (SDL_pixelArtUpscale) {
    TGL_FE_scale2xScreen(screen, SDL_upscaleScreen);
    SDL_UpdateTexture(SDL_texture, NULL, SDL_upscaleScreen, 2 * TGL_SCREEN_WIDTH);
  } else {
    SDL_UpdateTexture(SDL_texture, NULL, screen, TGL_SCREEN_WIDTH);
  }
  // The clear covers the whole window, borders included; the copy fills the
  // logical 64 x 64 area (a 128 x 128 Scale2x texture is drawn into it).
  SDL_RenderClear(SDL_renderer);
  SDL_RenderCopy(SDL_renderer, SDL_texture, NULL, NULL);
  TGL_SDL_drawOverlay();
  SDL_RenderPresent(SDL_renderer);
}

void TGL_SDL_presentProgress(uint16_t progress) {
  if (!SDL_renderer || !SDL_texture) return;
  // The texture still holds the last presented picture: a rewind presents
  // nothing and draws into the game's screen only.
  SDL_SetRenderDrawColor(SDL_renderer, 0, 0, 0, 255);
  SDL_RenderClear(SDL_renderer);
  SDL_RenderCopy(SDL_renderer, SDL_texture, NULL, NULL);
  // The bar covers the picture's bottom 4 console rows; in logical units,
  // fractions of a console pixel reach the window's own pixels.
  const float width = TGL_SCREEN_WIDTH, barHeight = 4;
  const float top = TGL_SCREEN_HEIGHT - barHeight;
  SDL_FRect frame = {0, top, width, barHeight};
  SDL_SetRenderDrawColor(SDL_renderer, 36, 36, 36, 255);
  SDL_RenderFillRectF(SDL_renderer, &frame);
  SDL_FRect done = {0, top, width * (float)(progress > 1000 ? 1000 : progress) / 1000, barHeight};
  SDL_SetRenderDrawColor(SDL_renderer, 255, 255, 255, 255);
  SDL_RenderFillRectF(SDL_renderer, &done);
  SDL_SetRenderDrawColor(SDL_renderer, 0, 0, 0, 255);
  SDL_RenderPresent(SDL_renderer);
}
