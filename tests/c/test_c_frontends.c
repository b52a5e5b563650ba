/* The front-end headers from C: the generic layer, the POSIX calls, the
 * capture module and the SDL2 front-end, compiled by the C compiler and
 * linked against the C++ libraries, so that a missing extern "C" fails the
 * link. Runs the C client through the generic layer's frame loop on the
 * SDL2 platform's table without opening a window or a device, in a fresh
 * directory for the save file the client writes; the client has no name of
 * its own, so the file is the default name's.
 * Prints one line per failed check and exits with status 1 if any failed. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tgl.h"
#include "tgl_capture.h"
#include "tgl_generic.h"
#include "tgl_posix.h"
#include "tgl_sdl.h"

static int failures;

static void check(int condition, const char *what) {
  if (!condition) {
    printf("failed: %s\n", what);
    failures++;
  }
}

int main(void) {
  static uint8_t keys[SDL_NUM_SCANCODES];
  int16_t samples[4] = {1, 1, 1, 1};
  char record[TGL_FE_GF_DEMO_RECORD_SIZE];
  uint32_t frame = 0;
  uint8_t buttons = 0;
  const char *tmp = getenv("TMPDIR");
  char dir[512];
  FILE *save;

  snprintf(dir, sizeof dir, "%s/tgl_c_XXXXXX", tmp && *tmp ? tmp : "/tmp");
  if (!mkdtemp(dir) || chdir(dir) != 0) {
    printf("failed: no temporary directory\n");
    return 1;
  }
  TGL_FE_reset();
  TGL_FE_GF_reset();
  TGL_FE_GF_setPlatform(TGL_SDL_platform());
  TGL_FE_GF_applyOptions();
  SDL_keyboardState = keys;
  TGL_FE_init();
  check(TGL_FE_GF_parameters['b'] == '3', "the speed option repaired to 3");

  /* Frames due at times 0 and 40 with J held: A held in both. */
  keys[SDL_SCANCODE_J] = 1;
  check(TGL_FE_GF_framePass(0) == 1, "a frame is due at time 0");
  check(TGL_FE_GF_framePass(TGL_FE_GF_nextFrameTime) == 1, "the next is due one period later");
  check(TGL_frame() == 2 && TGL_buttonPressed(TGL_BUTTON_A) == 2, "two frames with A held");
  check(TGL_FE_GF_screen[63 * 64 + 63] == TGL_colorFromRGB(0, 0, 255), "the client drew blue");
  check(TGL_FE_GF_screenHash(TGL_FE_GF_screen) != 0, "the screen hashes");

  /* The audio callback without a device: silence. */
  TGL_SDL_audioFillCallback(NULL, (uint8_t *)samples, (int)sizeof samples);
  check(samples[0] == 0 && samples[3] == 0, "no sound: silence");

  TGL_FE_GF_formatDemoRecord(0x12ab, 0x10, record);
  check(memcmp(record, "000012ab 10\n", sizeof record) == 0, "a demo record");
  check(TGL_FE_GF_parseDemoRecord(record, sizeof record, &frame, &buttons) == 1 &&
            frame == 0x12ab && buttons == 0x10,
        "read back");
  check(TGL_FE_CAP_gifRecording() == 0, "no GIF is being recorded");

  /* TGL_init saved 42 at index 0: the save file holds it. */
  check(strcmp(TGL_FE_GF_saveFileName(), TGL_CLIENT_NAME_DEFAULT ".sav") == 0,
        "the save file named after the default name");
  save = fopen(TGL_FE_GF_saveFileName(), "rb");
  check(save != NULL && fgetc(save) == 42, "the save file holds 42 at index 0");
  if (save) fclose(save);

  TGL_FE_POSIX_reset();
  remove(TGL_FE_GF_saveFileName());
  check(chdir("/") == 0 && rmdir(dir) == 0, "the temporary directory removed");
  if (failures == 0) printf("C front-end headers: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
