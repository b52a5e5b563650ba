// Save states and program start, both built on the state lists: the
// library's (TGL_FE_state), the client's (TGL_clientState) and this
// front-end's own below. A global that a list leaves out would be neither
// saved nor reset; the lists' owners test that none is left out.
#include <string.h>

#include "tgl_retro.h"

// This front-end's state that lasts from one frame to the next. The screen
// is kept whole: the library never clears it by itself, so a client may
// leave pixels of earlier frames standing. The buttons are not state: every
// retro_run reads them afresh before its frame.
static const TGL_StateBlock TGL_FE_RETRO_stateBlocks[] = {
    {TGL_FE_RETRO_screen, sizeof TGL_FE_RETRO_screen},
    {TGL_FE_RETRO_saveMemory, sizeof TGL_FE_RETRO_saveMemory},
    {&TGL_FE_RETRO_currentSound, sizeof TGL_FE_RETRO_currentSound},
    {&TGL_FE_RETRO_soundPosition, sizeof TGL_FE_RETRO_soundPosition},
    {&TGL_FE_RETRO_started, sizeof TGL_FE_RETRO_started},
    {&TGL_FE_RETRO_ended, sizeof TGL_FE_RETRO_ended},
};

#define TGL_FE_RETRO_STATE_BLOCK_COUNT \
  (sizeof TGL_FE_RETRO_stateBlocks / sizeof TGL_FE_RETRO_stateBlocks[0])

// The three lists, in the order a state holds them.
#define TGL_FE_RETRO_LIST_COUNT 3
static uint8_t TGL_FE_RETRO_lists(const TGL_StateBlock **lists, uint8_t *counts) {
  counts[0] = TGL_FE_state(&lists[0]);
  counts[1] = TGL_clientState(&lists[1]);
  lists[2] = TGL_FE_RETRO_stateBlocks;
  counts[2] = (uint8_t)TGL_FE_RETRO_STATE_BLOCK_COUNT;
  return TGL_FE_RETRO_LIST_COUNT;
}

static size_t TGL_FE_RETRO_blocksSize(const TGL_StateBlock *blocks, uint8_t count) {
  size_t size = 0;
  for (uint8_t i = 0; i < count; i++) size += blocks[i].size;
  return size;
}

size_t TGL_FE_RETRO_stateSize(void) {
  const TGL_StateBlock *lists[TGL_FE_RETRO_LIST_COUNT];
  uint8_t counts[TGL_FE_RETRO_LIST_COUNT];
  uint8_t listCount = TGL_FE_RETRO_lists(lists, counts);
  size_t size = 1;
  for (uint8_t l = 0; l < listCount; l++) size += TGL_FE_RETRO_blocksSize(lists[l], counts[l]);
  return size;
}

uint8_t TGL_FE_RETRO_saveState(uint8_t *data, size_t size) {
  if (size < TGL_FE_RETRO_stateSize()) return 0;
  const TGL_StateBlock *lists[TGL_FE_RETRO_LIST_COUNT];
  uint8_t counts[TGL_FE_RETRO_LIST_COUNT];
  uint8_t listCount = TGL_FE_RETRO_lists(lists, counts);
  uint8_t *at = data;
  *at++ = TGL_FE_RETRO_STATE_VERSION;
  for (uint8_t l = 0; l < listCount; l++)
    for (uint8_t i = 0; i < counts[l]; i++) {
      memcpy(at, lists[l][i].data, lists[l][i].size);
      at += lists[l][i].size;
    }
  return 1;
}

uint8_t TGL_FE_RETRO_loadState(const uint8_t *data, size_t size) {
  // Both checks come before the first byte is copied, so a refused state
  // changes nothing.
  if (size != TGL_FE_RETRO_stateSize() || data[0] != TGL_FE_RETRO_STATE_VERSION) return 0;
  const TGL_StateBlock *lists[TGL_FE_RETRO_LIST_COUNT];
  uint8_t counts[TGL_FE_RETRO_LIST_COUNT];
  uint8_t listCount = TGL_FE_RETRO_lists(lists, counts);
  const uint8_t *at = data + 1;
  for (uint8_t l = 0; l < listCount; l++)
    for (uint8_t i = 0; i < counts[l]; i++) {
      memcpy(lists[l][i].data, at, lists[l][i].size);
      at += lists[l][i].size;
    }
  return 1;
}

// The client's blocks as they were before its first start-up.
static uint8_t TGL_FE_RETRO_clientStart[TGL_FE_RETRO_CLIENT_START_CAPACITY];
static uint8_t TGL_FE_RETRO_clientStartKept;

uint8_t TGL_FE_RETRO_keepOrRestoreClientStart(void) {
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_clientState(&blocks);
  if (TGL_FE_RETRO_blocksSize(blocks, count) > sizeof TGL_FE_RETRO_clientStart) return 0;
  uint8_t *at = TGL_FE_RETRO_clientStart;
  for (uint8_t i = 0; i < count; i++) {
    if (TGL_FE_RETRO_clientStartKept)
      memcpy(blocks[i].data, at, blocks[i].size);
    else
      memcpy(at, blocks[i].data, blocks[i].size);
    at += blocks[i].size;
  }
  TGL_FE_RETRO_clientStartKept = 1;
  return 1;
}

void TGL_FE_RETRO_powerCycle(void) {
  TGL_FE_reset();
  TGL_FE_RETRO_keepOrRestoreClientStart();
  memset(TGL_FE_RETRO_screen, 0, sizeof TGL_FE_RETRO_screen);
  TGL_FE_RETRO_currentSound = -1;
  TGL_FE_RETRO_soundPosition = 0;
  TGL_FE_RETRO_started = 0;
  TGL_FE_RETRO_ended = 0;
}
