// The save-state format of the layer: header, the three lists in order, the
// size, and a load that copies nothing unless the header is this build's
// and every list's owner accepts its candidate bytes. The client here is
// the test's own: an index its check keeps below 4 and a 16-bit word; the
// front-end's part three bytes and a signed value its check keeps at 0 or
// above.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "tgl.h"
#include "tgl_gf_state.h"
#include "tgl_internal.h"

uint8_t TEST_clientIndex;
uint16_t TEST_clientWord;
static const TGL_StateBlock TEST_clientBlocks[] = {{&TEST_clientIndex, sizeof TEST_clientIndex},
                                                   {&TEST_clientWord, sizeof TEST_clientWord}};
uint32_t TEST_clientLayout = 7;
// What the client's check was handed the last time, and how often.
const uint8_t *TEST_clientCandidates[2];
uint32_t TEST_clientChecks;

uint8_t TGL_clientState(const TGL_StateBlock **blocks) {
  *blocks = TEST_clientBlocks;
  return 2;
}

uint32_t TGL_clientStateLayout(void) {
  return TEST_clientLayout;
}

uint8_t TGL_clientStateValid(const uint8_t *const *candidates) {
  TEST_clientCandidates[0] = candidates[0];
  TEST_clientCandidates[1] = candidates[1];
  TEST_clientChecks++;
  uint8_t index;
  memcpy(&index, candidates[0], sizeof index);
  return index < 4;
}

namespace {

uint8_t TEST_ownBytes[3];
int8_t TEST_ownValue;
const TGL_StateBlock TEST_ownBlocks[] = {{TEST_ownBytes, sizeof TEST_ownBytes},
                                         {&TEST_ownValue, sizeof TEST_ownValue}};
const uint8_t *TEST_ownCandidates[2];

uint8_t TEST_ownValid(const uint8_t *const *candidates) {
  TEST_ownCandidates[0] = candidates[0];
  TEST_ownCandidates[1] = candidates[1];
  int8_t value;
  memcpy(&value, candidates[1], sizeof value);
  return value >= 0;
}

const TGL_FE_GF_StateOwn TEST_own = {TEST_ownBlocks, 2, 5, TEST_ownValid};

size_t TEST_librarySize(void) {
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_FE_state(&blocks);
  size_t size = 0;
  for (uint8_t i = 0; i < count; i++) size += blocks[i].size;
  return size;
}

// Offset in a state of the library's block that holds global.
size_t TEST_libraryOffset(const void *global) {
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_FE_state(&blocks);
  size_t offset = TGL_FE_GF_STATE_HEADER_SIZE;
  for (uint8_t i = 0; i < count && blocks[i].data != global; i++) offset += blocks[i].size;
  return offset;
}

// Every byte of the three lists, as they are now.
std::vector<uint8_t> TEST_allLists(void) {
  std::vector<uint8_t> bytes;
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_FE_state(&blocks);
  for (uint8_t i = 0; i < count; i++)
    bytes.insert(bytes.end(), (uint8_t *)blocks[i].data,
                 (uint8_t *)blocks[i].data + blocks[i].size);
  bytes.push_back(TEST_clientIndex);
  bytes.insert(bytes.end(), (uint8_t *)&TEST_clientWord, (uint8_t *)&TEST_clientWord + 2);
  bytes.insert(bytes.end(), TEST_ownBytes, TEST_ownBytes + 3);
  bytes.push_back((uint8_t)TEST_ownValue);
  return bytes;
}

// Some state in every list.
void TEST_setLists(uint8_t seed) {
  TGL_FE_reset();
  for (uint8_t i = 0; i < seed % 5 + 1; i++) TGL_FE_loop();
  // The save cache, without a save (which would write a file).
  _TGL_saveMemory[3] = seed;
  _TGL_saveMemoryLoaded = 1;
  TEST_clientIndex = seed % 4;
  TEST_clientWord = (uint16_t)(0x1234 + seed);
  for (uint8_t i = 0; i < 3; i++) TEST_ownBytes[i] = (uint8_t)(seed + 10 * i);
  TEST_ownValue = (int8_t)(seed % 100);
}

std::vector<uint8_t> TEST_save(void) {
  std::vector<uint8_t> state(TGL_FE_GF_stateSize(&TEST_own));
  EXPECT_EQ(TGL_FE_GF_saveState(&TEST_own, state.data(), state.size()), 1);
  return state;
}

uint32_t TEST_number(const std::vector<uint8_t> &bytes, size_t at, uint8_t size) {
  uint32_t number = 0;
  for (uint8_t i = 0; i < size; i++) number |= (uint32_t)bytes[at + i] << (8 * i);
  return number;
}

TEST(State, HeaderThenTheLibraryTheClientAndTheFrontEnd) {
  TEST_setLists(9);
  size_t body = TEST_librarySize() + 3 + 3 + 1;
  EXPECT_EQ(TGL_FE_GF_stateSize(&TEST_own), TGL_FE_GF_STATE_HEADER_SIZE + body);
  std::vector<uint8_t> state = TEST_save();
  EXPECT_EQ(std::string(state.begin(), state.begin() + 4), "TGLS");
  EXPECT_EQ(TEST_number(state, TGL_FE_GF_STATE_AT_FORMAT, 2), (uint32_t)TGL_FE_GF_STATE_FORMAT);
  EXPECT_EQ(TEST_number(state, TGL_FE_GF_STATE_AT_LISTS, 2), 3u);
  EXPECT_EQ(TEST_number(state, TGL_FE_GF_STATE_AT_FINGERPRINT, 4),
            TGL_FE_GF_stateFingerprint(&TEST_own));
  EXPECT_EQ(TEST_number(state, TGL_FE_GF_STATE_AT_BODY_SIZE, 4), body);
  std::vector<uint8_t> lists = TEST_allLists();
  EXPECT_EQ(std::vector<uint8_t>(state.begin() + TGL_FE_GF_STATE_HEADER_SIZE, state.end()), lists);

  std::vector<uint8_t> small(state.size() - 1, 0xA5);
  EXPECT_EQ(TGL_FE_GF_saveState(&TEST_own, small.data(), small.size()), 0);
  EXPECT_EQ(small, std::vector<uint8_t>(state.size() - 1, 0xA5)) << "nothing written";
  std::vector<uint8_t> large(state.size() + 4, 0xA5);
  EXPECT_EQ(TGL_FE_GF_saveState(&TEST_own, large.data(), large.size()), 1);
  EXPECT_EQ(std::vector<uint8_t>(large.begin(), large.begin() + state.size()), state);
}

// A state loads from bytes at any alignment, and every list's check sees
// the candidate bytes of its own blocks where the state holds them.
TEST(State, LoadBringsEveryListBack) {
  TEST_setLists(2);
  std::vector<uint8_t> state = TEST_save();
  std::vector<uint8_t> lists = TEST_allLists();
  std::vector<uint8_t> odd(state.size() + 1);
  memcpy(odd.data() + 1, state.data(), state.size());
  TEST_setLists(51);
  ASSERT_NE(TEST_allLists(), lists);
  const uint8_t *data = odd.data() + 1;
  ASSERT_EQ(TGL_FE_GF_loadState(&TEST_own, data, state.size()), 1);
  EXPECT_EQ(TEST_allLists(), lists);
  size_t client = TGL_FE_GF_STATE_HEADER_SIZE + TEST_librarySize();
  EXPECT_EQ(TEST_clientCandidates[0], data + client);
  EXPECT_EQ(TEST_clientCandidates[1], data + client + 1);
  EXPECT_EQ(TEST_ownCandidates[0], data + client + 3);
  EXPECT_EQ(TEST_ownCandidates[1], data + client + 6);
}

// Each fault of a state on its own: refused, and every list stays as it
// was.
TEST(State, RefusedStatesChangeNothing) {
  TEST_setLists(1);
  const std::vector<uint8_t> good = TEST_save();
  size_t client = TGL_FE_GF_STATE_HEADER_SIZE + TEST_librarySize();
  size_t loaded = TEST_libraryOffset(&_TGL_saveMemoryLoaded);
  const struct {
    const char *what;
    size_t at;  // byte to change (good.size(): none)
    uint8_t value;
    long sizeChange;
  } cases[] = {
      {"truncated by a byte", good.size(), 0, -1},
      {"a byte longer", good.size(), 0, 1},
      {"only the header", good.size(), 0, -(long)(good.size() - TGL_FE_GF_STATE_HEADER_SIZE)},
      {"empty", good.size(), 0, -(long)good.size()},
      {"magic", 0, 't', 0},
      {"magic, last byte", 3, 's', 0},
      {"format version", TGL_FE_GF_STATE_AT_FORMAT, TGL_FE_GF_STATE_FORMAT + 1, 0},
      {"format version, high byte", TGL_FE_GF_STATE_AT_FORMAT + 1, 1, 0},
      {"two lists", TGL_FE_GF_STATE_AT_LISTS, 2, 0},
      {"another fingerprint", TGL_FE_GF_STATE_AT_FINGERPRINT,
       (uint8_t)(good[TGL_FE_GF_STATE_AT_FINGERPRINT] ^ 1), 0},
      {"another body size", TGL_FE_GF_STATE_AT_BODY_SIZE,
       (uint8_t)(good[TGL_FE_GF_STATE_AT_BODY_SIZE] + 1), 0},
      {"the library refuses", loaded, 2, 0},
      {"the client refuses", client, 4, 0},
      {"the front-end refuses", client + 6, 0x80, 0},
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.at < bad.size()) bad[c.at] = c.value;
    bad.resize((size_t)((long)bad.size() + c.sizeChange));
    TEST_setLists(30);
    std::vector<uint8_t> before = TEST_allLists();
    uint32_t checks = TEST_clientChecks;
    EXPECT_EQ(TGL_FE_GF_loadState(&TEST_own, bad.empty() ? nullptr : bad.data(), bad.size()), 0)
        << c.what;
    EXPECT_EQ(TEST_allLists(), before) << c.what;
    // A bad header is refused before any list is looked at.
    if (c.at < TGL_FE_GF_STATE_HEADER_SIZE || c.sizeChange != 0) {
      EXPECT_EQ(TEST_clientChecks, checks) << c.what;
    }
  }
  TEST_setLists(30);
  EXPECT_EQ(TGL_FE_GF_loadState(&TEST_own, good.data(), good.size()), 1);
}

// The fingerprint tells apart lists that differ in a block's size, their
// number of blocks or a layout tag; a state of one such build, even of the
// same size, is refused by the other.
TEST(State, AnotherLayoutIsAnotherFingerprint) {
  TEST_setLists(4);
  const std::vector<uint8_t> good = TEST_save();
  const uint32_t fingerprint = TGL_FE_GF_stateFingerprint(&TEST_own);
  // Other layouts of the front-end's four bytes, over a buffer of their own.
  static uint8_t other[8];
  const TGL_StateBlock larger[] = {{other, 4}, {other + 4, 1}};
  const TGL_StateBlock resized[] = {{other, 2}, {other + 2, 2}};
  const TGL_StateBlock more[] = {{other, 1}, {other + 1, 2}, {other + 3, 1}};
  const struct {
    const char *what;
    TGL_FE_GF_StateOwn own;
    uint32_t clientLayout;
  } cases[] = {
      {"a block one byte larger", {larger, 2, 5, TEST_ownValid}, 7},
      {"blocks of other sizes, the same in all", {resized, 2, 5, TEST_ownValid}, 7},
      {"one block more, the same in all", {more, 3, 5, TEST_ownValid}, 7},
      {"the front-end's layout tag", {TEST_ownBlocks, 2, 6, TEST_ownValid}, 7},
      {"the client's layout tag", {TEST_ownBlocks, 2, 5, TEST_ownValid}, 8},
  };
  for (const auto &c : cases) {
    TEST_clientLayout = c.clientLayout;
    EXPECT_NE(TGL_FE_GF_stateFingerprint(&c.own), fingerprint) << c.what;
    std::vector<uint8_t> before = TEST_allLists();
    if (TGL_FE_GF_stateSize(&c.own) == good.size()) {
      EXPECT_EQ(TGL_FE_GF_loadState(&c.own, good.data(), good.size()), 0) << c.what;
    }
    EXPECT_EQ(TEST_allLists(), before) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(other, other + 8), std::vector<uint8_t>(8, 0)) << c.what;
    TEST_clientLayout = 7;
  }
  EXPECT_EQ(TGL_FE_GF_stateFingerprint(&TEST_own), fingerprint) << "the same lists, the same";
}

}  // namespace
