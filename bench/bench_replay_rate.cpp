// bench_replay_rate: how fast the in-memory front-end replays a demo, as
// the native reference of the browser front-end's replay benchmark.
//
//   bench_replay_rate FILE [RUNS]
//
// Prints two lines, "replay FRAMES MS" (every frame drawn) and "rewind
// FRAMES MS" (pixel output off but for the last frame, as a front-end's
// rewind runs), each the median of RUNS runs (default 5) in milliseconds.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_state.h"
#include "tgl.h"
#include "tgl_files.h"
#include "tgl_gf_demo.h"
#include "tgl_memory.h"

// One replay from program start: at most one record applies per frame, in
// file order, as the front-end's replay does. Returns milliseconds.
static double RATE_replay(const std::vector<TGL_FILES_DemoRecord> &records, uint8_t rewind) {
  uint32_t frames = records.empty() ? 0 : records.back().frame + 1;
  BENCH_startGame();
  auto start = std::chrono::steady_clock::now();
  size_t next = 0;
  uint8_t buttons = 0;
  while (_TGL_frame < frames) {
    if (next < records.size() && _TGL_frame >= records[next].frame)
      buttons = records[next++].buttons;
    TGL_FE_MEM_buttons = TGL_FE_GF_buttonsFromDemoByte(buttons);
    if (rewind) TGL_FE_setPixelOutput(_TGL_frame + 1 == frames);
    TGL_FE_loop();
  }
  TGL_FE_setPixelOutput(1);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

int main(int argc, char **argv) {
  if (argc < 2 || argc > 3) {
    printf("usage: bench_replay_rate FILE [RUNS]\n");
    return 2;
  }
  std::vector<TGL_FILES_DemoRecord> records;
  if (!TGL_FILES_readDemo(argv[1], &records) || records.empty()) {
    printf("cannot read %s as a demo file\n", argv[1]);
    return 1;
  }
  int runs = argc == 3 ? atoi(argv[2]) : 5;
  if (runs < 1) runs = 1;
  const char *names[2] = {"replay", "rewind"};
  for (uint8_t rewind = 0; rewind < 2; rewind++) {
    std::vector<double> ms;
    for (int i = 0; i < runs; i++) ms.push_back(RATE_replay(records, rewind));
    std::sort(ms.begin(), ms.end());
    printf("%s %u %.2f\n", names[rewind], (unsigned)(records.back().frame + 1), ms[ms.size() / 2]);
  }
  return 0;
}
