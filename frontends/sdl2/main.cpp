// The ramplet executable's entry: options, start-up, the main loop and
// shut-down. Every step lives in the front-end libraries so that tests can
// run it without a window.
#include <stdio.h>

#include "tgl_generic.h"
#include "tgl_gf_data_home.h"
#include "tgl_gf_posix.h"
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
  TGL_FE_GF_startPosix();

  TGL_FE_GF_parseArguments(argc, argv);
  if (TGL_FE_GF_parameters['h']) {
    TGL_FE_GF_printHelp();
    return 0;
  }
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_resetScreen();

  puts("starting ramplet");
  puts("run with -h for help");
  TGL_FE_GF_reportArguments(argc, argv);
  // -H (the desktop entry's start): play in the data directory.
  if (TGL_FE_GF_parameters['H']) TGL_FE_GF_enterDataHome("ramplet");
  if (TGL_FE_GF_parameters['d']) puts("initializing frontend");
  // Without a window there is nothing to run: init has said why.
  if (!TGL_FE_GF_init(TGL_FE_GF_parameters)) return 1;
  if (TGL_FE_GF_parameters['d']) puts("initializing client program");
  TGL_FE_init();
  TGL_FE_GF_demoStart();

  while (TGL_FE_GF_running) _TGL_FE_GF_mainLoopIteration();

  TGL_SDL_endGif();
  TGL_FE_GF_demoEnd();
  printf("ending %s\n", "ramplet");
  TGL_FE_GF_end();
  return 0;
}
