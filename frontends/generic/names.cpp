// The game's name and the names made from it. The client's string is taken
// only when every character is one of a plain file name's, so no derived
// name can reach another directory, hide a file or break a line.
#include "tgl_gf_names.h"
#include "tgl_gf_text.h"

// Made afresh at every question (a copy of a few bytes), so they always
// follow the client's answer and hold nothing that would need a reset.
static char TGL_FE_GF_gameName[TGL_FE_GF_NAME_SIZE];
static char TGL_FE_GF_saveName[TGL_FE_GF_NAME_SIZE];
static char TGL_FE_GF_demoName[TGL_FE_GF_NAME_SIZE];
static char TGL_FE_GF_stateName[TGL_FE_GF_NAME_SIZE];
static char TGL_FE_GF_keptName[TGL_FE_GF_NAME_SIZE];
static char TGL_FE_GF_pausedTitle[TGL_FE_GF_NAME_SIZE];

uint8_t TGL_FE_GF_safeName(const char *name) {
  if (!name) return 0;
  uint8_t length = 0;
  for (; name[length]; length++) {
    char c = name[length];
    if (length == TGL_CLIENT_NAME_MAX) return 0;
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return 0;
  }
  return length > 0;
}

static void TGL_FE_GF_makeNames(void) {
  const char *given = TGL_clientName();
  const char *name = TGL_FE_GF_safeName(given) ? given : TGL_CLIENT_NAME_DEFAULT;
  TGL_FE_GF_appendText(TGL_FE_GF_gameName, name);
  TGL_FE_GF_appendText(TGL_FE_GF_appendText(TGL_FE_GF_saveName, name), ".sav");
  TGL_FE_GF_appendText(TGL_FE_GF_appendText(TGL_FE_GF_demoName, name), ".rec");
  TGL_FE_GF_appendText(TGL_FE_GF_appendText(TGL_FE_GF_stateName, name), ".state");
  TGL_FE_GF_appendText(TGL_FE_GF_appendText(TGL_FE_GF_pausedTitle, name), " (paused)");
}

const char *TGL_FE_GF_name(void) {
  TGL_FE_GF_makeNames();
  return TGL_FE_GF_gameName;
}

const char *TGL_FE_GF_saveFileName(void) {
  TGL_FE_GF_makeNames();
  return TGL_FE_GF_saveName;
}

const char *TGL_FE_GF_demoFileName(void) {
  TGL_FE_GF_makeNames();
  return TGL_FE_GF_demoName;
}

const char *TGL_FE_GF_stateFileName(void) {
  TGL_FE_GF_makeNames();
  return TGL_FE_GF_stateName;
}

const char *TGL_FE_GF_keptDemoName(uint8_t number) {
  TGL_FE_GF_makeNames();
  char digit[2] = {(char)('0' + number % 10), 0};
  char *end = TGL_FE_GF_appendText(TGL_FE_GF_keptName, TGL_FE_GF_gameName);
  TGL_FE_GF_appendText(TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, "."), digit), ".rec");
  return TGL_FE_GF_keptName;
}

const char *TGL_FE_GF_title(uint8_t paused) {
  TGL_FE_GF_makeNames();
  return paused ? TGL_FE_GF_pausedTitle : TGL_FE_GF_gameName;
}
