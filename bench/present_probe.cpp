// Preloaded into an SDL2 program (LD_PRELOAD) to report when it first shows
// a frame: the first call of SDL_RenderPresent writes the line
// "first frame presented" straight to standard output, unbuffered, after
// the real call has returned. Every call is passed on unchanged.
#include <dlfcn.h>
#include <unistd.h>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer *renderer) {
  typedef void (*PresentFunction)(SDL_Renderer *);
  static PresentFunction realPresent = (PresentFunction)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  static int presented = 0;
  realPresent(renderer);
  if (!presented) {
    presented = 1;
    static const char line[] = "first frame presented\n";
    ssize_t written = write(1, line, sizeof line - 1);
    (void)written;
  }
}
