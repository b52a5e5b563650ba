// Options, help text and the extension hook.
#include "tgl.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"

uint8_t TGL_FE_GF_parameters[TGL_FE_GF_PARAMETER_COUNT];
uint8_t TGL_FE_GF_running = 1;
uint8_t TGL_FE_GF_paused;
const char TGL_FE_emptyString[1] = {0};

const TGL_FE_GF_ValueOption TGL_FE_GF_valueOptions[TGL_FE_GF_VALUE_OPTION_COUNT] = {
    {'s', '0', '8', '4'},
    {'v', '0', '8', '4'},
    {'b', '1', '5', '3'},
};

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
    "  G                record a GIF (G again to stop)\n"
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
  TGL_FE_GF_printLine(TGL_FE_GF_helpText);
}

void TGL_FE_GF_applyOptions(void) {
  uint8_t *p = TGL_FE_GF_parameters;
  // One unsigned 8-bit comparison per option: below the lowest wraps high.
  for (uint8_t i = 0; i < TGL_FE_GF_VALUE_OPTION_COUNT; i++) {
    const TGL_FE_GF_ValueOption *o = &TGL_FE_GF_valueOptions[i];
    uint8_t *entry = &p[(uint8_t)o->letter];
    if ((uint8_t)(*entry - o->lowest) > (uint8_t)(o->highest - o->lowest))
      *entry = (uint8_t)o->fallback;
  }
  if (p['l']) {
    p['P'] = 1;
    p['r'] = 1;
  }
  if (p['P']) p['p'] = 1;
  if (p['S'] && !p['p']) TGL_FE_GF_paused = 1;
}

const char *TGL_FE_GF_extension(const char *string) {
  (void)string;
  return TGL_FE_emptyString;
}

uint8_t TGL_FE_GF_volumeLevel(void) {
  uint8_t level = (uint8_t)(TGL_FE_GF_parameters['v'] - '0');
  return level > 8 ? 8 : level;
}
