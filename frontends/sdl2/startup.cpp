// Options, help text, demo file opening and the extension hook.
#include <stdio.h>

#include "tgl_sdl.h"

uint8_t TGL_FE_GF_parameters[TGL_FE_GF_PARAMETER_COUNT];
uint8_t TGL_FE_GF_running = 1;
uint8_t TGL_FE_GF_paused;
FILE *TGL_FE_GF_recordFile;
const char TGL_FE_emptyString[1] = {0};

// Each entry line: two spaces, the key or option in a field of 17, the text.
static const char TGL_FE_GF_helpText[] =
    "ramplet\n"
    "  made with TGL (TinyGameLoom) library v. 0.1d\n"
    "  SDL2 (generic frontend)\n"
    "controls:\n"
    "  WSAD, arrows     direction buttons\n"
    "  JKL              A, B and C buttons\n"
    "  P                pause/resume\n"
    "  escape           quit\n"
    "  T                take screenshot\n"
    "  U/I              volume -/+\n"
    "  N/M              speed -/+\n"
    "possible arguments (if supported):\n"
    "  -h               print help and quit\n"
    "  -sX              scale X times (0 = fullscreen)\n"
    "  -vX              set volume to X (0 to 8)\n"
    "  -bX              boost speed (1 to 5, 3 = normal)\n"
    "  -d               show debug info\n"
    "  -u               use pixel art scaling (scale2x)\n"
    "  -r               record inputs (demo, can be used for saves)\n"
    "  -p               play recorded inputs (demo)\n"
    "  -P               like -p but rewind to end (\"load state\")\n"
    "  -l               turns on -P and -r (save/load via demos)\n"
    "  -S               start paused";

void TGL_FE_GF_printHelp(void) {
  puts(TGL_FE_GF_helpText);
}

void TGL_FE_GF_applyOptions(void) {
  uint8_t *p = TGL_FE_GF_parameters;
  if ((uint8_t)(p['s'] - '0') > 8) p['s'] = '4';
  if ((uint8_t)(p['v'] - '0') > 8) p['v'] = '4';
  if ((uint8_t)(p['b'] - '1') > 4) p['b'] = '3';
  if (p['l']) {
    p['P'] = 1;
    p['r'] = 1;
  }
  if (p['P']) p['p'] = 1;
  if (p['S'] && !p['p']) TGL_FE_GF_paused = 1;
}

void TGL_FE_GF_openDemoFile(void) {
  uint8_t *p = TGL_FE_GF_parameters;
  if (p['p']) {
    TGL_FE_GF_recordFile = fopen(TGL_FE_GF_DEMO_FILE, "r");
    if (TGL_FE_GF_recordFile) {
      readNextDemoRecord();
    } else {
      puts("couldn't open demo file for reading");
      p['p'] = 0;
      p['P'] = 0;
    }
  }
  // During a replay recording starts later, appending, when the replay ends;
  // a replay that has already ended here has opened the file for appending.
  if (p['r'] && !p['p'] && !TGL_FE_GF_recordFile) {
    TGL_FE_GF_recordFile = fopen(TGL_FE_GF_DEMO_FILE, "w");
    if (!TGL_FE_GF_recordFile) {
      puts("couldn't open demo file for writing");
      p['r'] = 0;
    }
  }
}

void TGL_FE_GF_closeDemoFile(void) {
  if (TGL_FE_GF_recordFile) fclose(TGL_FE_GF_recordFile);
  TGL_FE_GF_recordFile = NULL;
}

const char *TGL_FE_GF_extension(const char *string) {
  (void)string;
  return TGL_FE_emptyString;
}

const char *TGL_FE_extension(const char *string) {
  return TGL_FE_GF_extension(string);
}
