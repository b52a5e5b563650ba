// A test client that keeps what it saw in every frame, for the tests of the
// front-end layer on any platform (the test platform or SDL2's).
#ifndef GF_WATCH_H
#define GF_WATCH_H

#include <stdint.h>

#include <vector>

// What the client saw in one frame: bit i set when TGL_buttonPressed(i) was
// non-zero, and the A counter.
struct TEST_Seen {
  uint8_t buttons;
  uint8_t a;
};
// The frames seen since TEST_watch.
extern std::vector<TEST_Seen> TEST_seen;
// The frame in which the client returns 0 (asks to end), or -1.
extern int64_t TEST_endInFrame;

// After the caller has reset the front-end: installs the watching client
// and turns on the option letters (then applies the implied options).
void TEST_watch(const char *options);
// n passes of the frame loop, each at its due time.
void TEST_passes(uint32_t n);

#endif
