// The libretro core's save states: arbitrary bytes behind a valid header,
// loaded through retro_unserialize as RetroArch loads a state, then 200
// frames with arbitrary buttons.
//
// Input, in this order: the bytes of the state after its header but for
// the screen's; one byte of buttons per frame (bit i is button id i); the
// screen's bytes (colours, never an index, so they come last). What the
// input leaves out keeps the bytes of the state the core holds at program
// start, and frames past its buttons hold none. The corpus holds real
// states of a menu, a map and two rounds.
// Traps when a refused state changed anything, when a loaded one does not
// come back as it was loaded, and when a frame run from a loaded state
// leaves the core in a state it would refuse; AddressSanitizer and
// UndefinedBehaviorSanitizer trap on any fault of the game or the core.
#include <libretro.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "tgl.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_state.h"
#include "tgl_retro.h"

namespace {

const uint32_t FRAMES = 200;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

uint8_t buttons;  // console buttons of the frame: bit i is button id i

// The RetroPad button the core reads for each console button.
const unsigned padIds[TGL_BUTTON_COUNT] = {
    RETRO_DEVICE_ID_JOYPAD_UP,    RETRO_DEVICE_ID_JOYPAD_DOWN, RETRO_DEVICE_ID_JOYPAD_LEFT,
    RETRO_DEVICE_ID_JOYPAD_RIGHT, RETRO_DEVICE_ID_JOYPAD_A,    RETRO_DEVICE_ID_JOYPAD_B,
    RETRO_DEVICE_ID_JOYPAD_X};

bool environment(unsigned command, void *data) {
  if (command == RETRO_ENVIRONMENT_SET_PIXEL_FORMAT) return true;
  (void)data;
  return false;
}
void videoRefresh(const void *, unsigned, unsigned, size_t) {}
size_t audioBatch(const int16_t *, size_t frames) {
  return frames;
}
void inputPoll(void) {}
int16_t inputState(unsigned port, unsigned device, unsigned index, unsigned id) {
  if (port != 0 || device != RETRO_DEVICE_JOYPAD || index != 0) return 0;
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++)
    if (padIds[b] == id) return (buttons >> b) & 1;
  return 0;
}

std::vector<uint8_t> serialize(void) {
  std::vector<uint8_t> bytes(retro_serialize_size());
  require(retro_serialize(bytes.data(), bytes.size()));
  return bytes;
}

// The core at program start, loaded once.
void startCore(void) {
  static bool loaded = false;
  if (!loaded) {
    retro_set_environment(environment);
    retro_set_video_refresh(videoRefresh);
    retro_set_audio_sample_batch(audioBatch);
    retro_set_input_poll(inputPoll);
    retro_set_input_state(inputState);
    retro_init();
    require(retro_load_game(NULL));
    loaded = true;
  }
  memset(retro_get_memory_data(RETRO_MEMORY_SAVE_RAM), 0, TGL_SAVE_SIZE);
  retro_reset();
}

// Copies up to count input bytes from *at on to out; returns how many.
size_t take(const uint8_t *data, size_t size, size_t *at, uint8_t *out, size_t count) {
  size_t n = *at < size ? (size - *at < count ? size - *at : count) : 0;
  memcpy(out, data + *at, n);
  *at += n;
  return n;
}

// Offset of the screen in a state: the core's first own block, after the
// library's and the game's blocks.
size_t screenOffset(size_t stateSize) {
  const TGL_StateBlock *blocks;
  size_t at = TGL_FE_GF_STATE_HEADER_SIZE;
  uint8_t count = TGL_FE_state(&blocks);
  for (uint8_t i = 0; i < count; i++) at += blocks[i].size;
  count = TGL_clientState(&blocks);
  for (uint8_t i = 0; i < count; i++) at += blocks[i].size;
  require(at + sizeof TGL_FE_GF_screen <= stateSize);
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  startCore();
  const std::vector<uint8_t> before = serialize();
  std::vector<uint8_t> candidate = before;
  const size_t screen = screenOffset(candidate.size());
  const size_t screenEnd = screen + sizeof TGL_FE_GF_screen;
  size_t at = 0;
  take(data, size, &at, candidate.data() + TGL_FE_GF_STATE_HEADER_SIZE,
       screen - TGL_FE_GF_STATE_HEADER_SIZE);
  take(data, size, &at, candidate.data() + screenEnd, candidate.size() - screenEnd);
  uint8_t frameButtons[FRAMES] = {0};
  take(data, size, &at, frameButtons, FRAMES);
  take(data, size, &at, candidate.data() + screen, sizeof TGL_FE_GF_screen);

  if (!retro_unserialize(candidate.data(), candidate.size())) {
    require(serialize() == before);
    return 0;
  }
  require(serialize() == candidate);
  for (uint32_t f = 0; f < FRAMES; f++) {
    buttons = (uint8_t)(frameButtons[f] & 0x7F);
    retro_run();
    // The game and the core only ever reach states they accept.
    std::vector<uint8_t> now = serialize();
    require(retro_unserialize(now.data(), now.size()));
  }
  return 0;
}
