// Cosine, sine, integer square root and the random generator.
#include <math.h>

#include "test_support.h"
#include "tgl_internal.h"

namespace {

// The 64 entries step by pi/128 from 0 to just short of pi/2. Entry 32, for example, is 128 *
// cos(pi/4) = 90.5, floored to 90.
TEST(Math, CosTableIsTheFlooredQuarterCosine) {
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < 64; i++) {
    int expected = (int)floor(128.0 * cos(i * pi / 128.0));
    // Only entry 0 reaches 128, one more than a signed byte holds; entry 1 already floors to 127.
    if (expected > 127) expected = 127;
    EXPECT_EQ(_TGL_cosTable[i], expected) << "entry " << i;
  }
}

// A turn is 256 phases. Phase 63 gives 3 and phase 64 gives -3, so the cosine changes sign between
// two phases without a zero.
TEST(Math, CosAndSinAtTheQuadrantSeams) {
  struct Case {
    uint8_t phase;
    int cosValue;
    int sinValue;
  };
  const Case cases[] = {
      {0, 127, 3},     {1, 127, 6},    {32, 90, 92},   {63, 3, 127},
      {64, -3, 127},   {96, -92, 90},  {127, -127, 3}, {128, -127, -3},
      {191, -3, -127}, {192, 3, -127}, {224, 92, -90}, {255, 127, -3},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(TGL_cos(c.phase), c.cosValue) << "cos phase " << +c.phase;
    EXPECT_EQ(TGL_sin(c.phase), c.sinValue) << "sin phase " << +c.phase;
  }
}

TEST(Math, CosSymmetriesHoldForEveryPhase) {
  for (int p = 0; p < 256; p++) {
    uint8_t phase = (uint8_t)p;
    int value = TGL_cos(phase);
    EXPECT_NE(value, 0) << p;
    EXPECT_GE(value, -127) << p;
    // The mirror axis lies at 127.5, not 128, pairing 0 with 255 and 63 with 192. The casts wrap
    // the phase, so p = 200 plus 128 becomes 72.
    EXPECT_EQ(TGL_cos((uint8_t)(255 - p)), value) << p;
    EXPECT_EQ(TGL_cos((uint8_t)(p + 128)), -value) << p;
    EXPECT_EQ(TGL_sin(phase), TGL_cos((uint8_t)(p - 64))) << p;
    EXPECT_EQ(TGL_sin((uint8_t)(p + 64)), value) << p;
  }
}

TEST(Math, SqrtEdges) {
  struct Case {
    uint32_t number;
    uint16_t root;
  };
  const Case cases[] = {
      {0, 0},
      {1, 1},
      {2, 1},
      {3, 1},
      {4, 2},
      {8, 2},
      {9, 3},
      {99, 9},
      {100, 10},
      {0x3FFFFFFF, 32767},
      {0x40000000, 32768},
      {0x40000001, 32768},
      {4294836224u, 65534},
      {4294836225u, 65535},
      {4294967295u, 65535},
  };
  for (const Case &c : cases) EXPECT_EQ(TGL_sqrt(c.number), c.root) << c.number;
}

TEST(Math, SqrtAroundEveryPerfectSquare) {
  // The largest sum, 4294836225 + 65535 = 4294901760, still fits in 32 bits, so no k wraps.
  for (uint32_t k = 1; k <= 65535; k++) {
    uint32_t square = k * k;
    ASSERT_EQ(TGL_sqrt(square - 1), k - 1) << square - 1;
    ASSERT_EQ(TGL_sqrt(square), k) << square;
    ASSERT_EQ(TGL_sqrt(square + k), k) << square + k;  // midway to the next square
  }
}

// Bracketing n between r * r and (r + 1) * (r + 1) pins the floored root without floating point,
// here for roots 0 to 1023.
TEST(Math, SqrtDenseSweepIsTheFlooredRoot) {
  for (uint32_t n = 0; n < (1u << 20); n++) {
    uint64_t r = TGL_sqrt(n);
    ASSERT_LE(r * r, n) << n;
    ASSERT_GT((r + 1) * (r + 1), n) << n;
  }
}

TEST(Math, RandomSequenceFromProgramStart) {
  // The sequence depends on generator state that earlier tests may have advanced, so it starts
  // from a reset.
  TEST_resetLibrary();
  const uint8_t first[] = {1, 98, 7, 19, 8, 148, 166, 109, 73, 10, 143, 251, 208, 188, 174, 213};
  for (size_t i = 0; i < sizeof first; i++) EXPECT_EQ(TGL_random(), first[i]) << "call " << i + 1;
}

TEST(Math, RandomHasAFullPeriodOfEveryByteOnce) {
  TEST_resetLibrary();
  uint8_t period[256];
  for (int pass = 0; pass < 3; pass++) {
    int count[256] = {0};
    for (int i = 0; i < 256; i++) {
      uint8_t r = TGL_random();
      count[r]++;
      // The first pass records the order and the later two must repeat it, which shows the cycle
      // closes after exactly 256 calls.
      if (pass == 0)
        period[i] = r;
      else
        ASSERT_EQ(r, period[i]) << "pass " << pass << " call " << i;
    }
    for (int v = 0; v < 256; v++) ASSERT_EQ(count[v], 1) << "value " << v << " pass " << pass;
  }
  EXPECT_EQ(period[0], 1);
}

}  // namespace
