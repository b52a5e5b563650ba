// The library's state as one list: what a save state copies and what the
// reset puts back to program start, where every piece of it is zero.
#include <string.h>

#include "tgl_internal.h"

static const TGL_StateBlock _TGL_stateBlocks[] = {
    {&_TGL_frame, sizeof _TGL_frame},
    {_TGL_buttonStates, sizeof _TGL_buttonStates},
    {&_TGL_currentRandom, sizeof _TGL_currentRandom},
    {_TGL_saveMemory, sizeof _TGL_saveMemory},
    {&_TGL_saveMemoryLoaded, sizeof _TGL_saveMemoryLoaded},
};

#define _TGL_STATE_BLOCK_COUNT (sizeof _TGL_stateBlocks / sizeof _TGL_stateBlocks[0])

uint8_t TGL_FE_state(const TGL_StateBlock **blocks) {
  *blocks = _TGL_stateBlocks;
  return (uint8_t)_TGL_STATE_BLOCK_COUNT;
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
