// The frame contract seen from both sides: the front-end drives
// TGL_FE_init / TGL_FE_loop, the client reads counters inside TGL_loop.
#include <vector>

#include "test_client.h"
#include "test_support.h"
#include "tgl_internal.h"
#include "tgl_memory.h"

namespace {

// What the client saw during one TGL_loop call.
struct Seen {
  // TGL_frame() as read inside the client step, before the library advances it, so the first call
  // records 0.
  uint32_t frame;
  uint8_t pressed[TGL_BUTTON_COUNT];
  uint8_t justPressed[TGL_BUTTON_COUNT];
  // A running total since the last reset, not a per-frame count.
  uint32_t buttonPolls;  // TGL_FE_buttonPressed calls so far
};

// Gets one entry per client step, in call order, so the index equals the frame number when a test
// starts from a fresh reset.
std::vector<Seen> seen;
uint8_t clientResult = 1;

// Stands in for the client's loop. It only records and leaves the checks to the test body, which
// can then compare whole sequences of frames.
uint8_t recordingLoop(void) {
  Seen s;
  s.frame = TGL_frame();
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) {
    s.pressed[b] = TGL_buttonPressed(b);
    s.justPressed[b] = TGL_buttonJustPressed(b);
  }
  // Read after the button queries above, so if those queries polled the front-end themselves, the
  // total would show it.
  s.buttonPolls = TGL_FE_MEM_calls.buttonPressed;
  seen.push_back(s);
  return clientResult;
}

class Frame : public ::testing::Test {
 protected:
  // seen and clientResult are file-level and outlive each test, so they are reset here. The hook
  // is installed after the resets.
  void SetUp() override {
    TEST_resetLibrary();
    TEST_clientReset();
    seen.clear();
    clientResult = 1;
    TEST_clientLoop = recordingLoop;
  }
};

TEST_F(Frame, InitCallsClientInitOnlyOnce) {
  TGL_FE_init();
  EXPECT_EQ(TEST_clientInitCalls, 1u);
  EXPECT_EQ(TEST_clientLoopCalls, 0u);
  EXPECT_EQ(TGL_frame(), 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.buttonPressed, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.load, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.drawPixel, 0u);
}

TEST_F(Frame, FrameCounterCountsCompletedLoops) {
  TGL_FE_MEM_runFrames(100, 0);
  ASSERT_EQ(seen.size(), 100u);
  // Call i must see i, which holds only if the counter advances after the client returns: the
  // first call sees 0, the hundredth 99.
  for (uint32_t i = 0; i < 100; i++) EXPECT_EQ(seen[i].frame, i) << "loop call " << i + 1;
  EXPECT_EQ(TGL_frame(), 100u);
  EXPECT_EQ(_TGL_frame, 100u);
}

TEST_F(Frame, ButtonsArePolledOncePerFrameBeforeTheClientStep) {
  TGL_FE_MEM_runFrames(5, 0x7F);
  ASSERT_EQ(seen.size(), 5u);
  // With seven polls per frame, frame 0 sees 7 and frame 4 sees 35. A poll made after the client
  // step would leave frame 0 at 0.
  for (uint32_t i = 0; i < 5; i++) EXPECT_EQ(seen[i].buttonPolls, 7 * (i + 1)) << "frame " << i;
  EXPECT_EQ(TGL_FE_MEM_calls.buttonPressed, 35u);
}

TEST_F(Frame, LoopReturnsWhatTheClientReturned) {
  // 2 and 255 show that the result is passed on unchanged, not reduced to 0 or 1.
  const uint8_t results[] = {1, 0, 2, 255, 0};
  for (uint8_t r : results) {
    clientResult = r;
    uint32_t before = TGL_frame();
    EXPECT_EQ(TGL_FE_loop(), r);
    EXPECT_EQ(TGL_frame(), before + 1) << "the frame counts even when the client asks to end";
  }
  // The in-memory driver stops at the first 0.
  seen.clear();
  clientResult = 0;
  EXPECT_EQ(TGL_FE_MEM_runFrames(10, 0), 0);
  // The step that returned 0 has already run and is recorded; the other nine never start.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Frame, LongHoldSaturatesAndARepressCountsAgain) {
  TGL_FE_MEM_runFrames(300, 1 << TGL_BUTTON_A);
  TGL_FE_MEM_runFrames(1, 0);
  TGL_FE_MEM_runFrames(2, 1 << TGL_BUTTON_A);
  ASSERT_EQ(seen.size(), 303u);
  for (uint32_t i = 0; i < 300; i++) {
    // The counter reaches 255 at i = 254 and stays there. An 8-bit counter that wrapped would read
    // 0 at i = 255 and 1 at i = 256, which would look like a new press.
    uint8_t expected = i < 255 ? (uint8_t)(i + 1) : 255;
    ASSERT_EQ(seen[i].pressed[TGL_BUTTON_A], expected) << "held frame " << i + 1;
    ASSERT_EQ(seen[i].justPressed[TGL_BUTTON_A], i == 0 ? 1 : 0) << "held frame " << i + 1;
  }
  EXPECT_EQ(seen[300].pressed[TGL_BUTTON_A], 0);
  EXPECT_EQ(seen[300].justPressed[TGL_BUTTON_A], 0);
  // One released frame is enough to restart the count at 1, even from the saturated value.
  EXPECT_EQ(seen[301].pressed[TGL_BUTTON_A], 1);
  EXPECT_EQ(seen[301].justPressed[TGL_BUTTON_A], 1);
  EXPECT_EQ(seen[302].pressed[TGL_BUTTON_A], 2);
  EXPECT_EQ(seen[302].justPressed[TGL_BUTTON_A], 0);
}

TEST_F(Frame, EachButtonCountsOnItsOwn) {
  // Held buttons per frame (bit i = id i) and the counters expected during
  // that frame's client step, ids 0..6.
  struct Step {
    uint8_t buttons;
    uint8_t expected[TGL_BUTTON_COUNT];
  };
  // In the fourth step UP is held for a second frame (2), A is released (0) and C starts (1). In
  // the fifth, 0x7F holds all seven, so UP reaches 3, C 2 and the rest 1.
  const Step script[] = {
      {0x00, {0, 0, 0, 0, 0, 0, 0}},
      {1 << TGL_BUTTON_A, {0, 0, 0, 0, 1, 0, 0}},
      {1 << TGL_BUTTON_A | 1 << TGL_BUTTON_UP, {1, 0, 0, 0, 2, 0, 0}},
      {1 << TGL_BUTTON_UP | 1 << TGL_BUTTON_C, {2, 0, 0, 0, 0, 0, 1}},
      {0x7F, {3, 1, 1, 1, 1, 1, 2}},
      {1 << TGL_BUTTON_DOWN | 1 << TGL_BUTTON_B, {0, 2, 0, 0, 0, 2, 0}},
      {1 << TGL_BUTTON_LEFT | 1 << TGL_BUTTON_RIGHT, {0, 0, 1, 1, 0, 0, 0}},
  };
  // Each step is a separate one-frame run, so the counters must carry over from one run to the
  // next.
  for (const Step &step : script) TGL_FE_MEM_runFrames(1, step.buttons);
  // Must be fatal, because the loop below uses seen's size to index script.
  ASSERT_EQ(seen.size(), sizeof script / sizeof script[0]);
  for (size_t f = 0; f < seen.size(); f++) {
    for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) {
      EXPECT_EQ(seen[f].pressed[b], script[f].expected[b]) << "frame " << f << " button " << +b;
      // A button is just pressed exactly when its counter is 1, so the flag needs no column of its
      // own in the script.
      EXPECT_EQ(seen[f].justPressed[b], script[f].expected[b] == 1 ? 1 : 0)
          << "frame " << f << " button " << +b;
    }
  }
}

TEST_F(Frame, IdsAboveSixReadAsNotHeld) {
  // 0xFF also sets bit 7, so id 7 must read 0 even though the driver's mask has its bit set.
  TGL_FE_MEM_runFrames(1, 0xFF);
  const uint8_t ids[] = {7, 8, 128, 255};
  for (uint8_t id : ids) {
    EXPECT_EQ(TGL_buttonPressed(id), 0) << "id " << +id;
    EXPECT_EQ(TGL_buttonJustPressed(id), 0) << "id " << +id;
  }
  EXPECT_EQ(TGL_buttonPressed(TGL_BUTTON_C), 1);
}

TEST_F(Frame, PlaySoundPassesOnlyValidIds) {
  const uint8_t valid[] = {TGL_SOUND_NOISE, TGL_SOUND_TONE, TGL_SOUND_RAMP, TGL_SOUND_TICK};
  for (uint8_t id : valid) TGL_playSound(id);
  ASSERT_EQ(TGL_FE_MEM_soundCount, 4u);
  for (int i = 0; i < 4; i++) EXPECT_EQ(TGL_FE_MEM_sounds[i], valid[i]);

  const uint8_t invalid[] = {4, 5, 128, 255};
  for (uint8_t id : invalid) TGL_playSound(id);
  EXPECT_EQ(TGL_FE_MEM_soundCount, 4u);
  // The hook count stays at 4 as well, so invalid ids are dropped before they reach the front-end.
  EXPECT_EQ(TGL_FE_MEM_calls.playSound, 4u);
  EXPECT_EQ(TGL_FE_MEM_lastSound, TGL_SOUND_TICK) << "an ignored id leaves the playing sound";
}

TEST_F(Frame, ClearScreenSetsEveryPixel) {
  const uint8_t colors[] = {0x92, 0, 255, 0x03};
  for (uint8_t c : colors) {
    // A varied pattern is written before each clear, so neither a blank screen nor the previous
    // colour can hide a skipped pixel.
    for (int i = 0; i < TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT; i++)
      TGL_FE_MEM_screen[i] = (uint8_t)(i * 7 + 1);
    TGL_clearScreen(c);
    for (int i = 0; i < TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT; i++)
      ASSERT_EQ(TGL_FE_MEM_screen[i], c) << "pixel " << i << " colour " << +c;
  }
  EXPECT_EQ(TGL_FE_MEM_calls.drawPixelOutside, 0u);
}

TEST_F(Frame, ExtensionPassesTheFrontEndAnswerThrough) {
  const char *answer = TGL_extension("screenshot");
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "");
  // Compares addresses, not text: the library must hand back the front-end's own pointer.
  EXPECT_EQ(answer, TGL_FE_extension("anything"));
  // One call came through TGL_extension, the other is the direct call above.
  EXPECT_EQ(TGL_FE_MEM_calls.extension, 2u);
}

}  // namespace
