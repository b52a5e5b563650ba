// ramplet_icons: the desktop icons, the game's own icon (TGL_clientIcon,
// also the window icon) drawn by the library through the in-memory
// front-end, enlarged with square pixels to fill the 64 x 64 screen and
// written as PNG files through the capture module (libpng).
//
//   ramplet_icons DIR SIZE...
//
// writes DIR/ramplet_SIZE.png for each SIZE, a multiple of 64 up to 512.
#include <stdio.h>
#include <stdlib.h>

#include "tgl.h"
#include "tgl_capture.h"
#include "tgl_memory.h"

#define PATH_SIZE 4096

static uint8_t icon[TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT];

int main(int argc, char **argv) {
  if (argc < 3) {
    printf("usage: ramplet_icons DIR SIZE...  (SIZE 64, 128, ... up to 512)\n");
    return 2;
  }
  TGL_FE_MEM_reset();
  uint8_t side = TGL_clientIcon();
  if (side == 0 || side > TGL_SCREEN_WIDTH || TGL_SCREEN_WIDTH % side != 0) {
    printf("the icon's side %u does not divide the screen's %u\n", side, TGL_SCREEN_WIDTH);
    return 1;
  }
  uint8_t factor = (uint8_t)(TGL_SCREEN_WIDTH / side);
  for (int y = 0; y < TGL_SCREEN_HEIGHT; y++)
    for (int x = 0; x < TGL_SCREEN_WIDTH; x++)
      icon[y * TGL_SCREEN_WIDTH + x] =
          TGL_FE_MEM_screen[(y / factor) * TGL_SCREEN_WIDTH + x / factor];

  for (int i = 2; i < argc; i++) {
    char *end = NULL;
    long size = strtol(argv[i], &end, 10);
    if (*end != 0 || size < TGL_SCREEN_WIDTH || size > TGL_SCREEN_WIDTH * TGL_FE_CAP_SCALE_MAX ||
        size % TGL_SCREEN_WIDTH != 0) {
      printf("bad icon size %s (expected 64, 128, ... up to 512)\n", argv[i]);
      return 2;
    }
    char path[PATH_SIZE];
    int length = snprintf(path, sizeof path, "%s/ramplet_%ld.png", argv[1], size);
    if (length < 0 || length >= (int)sizeof path ||
        !TGL_FE_CAP_writePng(path, icon, (uint8_t)(size / TGL_SCREEN_WIDTH))) {
      printf("cannot write %s/ramplet_%ld.png\n", argv[1], size);
      return 1;
    }
  }
  return 0;
}
