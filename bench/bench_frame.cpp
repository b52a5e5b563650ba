// One whole frame of the game (TGL_FE_loop: buttons, game step, drawing)
// in three scenes, the drawing primitives, and two physical references, all
// through the in-memory front-end. After the usual table, every median is
// printed again as a multiple of the second reference: writing all 4096
// pixels once through the front-end's pixel hook.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_state.h"
#include "tgl_memory.h"

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

static void BENCH_frameMainMenu(benchmark::State &state) {
  BENCH_startGame();
  for (auto _ : state) benchmark::DoNotOptimize(TGL_FE_loop());
}

static void BENCH_frameMapBetweenRounds(benchmark::State &state) {
  BENCH_startGame();
  RPL_loadMap(0);
  for (auto _ : state) benchmark::DoNotOptimize(TGL_FE_loop());
}

// The heavy round evolves as it runs (creeps walk, shots land, towers pick
// new targets); it is put back to its start every 32 frames, outside the
// timed part, so that it stays heavy.
static void BENCH_frameHeavyRound(benchmark::State &state) {
  BENCH_setUpHeavyRound();
  BENCH_GameState start;
  BENCH_saveGame(&start);
  TGL_FE_MEM_buttons = 1 << TGL_BUTTON_B;  // B held: health bars as well
  uint32_t frame = 0;
  for (auto _ : state) {
    if ((frame++ & 31) == 0) BENCH_restoreGame(&start);
    auto begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(TGL_FE_loop());
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  if (RPL_gameState != RPL_STATE_ROUND) state.SkipWithError("the round did not stay running");
}

// ---------------------------------------------------------------------------
// Drawing primitives
// ---------------------------------------------------------------------------

static void BENCH_clearScreen(benchmark::State &state) {
  uint8_t color = 0;
  for (auto _ : state) {
    TGL_clearScreen(color++);
    benchmark::ClobberMemory();
  }
}

// A creep sprite with its mask, the most frequent draw of a round.
static void BENCH_sprite(benchmark::State &state) {
  uint8_t color = 0;
  for (auto _ : state) {
    RPL_drawImage(20, 20, 0, 119, color++, 0, 1, 0);
    benchmark::ClobberMemory();
  }
}

// The longest play-menu label, 10 characters across the screen.
static void BENCH_textLine(benchmark::State &state) {
  uint8_t color = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TGL_drawText("WATER $100", 1, 50, color++, 1));
    benchmark::ClobberMemory();
  }
}

static void BENCH_filledCircle(benchmark::State &state) {
  uint8_t color = 0;
  for (auto _ : state) {
    TGL_drawCircle(32, 32, 20, color++, 1);
    benchmark::ClobberMemory();
  }
}

// ---------------------------------------------------------------------------
// Physical references
// ---------------------------------------------------------------------------

static void BENCH_refMemset(benchmark::State &state) {
  uint8_t color = 0;
  for (auto _ : state) {
    memset(TGL_FE_MEM_screen, color++, sizeof TGL_FE_MEM_screen);
    benchmark::ClobberMemory();
  }
}

// Every pixel by its own hook call, in row order. The hook may be inlined
// (as it is into the library's drawing in an optimised build), but the
// column passes through an empty asm statement, so that the compiler cannot
// merge the 4096 writes into one block fill: that would only be the memset
// again.
static void BENCH_refHookPixels(benchmark::State &state) {
  uint8_t color = 0;
  for (auto _ : state) {
    for (uint8_t y = 0; y < TGL_SCREEN_HEIGHT; y++)
      for (uint8_t x = 0; x < TGL_SCREEN_WIDTH; x++) {
        uint8_t column = x;
        asm volatile("" : "+r"(column));
        TGL_FE_drawPixel(column, y, color);
      }
    color++;
    benchmark::ClobberMemory();
  }
}

#define BENCH_HOOK_REFERENCE "ref/hook_4096_pixels"

BENCHMARK(BENCH_frameMainMenu)->Name("frame/main_menu");
BENCHMARK(BENCH_frameMapBetweenRounds)->Name("frame/map0_between_rounds");
BENCHMARK(BENCH_frameHeavyRound)->Name("frame/heavy_round_map4")->UseManualTime();
BENCHMARK(BENCH_clearScreen)->Name("draw/clear_screen");
BENCHMARK(BENCH_sprite)->Name("draw/sprite_masked");
BENCHMARK(BENCH_textLine)->Name("draw/text_line_10_chars");
BENCHMARK(BENCH_filledCircle)->Name("draw/filled_circle_r20");
BENCHMARK(BENCH_refMemset)->Name("ref/memset_4096_bytes");
BENCHMARK(BENCH_refHookPixels)->Name(BENCH_HOOK_REFERENCE);

// ---------------------------------------------------------------------------
// Ratio table
// ---------------------------------------------------------------------------

struct BENCH_Result {
  std::string name;
  double ns;
};

// The console report as usual, keeping the median (or the only run) of
// each benchmark for the table printed at the end.
struct BENCH_Reporter : benchmark::ConsoleReporter {
  explicit BENCH_Reporter(OutputOptions options) : ConsoleReporter(options) {}
  std::vector<BENCH_Result> results;
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
      double ns = run.GetAdjustedRealTime() *
                  benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                  benchmark::GetTimeUnitMultiplier(run.time_unit);
      results.push_back({run.run_name.function_name, ns});
    }
  }
};

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Colours only on a terminal.
  BENCH_Reporter reporter(isatty(1) ? benchmark::ConsoleReporter::OO_ColorTabular
                                    : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  double reference = 0;
  for (const BENCH_Result &result : reporter.results)
    if (result.name == BENCH_HOOK_REFERENCE) reference = result.ns;
  printf("\nMedian times, and as multiples of writing all 4096 pixels once through the hook:\n");
  for (const BENCH_Result &result : reporter.results) {
    if (reference > 0)
      printf("  %-28s %10.1f ns  %7.2f x\n", result.name.c_str(), result.ns, result.ns / reference);
    else
      printf("  %-28s %10.1f ns\n", result.name.c_str(), result.ns);
  }
  for (const BENCH_Result &result : reporter.results)
    if (result.name == "frame/heavy_round_map4" && reference > 0)
      printf("goal: heavy round at most 3 x the hook pass: %.2f x, %s\n", result.ns / reference,
             result.ns <= 3 * reference ? "met" : "not met");
  benchmark::Shutdown();
  return 0;
}
