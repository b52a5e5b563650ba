/*
 * Restarts the console for a test, and finds the random state by drawing one number and comparing
 * the one-byte blocks before and after.
 */
#include "test_support.h"
#include "tgl_memory.h"

void TEST_resetLibrary(void) {
  TGL_FE_MEM_resetConsole();
}

uint8_t *TEST_randomState(void) {
  static uint8_t *state = nullptr;
  // A found address is kept, so later calls draw nothing.
  if (state) return state;
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_FE_state(&blocks);
  uint8_t before[256];
  for (uint8_t i = 0; i < count; i++)
    if (blocks[i].size == 1) before[i] = *(uint8_t *)blocks[i].data;
  // The generator has no fixed point: every draw changes its state.
  (void)TGL_random();
  for (uint8_t i = 0; i < count; i++) {
    if (blocks[i].size != 1) continue;
    uint8_t *byte = (uint8_t *)blocks[i].data;
    if (*byte != before[i]) {
      *byte = before[i];
      state = byte;
    }
  }
  if (!state) ADD_FAILURE() << "no block of the library's state holds the random state";
  return state;
}
