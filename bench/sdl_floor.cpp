// The floor of any SDL2 front-end of the console: what every frame costs
// before any game runs. It shows a fixed 64 x 64 RGB332 picture through a
// static texture stretched over a 256 x 256 window, updated and presented
// 25 times a second, and sleeps in between. Escape, the window's close
// button or SIGTERM (turned into a quit event by SDL2) end it.
#include <SDL.h>
#include <stdint.h>
#include <stdio.h>

static uint8_t FLOOR_screen[64 * 64];

int main(int argc, char **argv) {
  (void)argc;
  (void)argv;
  for (int i = 0; i < 64 * 64; i++) FLOOR_screen[i] = (uint8_t)(i * 7 + i / 64);

  SDL_Init(SDL_INIT_EVENTS);
  SDL_Window *window = SDL_CreateWindow("sdl_floor", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, 256, 256, SDL_WINDOW_SHOWN);
  SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture *texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB332, SDL_TEXTUREACCESS_STATIC, 64, 64);
  if (!window || !renderer || !texture) {
    printf("sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) printf("sdl_floor: renderer %s\n", info.name);
  fflush(stdout);
  const uint8_t *keys = SDL_GetKeyboardState(NULL);

  uint32_t next = SDL_GetTicks();
  int running = 1;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = 0;
    if (keys[SDL_SCANCODE_ESCAPE]) running = 0;

    SDL_UpdateTexture(texture, NULL, FLOOR_screen, 64);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);

    next += 1000 / 25;
    uint32_t now = SDL_GetTicks();
    if ((int32_t)(next - now) > 0) SDL_Delay(next - now);
  }

  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
