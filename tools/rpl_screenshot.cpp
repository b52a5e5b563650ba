// rpl_screenshot: plays ramplet through the in-memory front-end with a
// scripted input and writes the last frame's screen as a binary PPM.
//
//   rpl_screenshot output.ppm STEP...
//
// Each step is BUTTONS:FRAMES, the buttons held for that many frames: any of
// the letters U D L R A B C, or - for none. "A:1 -:1" presses A once.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tgl.h"
#include "tgl_memory.h"

static int parseButtons(const char *text, size_t length, uint8_t *buttons) {
  static const char letters[] = "UDLRABC";
  *buttons = 0;
  if (length == 1 && text[0] == '-') return 1;
  for (size_t i = 0; i < length; i++) {
    const char *letter = strchr(letters, text[i]);
    if (!letter || text[i] == 0) return 0;
    *buttons = (uint8_t)(*buttons | (1 << (letter - letters)));
  }
  return length > 0;
}

static int writePpm(const char *path) {
  FILE *file = fopen(path, "wb");
  if (!file) {
    printf("cannot create %s\n", path);
    return 0;
  }
  fprintf(file, "P6\n%d %d\n255\n", TGL_SCREEN_WIDTH, TGL_SCREEN_HEIGHT);
  for (int i = 0; i < TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT; i++) {
    uint8_t rgb[3];
    TGL_colorToRGB(TGL_FE_MEM_screen[i], &rgb[0], &rgb[1], &rgb[2]);
    fwrite(rgb, 1, 3, file);
  }
  int ok = !ferror(file);
  if (fclose(file) != 0) ok = 0;
  if (!ok) printf("cannot write %s\n", path);
  return ok;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    printf("usage: rpl_screenshot output.ppm BUTTONS:FRAMES...  (buttons UDLRABC or -)\n");
    return 2;
  }
  TGL_FE_MEM_reset();
  TGL_FE_init();
  for (int i = 2; i < argc; i++) {
    const char *colon = strchr(argv[i], ':');
    uint8_t buttons = 0;
    char *end = 0;
    long frames = colon ? strtol(colon + 1, &end, 10) : 0;
    if (!colon || !parseButtons(argv[i], (size_t)(colon - argv[i]), &buttons) || *end != 0 ||
        frames < 1 || frames > 1000000) {
      printf("bad step %s (expected BUTTONS:FRAMES, e.g. A:1 or -:25)\n", argv[i]);
      return 2;
    }
    TGL_FE_MEM_runFrames((uint32_t)frames, buttons);
  }
  return writePpm(argv[1]) ? 0 : 1;
}
