// Video output: presenting the screen (optionally through Scale2x) and the
// loading bar of a long rewind.
#include "tgl_generic.h"
#include "tgl_sdl.h"

void TGL_FE_GF_present(const uint8_t *screen) {
  if (SDL_pixelArtUpscale) {
    TGL_FE_scale2xScreen(screen, SDL_upscaleScreen);
    SDL_UpdateTexture(SDL_texture, NULL, SDL_upscaleScreen, 2 * TGL_SCREEN_WIDTH);
  } else {
    SDL_UpdateTexture(SDL_texture, NULL, screen, TGL_SCREEN_WIDTH);
  }
  SDL_RenderClear(SDL_renderer);
  SDL_RenderCopy(SDL_renderer, SDL_texture, NULL, NULL);
  SDL_RenderPresent(SDL_renderer);
}

void TGL_SDL_presentProgress(uint16_t progress) {
  if (!SDL_renderer || !SDL_texture) return;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(SDL_renderer, &width, &height) != 0) return;
  // The texture still holds the last presented picture: a rewind presents
  // nothing and draws into the game's screen only.
  SDL_SetRenderDrawColor(SDL_renderer, 0, 0, 0, 255);
  SDL_RenderClear(SDL_renderer);
  SDL_RenderCopy(SDL_renderer, SDL_texture, NULL, NULL);
  int barHeight = height / 16 > 2 ? height / 16 : 2;
  SDL_Rect frame = {0, height - barHeight, width, barHeight};
  SDL_SetRenderDrawColor(SDL_renderer, 36, 36, 36, 255);
  SDL_RenderFillRect(SDL_renderer, &frame);
  SDL_Rect done = {0, height - barHeight,
                   (int)((long)width * (progress > 1000 ? 1000 : progress) / 1000), barHeight};
  SDL_SetRenderDrawColor(SDL_renderer, 255, 255, 255, 255);
  SDL_RenderFillRect(SDL_renderer, &done);
  SDL_SetRenderDrawColor(SDL_renderer, 0, 0, 0, 255);
  SDL_RenderPresent(SDL_renderer);
}
