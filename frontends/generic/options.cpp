// Options, their messages, help text and the extension hook.
#include <string.h>

#include "tgl.h"
#include "tgl_gf_names.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_text.h"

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
// The game's name comes first, and again at the end of the -H line.
static const char TGL_FE_GF_helpText[] =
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
    "  F1               show the controls\n"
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
    "  -S               start paused\n"
    "  -H               run in $XDG_DATA_HOME/";
static const char TGL_FE_GF_helpEnd[] = " (desktop menu)";
// A web page's help is this text without what does not work there: no
// Escape, no window, no demo file of its own (the page records always and
// loads a demo with its link), no data directory; the lines of the desktop
// that it leaves out start with these (a letter ends each).
static const char TGL_FE_GF_pageLeavesOut[] = "  escape|  -s|  -r|  -p|  -P|  -l|  -H|";
static const char TGL_FE_GF_pagePlatform[] = "  web page (generic frontend)";
static const char TGL_FE_GF_touchHelpText[] =
    "\n  touch            the pad, A, B, C and pause beside the picture";

// The options that stand alone.
static const char TGL_FE_GF_flagOptions[] = "hdurpPlSH";

void TGL_FE_GF_parseArguments(int argc, char **argv) {
  TGL_FE_paramParse(argc, argv, TGL_FE_GF_parameters);
  static const char help[] = "--help";
  for (int i = 1; i < argc; i++) {
    uint8_t n = 0;
    while (n < sizeof help && argv[i][n] == help[n]) n++;
    if (n == sizeof help) TGL_FE_GF_parameters['h'] = 1;
  }
}

// Appends arg to out, cut to a readable length; returns the end.
static char *TGL_FE_GF_appendArgument(char *out, const char *arg) {
  if (!*arg) return TGL_FE_GF_appendText(out, "\"\"");
  const uint8_t longest = 40;
  uint8_t n = 0;
  while (arg[n] && n < longest) {
    out[n] = arg[n];
    n++;
  }
  out[n] = 0;
  return arg[n] ? TGL_FE_GF_appendText(out + n, "...") : out + n;
}

// Appends "-X" for option letter X.
static char *TGL_FE_GF_appendOption(char *out, char letter) {
  out[0] = '-';
  out[1] = letter;
  out[2] = 0;
  return out + 2;
}

TGL_FE_GF_COLD void TGL_FE_GF_reportArguments(int argc, char **argv) {
  // "bad value ", an argument of up to 43 characters and the longest tail.
  char line[96];
  for (int i = 1; i < argc; i++) {
    const char *arg = argv[i];
    const TGL_FE_GF_ValueOption *value = 0;
    uint8_t flag = 0;
    // Only "-X" and "-XV" are options; the letter decides which kind.
    if (arg[0] == '-' && arg[1] && (!arg[2] || !arg[3])) {
      for (uint8_t k = 0; k < TGL_FE_GF_VALUE_OPTION_COUNT; k++)
        if (TGL_FE_GF_valueOptions[k].letter == arg[1]) value = &TGL_FE_GF_valueOptions[k];
      for (const char *f = TGL_FE_GF_flagOptions; *f; f++) flag = (uint8_t)(flag || *f == arg[1]);
    }
    char *end;
    if (value) {
      if (arg[2] >= value->lowest && arg[2] <= value->highest) continue;
      end = TGL_FE_GF_appendArgument(TGL_FE_GF_appendText(line, "bad value "), arg);
      end = TGL_FE_GF_appendOption(TGL_FE_GF_appendText(end, ": "), value->letter);
      char limits[] = {' ',
                       't',
                       'a',
                       'k',
                       'e',
                       's',
                       ' ',
                       value->lowest,
                       ' ',
                       't',
                       'o',
                       ' ',
                       value->highest,
                       ',',
                       ' ',
                       'd',
                       'e',
                       'f',
                       'a',
                       'u',
                       'l',
                       't',
                       ' ',
                       value->fallback,
                       0};
      TGL_FE_GF_appendText(end, limits);
    } else if (flag) {
      if (!arg[2]) continue;
      end = TGL_FE_GF_appendArgument(TGL_FE_GF_appendText(line, "bad value "), arg);
      end = TGL_FE_GF_appendOption(TGL_FE_GF_appendText(end, ": "), arg[1]);
      end = TGL_FE_GF_appendText(end, " takes no value, read as ");
      TGL_FE_GF_appendOption(end, arg[1]);
    } else {
      end = TGL_FE_GF_appendArgument(TGL_FE_GF_appendText(line, "unknown option "), arg);
      TGL_FE_GF_appendText(end, ", ignored");
    }
    TGL_FE_GF_printLine(line);
  }
}

TGL_FE_GF_COLD void TGL_FE_GF_printHelp(void) {
  static char text[sizeof TGL_FE_GF_helpText + sizeof TGL_FE_GF_helpEnd + 2 * TGL_FE_GF_NAME_SIZE];
  char *end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(text, TGL_FE_GF_name()), "\n");
  uint8_t keys = TGL_FE_GF_keySet();
  if (keys & TGL_FE_GF_KEYS_PAGE) {
    // Line by line, each but those left out; the platform's line replaced.
    for (const char *line = TGL_FE_GF_helpText; *line;) {
      const char *next = line;
      while (*next && *next != '\n') next++;
      uint8_t kept = 1;
      for (const char *out = TGL_FE_GF_pageLeavesOut; *out; out++) {
        uint8_t n = 0;
        while (out[n] != '|' && out[n] == line[n]) n++;
        if (out[n] == '|') kept = 0;
        while (*out != '|') out++;
      }
      if (kept) {
        if (end[-1] != '\n') *end++ = '\n';
        if (line[2] == 'S' && line[3] == 'D') {
          end = TGL_FE_GF_appendText(end, TGL_FE_GF_pagePlatform);
        } else {
          while (line < next) *end++ = *line++;
          *end = 0;
        }
      }
      line = *next ? next + 1 : next;
    }
    if (keys & TGL_FE_GF_KEYS_TOUCH) TGL_FE_GF_appendText(end, TGL_FE_GF_touchHelpText);
  } else {
    end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, TGL_FE_GF_helpText), TGL_FE_GF_name());
    TGL_FE_GF_appendText(end, TGL_FE_GF_helpEnd);
  }
  TGL_FE_GF_printLine(text);
}

void TGL_FE_GF_setOption(char letter, uint8_t value) {
  TGL_FE_GF_parameters[(uint8_t)letter & 127] = value;
}

uint8_t TGL_FE_GF_stepLevel(char letter, int8_t step) {
  for (uint8_t i = 0; i < TGL_FE_GF_VALUE_OPTION_COUNT; i++) {
    const TGL_FE_GF_ValueOption *o = &TGL_FE_GF_valueOptions[i];
    if (o->letter != letter) continue;
    uint8_t *entry = &TGL_FE_GF_parameters[(uint8_t)letter];
    if (step > 0 && *entry < (uint8_t)o->highest) {
      (*entry)++;
      return 1;
    }
    if (step < 0 && *entry > (uint8_t)o->lowest) {
      (*entry)--;
      return 1;
    }
    return 0;
  }
  return 0;
}

void TGL_FE_GF_stop(void) {
  TGL_FE_GF_running = 0;
}

void TGL_FE_GF_setPaused(uint8_t paused) {
  TGL_FE_GF_paused = paused ? 1 : 0;
}

void TGL_FE_GF_resetOptions(void) {
  memset(TGL_FE_GF_parameters, 0, sizeof TGL_FE_GF_parameters);
  TGL_FE_GF_running = 1;
  TGL_FE_GF_paused = 0;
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
  if (p['S'] && !p['p']) TGL_FE_GF_setPaused(1);
}

const char *TGL_FE_GF_extension(const char *string) {
  (void)string;
  return TGL_FE_emptyString;
}

uint8_t TGL_FE_GF_volumeLevel(void) {
  uint8_t level = (uint8_t)(TGL_FE_GF_parameters['v'] - '0');
  return level > 8 ? 8 : level;
}
