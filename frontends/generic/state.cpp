// The save-state format: header, three lists, size, save, and the load that
// checks everything before it copies anything.
#include <string.h>

#include "tgl_gf_state.h"

// Packs the state of the library, the client and the caller into one run of bytes, and puts it
// back. Each public function first gathers the three block lists, and saving, checking and loading
// walk them in the same order. No offsets are stored: a block's place follows from the sizes
// before it. The header's fingerprint therefore ties the bytes to one layout, and loading copies
// only after the header and all three owners' checks have passed.
static const uint8_t TGL_FE_GF_stateMagic[4] = {'T', 'G', 'L', 'S'};

// The three lists in the order a state holds them, and the check of each.
struct TGL_FE_GF_StateLists {
  const TGL_StateBlock *blocks[TGL_FE_GF_STATE_LISTS];
  uint8_t counts[TGL_FE_GF_STATE_LISTS];
  uint32_t layouts[TGL_FE_GF_STATE_LISTS];
  TGL_FE_GF_StateCheck checks[TGL_FE_GF_STATE_LISTS];
};

// The index is part of the format: 0 is the library, 1 the client, 2 the caller's own list.
// Callers of stateBlock pass these numbers, so a new order would break them as well as older
// states.
static void TGL_FE_GF_stateLists(const TGL_FE_GF_StateOwn *own, TGL_FE_GF_StateLists *lists) {
  lists->counts[0] = TGL_FE_state(&lists->blocks[0]);
  lists->layouts[0] = TGL_FE_stateLayout();
  lists->checks[0] = TGL_FE_stateValid;
  lists->counts[1] = TGL_clientState(&lists->blocks[1]);
  lists->layouts[1] = TGL_clientStateLayout();
  lists->checks[1] = TGL_clientStateValid;
  lists->blocks[2] = own->blocks;
  lists->counts[2] = own->count;
  lists->layouts[2] = own->layout;
  lists->checks[2] = own->valid;
}

static size_t TGL_FE_GF_bodySize(const TGL_FE_GF_StateLists *lists) {
  size_t size = 0;
  for (uint8_t l = 0; l < TGL_FE_GF_STATE_LISTS; l++)
    for (uint8_t i = 0; i < lists->counts[l]; i++) size += lists->blocks[l][i].size;
  return size;
}

// One step of 32-bit FNV-1a; the product wraps modulo 2^32 by design.
static uint32_t TGL_FE_GF_hashByte(uint32_t hash, uint8_t byte) {
  return (hash ^ byte) * 16777619u;
}

// Takes the low byte first by shifting, so the machine's byte order has no effect here: 0x0102 in
// two bytes feeds 0x02, then 0x01.
static uint32_t TGL_FE_GF_hashNumber(uint32_t hash, uint32_t number, uint8_t bytes) {
  for (uint8_t i = 0; i < bytes; i++) hash = TGL_FE_GF_hashByte(hash, (uint8_t)(number >> (8 * i)));
  return hash;
}

static uint32_t TGL_FE_GF_fingerprint(const TGL_FE_GF_StateLists *lists) {
  uint32_t hash = 2166136261u;
  // The blocks are copied as they lie, so a machine of the other byte order
  // lays out the same sizes differently.
  const uint16_t order = 0x0102;
  uint8_t orderBytes[2];
  // Copied from memory, not shifted, to let the byte order show: a little-endian machine hashes 02
  // 01, a big-endian one 01 02.
  memcpy(orderBytes, &order, sizeof orderBytes);
  hash = TGL_FE_GF_hashByte(TGL_FE_GF_hashByte(hash, orderBytes[0]), orderBytes[1]);
  hash = TGL_FE_GF_hashByte(hash, TGL_FE_GF_STATE_LISTS);
  for (uint8_t l = 0; l < TGL_FE_GF_STATE_LISTS; l++) {
    hash = TGL_FE_GF_hashNumber(hash, lists->layouts[l], 4);
    // The count marks where a list ends. Without it, sizes {4, 2} and {1} would feed the same size
    // bytes as {4} and {2, 1}.
    hash = TGL_FE_GF_hashByte(hash, lists->counts[l]);
    for (uint8_t i = 0; i < lists->counts[l]; i++)
      hash = TGL_FE_GF_hashNumber(hash, lists->blocks[l][i].size, 2);
  }
  return hash;
}

static void TGL_FE_GF_putNumber(uint8_t *at, uint32_t number, uint8_t bytes) {
  for (uint8_t i = 0; i < bytes; i++) at[i] = (uint8_t)(number >> (8 * i));
}

// The header this build writes, and the only one it loads.
static void TGL_FE_GF_stateHeader(const TGL_FE_GF_StateLists *lists,
                                  uint8_t header[TGL_FE_GF_STATE_HEADER_SIZE]) {
  memcpy(header, TGL_FE_GF_stateMagic, sizeof TGL_FE_GF_stateMagic);
  TGL_FE_GF_putNumber(header + TGL_FE_GF_STATE_AT_FORMAT, TGL_FE_GF_STATE_FORMAT, 2);
  TGL_FE_GF_putNumber(header + TGL_FE_GF_STATE_AT_LISTS, TGL_FE_GF_STATE_LISTS, 2);
  TGL_FE_GF_putNumber(header + TGL_FE_GF_STATE_AT_FINGERPRINT, TGL_FE_GF_fingerprint(lists), 4);
  TGL_FE_GF_putNumber(header + TGL_FE_GF_STATE_AT_BODY_SIZE, (uint32_t)TGL_FE_GF_bodySize(lists),
                      4);
}

size_t TGL_FE_GF_stateSize(const TGL_FE_GF_StateOwn *own) {
  TGL_FE_GF_StateLists lists;
  TGL_FE_GF_stateLists(own, &lists);
  return TGL_FE_GF_STATE_HEADER_SIZE + TGL_FE_GF_bodySize(&lists);
}

// Hashes the shape of the lists, not the values in the blocks, so it does not change as the game's
// values do.
uint32_t TGL_FE_GF_stateFingerprint(const TGL_FE_GF_StateOwn *own) {
  TGL_FE_GF_StateLists lists;
  TGL_FE_GF_stateLists(own, &lists);
  return TGL_FE_GF_fingerprint(&lists);
}

uint8_t TGL_FE_GF_saveState(const TGL_FE_GF_StateOwn *own, uint8_t *data, size_t size) {
  TGL_FE_GF_StateLists lists;
  TGL_FE_GF_stateLists(own, &lists);
  // Here size is the room in data, and more than needed is accepted. Loading wants the exact
  // length, so the caller must keep stateSize bytes, not the whole buffer.
  if (size < TGL_FE_GF_STATE_HEADER_SIZE + TGL_FE_GF_bodySize(&lists)) return 0;
  TGL_FE_GF_stateHeader(&lists, data);
  uint8_t *at = data + TGL_FE_GF_STATE_HEADER_SIZE;
  for (uint8_t l = 0; l < TGL_FE_GF_STATE_LISTS; l++)
    for (uint8_t i = 0; i < lists.counts[l]; i++) {
      // Blocks follow each other without padding, so a value may lie unaligned in data: read it
      // with memcpy, not through a cast pointer.
      memcpy(at, lists.blocks[l][i].data, lists.blocks[l][i].size);
      at += lists.blocks[l][i].size;
    }
  return 1;
}

// Whether data is a state of this build whose every list's owner accepts
// its candidate bytes.
static uint8_t TGL_FE_GF_stateAccepted(const TGL_FE_GF_StateLists *lists, const uint8_t *data,
                                       size_t size) {
  // This comes first because the header comparison and the candidate pointers below rely on data
  // having exactly this length.
  if (size != TGL_FE_GF_STATE_HEADER_SIZE + TGL_FE_GF_bodySize(lists)) return 0;
  uint8_t header[TGL_FE_GF_STATE_HEADER_SIZE];
  TGL_FE_GF_stateHeader(lists, header);
  for (uint8_t i = 0; i < TGL_FE_GF_STATE_HEADER_SIZE; i++)
    if (data[i] != header[i]) return 0;

  // Every list's owner sees the candidate bytes of its blocks before any of
  // them is copied, so a refusal by the last one still changes nothing.
  const uint8_t *candidates[256];
  const uint8_t *at = data + TGL_FE_GF_STATE_HEADER_SIZE;
  for (uint8_t l = 0; l < TGL_FE_GF_STATE_LISTS; l++) {
    for (uint8_t i = 0; i < lists->counts[l]; i++) {
      // The array is reused, with i starting at 0 for each list. A check may read only as many
      // entries as its list has blocks; those after them are left from an earlier list or unset.
      candidates[i] = at;
      at += lists->blocks[l][i].size;
    }
    if (!lists->checks[l](candidates)) return 0;
  }
  return 1;
}

uint8_t TGL_FE_GF_checkState(const TGL_FE_GF_StateOwn *own, const uint8_t *data, size_t size) {
  TGL_FE_GF_StateLists lists;
  TGL_FE_GF_stateLists(own, &lists);
  return TGL_FE_GF_stateAccepted(&lists, data, size);
}

// Returns a pointer into data, not a copy, or null when the list, the block or the size does not
// fit. The header and the values are not checked here; that is checkState's work.
const uint8_t *TGL_FE_GF_stateBlock(const TGL_FE_GF_StateOwn *own, const uint8_t *data, size_t size,
                                    uint8_t list, uint8_t block) {
  TGL_FE_GF_StateLists lists;
  TGL_FE_GF_stateLists(own, &lists);
  if (list >= TGL_FE_GF_STATE_LISTS || block >= lists.counts[list]) return 0;
  if (size != TGL_FE_GF_STATE_HEADER_SIZE + TGL_FE_GF_bodySize(&lists)) return 0;
  const uint8_t *at = data + TGL_FE_GF_STATE_HEADER_SIZE;
  for (uint8_t l = 0; l < TGL_FE_GF_STATE_LISTS; l++)
    for (uint8_t i = 0; i < lists.counts[l]; i++) {
      if (l == list && i == block) return at;
      at += lists.blocks[l][i].size;
    }
  return 0;
}

uint8_t TGL_FE_GF_loadState(const TGL_FE_GF_StateOwn *own, const uint8_t *data, size_t size) {
  TGL_FE_GF_StateLists lists;
  TGL_FE_GF_stateLists(own, &lists);
  // The last point at which loading can refuse. The copies below cannot fail, so the running state
  // is never left half replaced.
  if (!TGL_FE_GF_stateAccepted(&lists, data, size)) return 0;
  const uint8_t *at = data + TGL_FE_GF_STATE_HEADER_SIZE;
  for (uint8_t l = 0; l < TGL_FE_GF_STATE_LISTS; l++)
    for (uint8_t i = 0; i < lists.counts[l]; i++) {
      memcpy(lists.blocks[l][i].data, at, lists.blocks[l][i].size);
      at += lists.blocks[l][i].size;
    }
  return 1;
}
