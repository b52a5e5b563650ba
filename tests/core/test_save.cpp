// The library's save cache over the in-memory front-end's save bytes.
#include "test_support.h"
#include "tgl_internal.h"
#include "tgl_memory.h"

namespace {

class Save : public ::testing::Test {
 protected:
  void SetUp() override {
    TEST_resetLibrary();
    for (int i = 0; i < TGL_SAVE_SIZE; i++) TGL_FE_MEM_saveMemory[i] = (uint8_t)(i * 3 + 10);
  }
};

TEST_F(Save, CacheFillsOnceAtTheFirstValidAccess) {
  // Each way in fills the cache with all 32 bytes, and nothing reads again.
  enum { LOAD, SAVE_CHANGE, SAVE_SAME };
  const int firstAccess[] = {LOAD, SAVE_CHANGE, SAVE_SAME};
  for (int kind : firstAccess) {
    SetUp();
    EXPECT_EQ(TGL_FE_MEM_calls.load, 0u);
    if (kind == LOAD) {
      EXPECT_EQ(TGL_load(31), 31 * 3 + 10);
    } else {
      TGL_save(0, kind == SAVE_CHANGE ? 99 : 10);
    }
    EXPECT_EQ(TGL_FE_MEM_calls.load, 32u) << "first access kind " << kind;
    EXPECT_EQ(_TGL_saveMemoryLoaded, 1);

    TGL_FE_MEM_saveMemory[7] = 0;  // later front-end changes are not seen
    for (uint8_t i = 1; i < TGL_SAVE_SIZE; i++) EXPECT_EQ(TGL_load(i), i * 3 + 10) << +i;
    TGL_save(2, 1);
    _TGL_reloadSaveMemory();
    EXPECT_EQ(TGL_FE_MEM_calls.load, 32u) << "first access kind " << kind;
  }
}

TEST_F(Save, OnlyChangesReachTheFrontEnd) {
  TGL_save(3, 19);  // already stored
  EXPECT_EQ(TGL_FE_MEM_calls.save, 0u);
  TGL_save(3, 20);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 1u);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[3], 20);
  TGL_save(3, 20);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 1u);
  EXPECT_EQ(TGL_load(3), 20);
  TGL_save(31, 0);
  TGL_save(3, 19);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 3u);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[31], 0);
  EXPECT_EQ(TGL_FE_MEM_saveMemory[3], 19);
  EXPECT_EQ(TGL_load(31), 0);
}

TEST_F(Save, IndicesAbove31TouchNothing) {
  const uint8_t indices[] = {32, 33, 128, 200, 255};
  for (uint8_t index : indices) {
    EXPECT_EQ(TGL_load(index), 0) << +index;
    TGL_save(index, 1);
  }
  EXPECT_EQ(TGL_FE_MEM_calls.load, 0u);
  EXPECT_EQ(TGL_FE_MEM_calls.save, 0u);
  EXPECT_EQ(_TGL_saveMemoryLoaded, 0);
  // A later valid access still sees the front-end's bytes.
  EXPECT_EQ(TGL_load(0), 10);
}

}  // namespace
