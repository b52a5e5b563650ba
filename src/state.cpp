// The library's state as one list: what a save state copies and what the
// reset puts back to program start, where every piece of it is zero; and
// the check of a candidate state's bytes for that list.
#include <string.h>

#include "tgl_internal.h"

static constexpr TGL_StateBlock _TGL_stateBlocks[] = {
    {&_TGL_frame, sizeof _TGL_frame},
    {_TGL_buttonStates, sizeof _TGL_buttonStates},
    {&_TGL_currentRandom, sizeof _TGL_currentRandom},
    {_TGL_saveMemory, sizeof _TGL_saveMemory},
    {&_TGL_saveMemoryLoaded, sizeof _TGL_saveMemoryLoaded},
};

#define _TGL_STATE_BLOCK_COUNT (sizeof _TGL_stateBlocks / sizeof _TGL_stateBlocks[0])

// Positions in the list, for the check.
#define _TGL_STATE_SAVE_LOADED 4
static_assert(_TGL_stateBlocks[_TGL_STATE_SAVE_LOADED].data == &_TGL_saveMemoryLoaded,
              "the check reads the loaded flag at its place in the list");

// Raised by hand whenever a block's meaning changes at the same size; the
// block count and sizes are seen without it.
#define _TGL_STATE_LAYOUT 1

uint8_t TGL_FE_state(const TGL_StateBlock **blocks) {
  *blocks = _TGL_stateBlocks;
  return (uint8_t)_TGL_STATE_BLOCK_COUNT;
}

uint32_t TGL_FE_stateLayout(void) {
  return _TGL_STATE_LAYOUT;
}

// The frame counter, the hold counters (0..255 all reachable), the random
// state (any byte; only its low three bits index, through a table of eight)
// and the save cache are never used as an index or bound beyond what their
// type allows. The loaded flag is only 0 or 1.
uint8_t TGL_FE_stateValid(const uint8_t *const *candidates) {
  uint8_t loaded;
  memcpy(&loaded, candidates[_TGL_STATE_SAVE_LOADED], sizeof loaded);
  return loaded <= 1 ? 1 : 0;
}

void TGL_FE_reset(void) {
  for (uint8_t i = 0; i < _TGL_STATE_BLOCK_COUNT; i++)
    memset(_TGL_stateBlocks[i].data, 0, _TGL_stateBlocks[i].size);
  // Not part of a state (it holds nothing between frames), but zero at
  // program start like everything else.
  memset(&_TGL_drawnImage, 0, sizeof _TGL_drawnImage);
  // A front-end setting, also zero (output on) at program start.
  _TGL_pixelOutputOff = 0;
}
