// rpl_play_demo: plays a game script through the in-memory front-end, prints
// what happened after every command and round, and writes the demo that
// replays it and the screenshot the replay ends on.
//
//   rpl_play_demo SCRIPT [DEMO [SCREENSHOT.ppm]]
#include <stdio.h>

#include "play.h"
#include "tgl_memory.h"

static bool writeFile(const char *path, const std::string &bytes) {
  if (TGL_FILES_write(path, bytes)) return true;
  printf("cannot write %s\n", path);
  return false;
}

int main(int argc, char **argv) {
  if (argc < 2 || argc > 4) {
    printf("usage: rpl_play_demo SCRIPT [DEMO [SCREENSHOT.ppm]]\n");
    return 2;
  }
  std::string script;
  if (!TGL_FILES_read(argv[1], &script)) {
    printf("cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<TGL_FILES_DemoRecord> records;
  std::string log, error;
  bool ok = TEST_playScript(script, &records, &log, &error);
  fputs(log.c_str(), stdout);
  if (!ok) {
    printf("%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The picture comes from replaying the demo itself, as the front-end does.
  uint32_t frames = records.back().frame + 1;
  TEST_replayInMemory(records, frames);
  printf("%zu records; the replay ends on frame %u (screenshot %04x)\n", records.size(),
         (unsigned)(frames - 1), (unsigned)(frames & 0xFFFF));
  if (argc > 2 && !writeFile(argv[2], TGL_FILES_demoText(records))) return 1;
  if (argc > 3 && !writeFile(argv[3], TGL_FILES_ppmFromScreen(TGL_FE_MEM_screen))) return 1;
  return 0;
}
