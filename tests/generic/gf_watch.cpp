/*
 * Records the buttons of each client frame, and steps the front-end's frame loop for the tests.
 */
#include "gf_watch.h"

#include "test_client.h"
#include "tgl_generic.h"

std::vector<TEST_Seen> TEST_seen;
int64_t TEST_endInFrame = -1;

static uint8_t TEST_watchingLoop(void) {
  TEST_Seen s = {0, TGL_buttonPressed(TGL_BUTTON_A)};
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++)
    if (TGL_buttonPressed(b)) s.buttons = (uint8_t)(s.buttons | (1 << b));
  TEST_seen.push_back(s);
  // The frame is stored before this check, so the ending frame is in TEST_seen too.
  return (uint8_t)(TEST_endInFrame < 0 || TGL_frame() != (uint32_t)TEST_endInFrame);
}

void TEST_watch(const char *options) {
  TEST_seen.clear();
  TEST_endInFrame = -1;
  TEST_clientLoop = TEST_watchingLoop;
  for (const char *o = options; *o; o++) TGL_FE_GF_setOption(*o, 1);
  TGL_FE_GF_applyOptions();
}

void TEST_passes(uint32_t n) {
  // The due time is read again on every pass.
  for (uint32_t i = 0; i < n; i++) TGL_FE_GF_runDueFrames(TGL_FE_GF_nextFrameTime);
}
