// The SDL2 platform's table: its own start-up, picture, keys, clock, audio
// lock and GIF recording, and the POSIX calls for its files and lines.
#include "tgl_generic.h"
#include "tgl_posix.h"
#include "tgl_posix_data_home.h"
#include "tgl_sdl.h"

static TGL_FE_GF_Platform TGL_SDL_table;

const TGL_FE_GF_Platform *TGL_SDL_platform(void) {
  TGL_FE_GF_Platform *t = &TGL_SDL_table;
  TGL_FE_POSIX_fillTable(t);
  t->start = TGL_FE_GF_init;
  t->icon = TGL_SDL_setIcon;
  t->end = TGL_FE_GF_end;
  t->enterDataHome = TGL_FE_POSIX_enterDataHome;
  t->present = TGL_FE_GF_present;
  t->setTitle = TGL_SDL_setTitle;
  t->overlay = TGL_SDL_setOverlay;
  t->keyPressed = TGL_SDL_keyPressed;
  t->microseconds = TGL_SDL_microseconds;
  t->rewindPoll = TGL_SDL_rewindPoll;
  t->lockAudio = TGL_SDL_lockAudio;
  t->unlockAudio = TGL_SDL_unlockAudio;
  t->gifStart = TGL_SDL_gifStart;
  t->gifFrame = TGL_SDL_gifFrame;
  t->gifFinish = TGL_SDL_gifFinish;
  t->gifKeep = TGL_SDL_gifKeep;
  t->gifDrop = TGL_SDL_gifDrop;
  return t;
}
