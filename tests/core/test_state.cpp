// The library's state list and its reset: the list holds every global of
// the library's objects (checked against their symbols), a copy of the
// blocks taken between frames brings a run back exactly, and the reset puts
// everything back to program start.
#include <string.h>

#include <vector>

#include "state_symbols.h"
#include "test_client.h"
#include "test_support.h"
#include "tgl_internal.h"
#include "tgl_memory.h"

namespace {

std::vector<uint8_t> copyOut(void) {
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_FE_state(&blocks);
  std::vector<uint8_t> bytes;
  for (uint8_t i = 0; i < count; i++) {
    const uint8_t *data = (const uint8_t *)blocks[i].data;
    bytes.insert(bytes.end(), data, data + blocks[i].size);
  }
  return bytes;
}

void copyIn(const std::vector<uint8_t> &bytes) {
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_FE_state(&blocks);
  size_t offset = 0;
  for (uint8_t i = 0; i < count; i++) {
    memcpy(blocks[i].data, bytes.data() + offset, blocks[i].size);
    offset += blocks[i].size;
  }
}

// A client that draws a random number, saves it and reports what it saw.
std::vector<uint32_t> observed;
uint8_t observingLoop(void) {
  uint8_t r = TGL_random();
  TGL_save((uint8_t)(TGL_frame() % TGL_SAVE_SIZE), r);
  observed.push_back(TGL_frame() << 16 | (uint32_t)TGL_buttonPressed(TGL_BUTTON_A) << 8 | r);
  return 1;
}

class State : public ::testing::Test {
 protected:
  void SetUp() override {
    TEST_resetLibrary();
    TEST_clientReset();
    observed.clear();
  }
};

}  // namespace

TEST_F(State, ListsEveryGlobalOfTheLibrary) {
  const TGL_StateBlock *blocks = nullptr;
  uint8_t count = TGL_FE_state(&blocks);
  // Allowed: the list itself (constant, in writable data only for its
  // relocations), the image decoder's record, which every image call sets
  // up before use and which holds nothing from one frame to the next, and
  // the pixel-output switch, a setting of the front-end (TGL_FE_setPixelOutput)
  // that changes no course of the game.
  EXPECT_TRUE(TEST_stateListMatchesSymbols(
      TGL_OBJECTS, blocks, count, {"_TGL_stateBlocks", "_TGL_drawnImage", "_TGL_pixelOutputOff"},
      "_TGL_frame", &_TGL_frame));
}

TEST_F(State, ACopyOfTheBlocksBringsTheRunBack) {
  TEST_clientLoop = observingLoop;
  TGL_FE_init();
  TGL_FE_MEM_runFrames(5, 1 << TGL_BUTTON_A);
  std::vector<uint8_t> state = copyOut();
  uint8_t frontEndSave[TGL_SAVE_SIZE];
  memcpy(frontEndSave, TGL_FE_MEM_saveMemory, sizeof frontEndSave);
  observed.clear();
  TGL_FE_MEM_runFrames(40, 1 << TGL_BUTTON_A);
  std::vector<uint32_t> first = observed;

  copyIn(state);
  memcpy(TGL_FE_MEM_saveMemory, frontEndSave, sizeof frontEndSave);
  observed.clear();
  TGL_FE_MEM_runFrames(40, 1 << TGL_BUTTON_A);
  EXPECT_EQ(observed, first);
  EXPECT_EQ(observed.front() >> 16, 5u);         // the frame counter came back
  EXPECT_EQ((observed.front() >> 8) & 255, 6u);  // and the hold counter of A
}

TEST_F(State, ResetPutsEverythingBackToProgramStart) {
  TGL_FE_MEM_saveMemory[3] = 9;
  TGL_FE_MEM_runFrames(300, 0x7F);
  (void)TGL_random();
  EXPECT_EQ(TGL_load(3), 9);
  static const uint8_t image[] = {2, 2, 1, 2, 3, 4};
  TGL_drawImage(image, 0, 0, TGL_TRANSFORM_SCALE_2, 0);
  TGL_FE_MEM_saveMemory[3] = 10;  // the front-end's memory changed behind the cache

  TGL_FE_reset();
  EXPECT_EQ(TGL_frame(), 0u);
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++) EXPECT_EQ(TGL_buttonPressed(b), 0) << int(b);
  EXPECT_EQ(_TGL_saveMemoryLoaded, 0);
  const uint8_t zeros[sizeof _TGL_drawnImage] = {0};
  EXPECT_EQ(memcmp(&_TGL_drawnImage, zeros, sizeof zeros), 0);
  EXPECT_EQ(TGL_random(), 1);  // the first numbers of a run: 1, 98, 7, 19
  EXPECT_EQ(TGL_random(), 98);
  EXPECT_EQ(TGL_load(3), 10);  // loaded again from the front-end
  // Every block is zero again, as at program start (the load refilled the
  // cache, so look before it in a second reset).
  TGL_FE_reset();
  std::vector<uint8_t> state = copyOut();
  EXPECT_EQ(state, std::vector<uint8_t>(state.size(), 0));
}
