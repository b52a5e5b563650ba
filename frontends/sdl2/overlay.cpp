// What the layer tells the player (tgl_gf_notice.h), drawn over the picture
// in the window's own pixels: the renderer's logical 64 x 64 size is left
// for the time of the drawing, so the text is as sharp at any window size,
// and the texture, which holds the game's screen, is never touched.
#include "tgl_generic.h"
#include "tgl_sdl.h"

// The overlay the layer handed over last, or null.
static const TGL_FE_GF_Overlay *TGL_SDL_currentOverlay;

static void TGL_SDL_fillRect(void *context, int32_t x, int32_t y, int32_t w, int32_t h,
                             uint32_t argb) {
  (void)context;
  SDL_SetRenderDrawColor(SDL_renderer, (uint8_t)(argb >> 16), (uint8_t)(argb >> 8), (uint8_t)argb,
                         (uint8_t)(argb >> 24));
  SDL_Rect rect = {x, y, w, h};
  SDL_RenderFillRect(SDL_renderer, &rect);
}

void TGL_SDL_setOverlay(const TGL_FE_GF_Overlay *overlay) {
  TGL_SDL_currentOverlay = overlay;
}

void TGL_SDL_drawOverlay(void) {
  const TGL_FE_GF_Overlay *o = TGL_SDL_currentOverlay;
  if (!SDL_renderer || !o || (!*o->notice && !*o->paused && !*o->controls && !o->recording)) return;
  int width, height;
  if (SDL_GetRendererOutputSize(SDL_renderer, &width, &height) < 0) return;
  SDL_RenderSetLogicalSize(SDL_renderer, 0, 0);
  SDL_RenderSetViewport(SDL_renderer, NULL);
  SDL_SetRenderDrawBlendMode(SDL_renderer, SDL_BLENDMODE_BLEND);
  TGL_FE_GF_drawOverlay(o, width, height, TGL_SDL_fillRect, NULL);
  SDL_SetRenderDrawBlendMode(SDL_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(SDL_renderer, 0, 0, 0, 255);
  SDL_RenderSetLogicalSize(SDL_renderer, TGL_SCREEN_WIDTH, TGL_SCREEN_HEIGHT);
}

void TGL_SDL_resetOverlay(void) {
  TGL_SDL_currentOverlay = NULL;
}
