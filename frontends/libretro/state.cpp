// Save states and program start. A state is the generic layer's format
// (tgl_gf_state.h) over the library's list, the client's and this
// front-end's own below, each checked by its owner before anything is
// copied. A global that a list leaves out would be neither saved nor reset;
// the lists' owners test that none is left out.
#include <string.h>

#include "tgl_generic.h"
#include "tgl_gf_state.h"
#include "tgl_retro.h"

// This front-end's state that lasts from one frame to the next: the
// layer's screen, save memory and current sound, and the core's start-up
// and end flags. The screen is kept whole: the library never clears it by
// itself, so a client may leave pixels of earlier frames standing. The
// buttons are not state: every retro_run reads them afresh before its
// frame. The layer's other state holds nothing from one step to the next
// on this platform (no keys but the pad's, no demo, no clock, no GIF).
static constexpr TGL_StateBlock TGL_FE_RETRO_stateBlocks[] = {
    {TGL_FE_GF_screen, sizeof TGL_FE_GF_screen},
    {_TGL_FE_saveMemory, sizeof _TGL_FE_saveMemory},
    {&SDL_currentSound, sizeof SDL_currentSound},
    {&SDL_soundPosition, sizeof SDL_soundPosition},
    {&TGL_FE_RETRO_started, sizeof TGL_FE_RETRO_started},
    {&TGL_FE_RETRO_ended, sizeof TGL_FE_RETRO_ended},
};

#define TGL_FE_RETRO_STATE_BLOCK_COUNT \
  (sizeof TGL_FE_RETRO_stateBlocks / sizeof TGL_FE_RETRO_stateBlocks[0])

// Positions in the list, for the check.
#define TGL_FE_RETRO_AT_SOUND 2
#define TGL_FE_RETRO_AT_POSITION 3
#define TGL_FE_RETRO_AT_STARTED 4
#define TGL_FE_RETRO_AT_ENDED 5
static_assert(TGL_FE_RETRO_stateBlocks[TGL_FE_RETRO_AT_SOUND].data == &SDL_currentSound &&
                  TGL_FE_RETRO_stateBlocks[TGL_FE_RETRO_AT_POSITION].data == &SDL_soundPosition &&
                  TGL_FE_RETRO_stateBlocks[TGL_FE_RETRO_AT_STARTED].data == &TGL_FE_RETRO_started &&
                  TGL_FE_RETRO_stateBlocks[TGL_FE_RETRO_AT_ENDED].data == &TGL_FE_RETRO_ended,
              "the check reads each value at its place in the list");

// Raised by hand whenever a block's meaning changes at the same size.
#define TGL_FE_RETRO_STATE_LAYOUT 1

// The screen's bytes are colours and the save memory's any bytes. The sound
// is the layer's sample player's (TGL_FE_GF_fillSound): none (-1) with its
// position 0, or one of the four with the index of its next sample, below
// its length; the flags are 0 or 1, and the end comes only after the start.
static uint8_t TGL_FE_RETRO_stateValid(const uint8_t *const *candidates) {
  int8_t sound;
  uint16_t position;
  uint8_t started, ended;
  memcpy(&sound, candidates[TGL_FE_RETRO_AT_SOUND], sizeof sound);
  memcpy(&position, candidates[TGL_FE_RETRO_AT_POSITION], sizeof position);
  memcpy(&started, candidates[TGL_FE_RETRO_AT_STARTED], sizeof started);
  memcpy(&ended, candidates[TGL_FE_RETRO_AT_ENDED], sizeof ended);
  if (sound < -1 || sound >= TGL_SOUND_COUNT) return 0;
  if (sound == -1 ? position != 0 : position >= TGL_SOUND_LENGTH) return 0;
  if (started > 1 || ended > 1 || ended > started) return 0;
  return 1;
}

static const TGL_FE_GF_StateOwn TGL_FE_RETRO_stateOwn = {
    TGL_FE_RETRO_stateBlocks, (uint8_t)TGL_FE_RETRO_STATE_BLOCK_COUNT, TGL_FE_RETRO_STATE_LAYOUT,
    TGL_FE_RETRO_stateValid};

size_t TGL_FE_RETRO_stateSize(void) {
  return TGL_FE_GF_stateSize(&TGL_FE_RETRO_stateOwn);
}

uint8_t TGL_FE_RETRO_saveState(uint8_t *data, size_t size) {
  return TGL_FE_GF_saveState(&TGL_FE_RETRO_stateOwn, data, size);
}

uint8_t TGL_FE_RETRO_loadState(const uint8_t *data, size_t size) {
  return TGL_FE_GF_loadState(&TGL_FE_RETRO_stateOwn, data, size);
}

static size_t TGL_FE_RETRO_blocksSize(const TGL_StateBlock *blocks, uint8_t count) {
  size_t size = 0;
  for (uint8_t i = 0; i < count; i++) size += blocks[i].size;
  return size;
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
  // The layer back to program start, every module but the save memory,
  // which the host keeps; then this platform, and the host's options.
  TGL_FE_GF_resetAllButSave();
  TGL_FE_GF_setPlatform(TGL_FE_RETRO_platform());
  TGL_FE_RETRO_readOptions();
  TGL_FE_RETRO_started = 0;
  TGL_FE_RETRO_ended = 0;
}
