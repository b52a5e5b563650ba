// The desktop program's entry: the layer's life cycle on the SDL2 platform.
// Every step lives in the front-end libraries so that tests can run it
// without a window.
#include <stdio.h>

#include "tgl_generic.h"
#include "tgl_posix.h"
#include "tgl_sdl.h"

#if defined(__SANITIZE_ADDRESS__)
// libdbus, which SDL2 brings up with its video subsystem, keeps a buffer
// that it never frees; the leak check of sanitizer builds passes over it.
extern "C" const char *__lsan_default_suppressions(void) {
  return "leak:libdbus-1.so\n";
}
// The leak check at exit scans the dynamic TLS blocks that the runtime saw
// handed out; a block of a library that SDL2 or the GL driver has unloaded
// by then can be left with a stale range, and the scan crashes on it. The
// blocks are left untracked; static TLS, stacks and globals are still
// scanned.
extern "C" const char *__asan_default_options(void) {
  return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char **argv) {
  // Status lines reach a pipe as they are printed, not at exit.
  setvbuf(stdout, NULL, _IOLBF, 0);
  // A write past a file-size limit fails and is said, as on a full disk.
  TGL_FE_POSIX_start();
  uint8_t started = TGL_FE_GF_startUp(argc, argv, TGL_SDL_platform());
  if (started != TGL_FE_GF_START_RUN) return started == TGL_FE_GF_START_FAILED ? 1 : 0;
  while (TGL_FE_GF_running) _TGL_FE_GF_mainLoopIteration();
  TGL_FE_GF_shutDown();
  return 0;
}
