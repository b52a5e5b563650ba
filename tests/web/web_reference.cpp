// web_reference: what the in-memory front-end shows for a demo, frame by
// frame, as the oracle of the browser front-end's tests.
//
//   web_reference [--scale2x] DEMO [FRAMES]
//                                 replays DEMO ("ramplet.rec" text) from
//                                 program start for FRAMES frames (default:
//                                 up to its last record) and prints a line
//                                 per frame: "FRAME HASH SOUND [SAVE]"
//   web_reference --samples       prints the 1024 samples of each of the
//                                 four sounds, one sound a line
//
// HASH is the layer's screen hash (32-bit FNV-1a of the 4096 bytes) in hex,
// with --scale2x the same hash of the 128 x 128 Scale2x picture; SOUND the
// id of the sound started in that frame (the last one, if several) or "-";
// SAVE the 32 save bytes in hex, on the frames that changed them. A last
// line tells where the game stands: "end STATE MONEY TOWERS" (the game
// state, the money and the number of towers on the map).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "play.h"
#include "rpl.h"
#include "tgl.h"
#include "tgl_files.h"
#include "tgl_gf_screen.h"
#include "tgl_memory.h"

static void WEB_printSamples(void) {
  for (uint8_t sound = 0; sound < TGL_SOUND_COUNT; sound++) {
    for (uint16_t i = 0; i < TGL_SOUND_LENGTH; i++)
      printf(i ? " %d" : "%d", TGL_FE_getSoundSample(sound, i));
    printf("\n");
  }
}

// The screen's hash, or that of its Scale2x picture.
static uint32_t WEB_hash(uint8_t scale2x) {
  if (!scale2x) return TGL_FE_GF_screenHash(TGL_FE_MEM_screen);
  static uint8_t upscaled[TGL_FE_GF_UPSCALE_SIZE];
  TGL_FE_scale2xScreen(TGL_FE_MEM_screen, upscaled);
  uint32_t hash = 2166136261u;
  for (uint32_t i = 0; i < sizeof upscaled; i++) hash = (hash ^ upscaled[i]) * 16777619u;
  return hash;
}

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], "--samples") == 0) {
    WEB_printSamples();
    return 0;
  }
  uint8_t scale2x = argc > 1 && strcmp(argv[1], "--scale2x") == 0;
  if (scale2x) {
    argc--;
    argv++;
  }
  if (argc < 2 || argc > 3) {
    printf("usage: web_reference [--scale2x] DEMO [FRAMES] | web_reference --samples\n");
    return 2;
  }
  std::vector<TGL_FILES_DemoRecord> records;
  if (!TGL_FILES_readDemo(argv[1], &records)) {
    printf("%s: cannot read it as a demo of whole records\n", argv[1]);
    return 2;
  }
  uint32_t frames = records.empty() ? 0 : records.back().frame + 1;
  if (argc == 3) frames = (uint32_t)strtoul(argv[2], NULL, 10);

  uint8_t save[TGL_SAVE_SIZE] = {0};
  uint32_t sounds = 0;
  uint32_t frame = 0;
  TEST_replayInMemory(records, frames, [&]() {
    printf("%u %08x ", (unsigned)frame, (unsigned)WEB_hash(scale2x));
    if (TGL_FE_MEM_soundCount != sounds)
      printf("%d", TGL_FE_MEM_lastSound);
    else
      printf("-");
    sounds = TGL_FE_MEM_soundCount;
    if (memcmp(save, TGL_FE_MEM_saveMemory, sizeof save) != 0) {
      memcpy(save, TGL_FE_MEM_saveMemory, sizeof save);
      printf(" ");
      for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++) printf("%02x", save[i]);
    }
    printf("\n");
    frame++;
  });
  uint8_t towers = 0;
  for (uint8_t i = 0; i < RPL_MAP_SQUARES; i++)
    if (RPL_mapTiles[i] & RPL_TOWER_FLAG) towers++;
  printf("end %u %u %u\n", (unsigned)RPL_gameState, (unsigned)RPL_money, (unsigned)towers);
  return 0;
}
