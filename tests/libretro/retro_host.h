// A small libretro front-end for the tests: it loads a core with dlopen, as
// RetroArch does, answers its environment calls, and keeps what one
// retro_run hands over (the frame, the audio batch) for the test to read.
// The RetroPad it reports is a bit set the test scripts frame by frame.
#ifndef RETRO_HOST_H
#define RETRO_HOST_H

#include <libretro.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

// The core's entries, looked up by name.
struct TEST_RetroCore {
  void *handle;
  unsigned (*apiVersion)(void);
  void (*setEnvironment)(retro_environment_t);
  void (*setVideoRefresh)(retro_video_refresh_t);
  void (*setAudioSample)(retro_audio_sample_t);
  void (*setAudioSampleBatch)(retro_audio_sample_batch_t);
  void (*setInputPoll)(retro_input_poll_t);
  void (*setInputState)(retro_input_state_t);
  void (*init)(void);
  void (*deinit)(void);
  void (*getSystemInfo)(struct retro_system_info *);
  void (*getSystemAvInfo)(struct retro_system_av_info *);
  void (*reset)(void);
  void (*run)(void);
  size_t (*serializeSize)(void);
  bool (*serialize)(void *, size_t);
  bool (*unserialize)(const void *, size_t);
  bool (*loadGame)(const struct retro_game_info *);
  void (*unloadGame)(void);
  void *(*getMemoryData)(unsigned);
  size_t (*getMemorySize)(unsigned);
};

// An input descriptor the core declared.
struct TEST_InputDescriptor {
  unsigned port, device, index, id;
  std::string description;
};

// What the host saw and what it answers.
struct TEST_RetroHost {
  // Answers.
  unsigned coreOptionsVersion = 1;  // 0: the core must fall back to SET_VARIABLES
  uint16_t pad = 0;                 // RetroPad buttons held: bit RETRO_DEVICE_ID_JOYPAD_*
  std::map<std::string, std::string> options;  // values set by the "user"
  bool optionsUpdated = false;                 // reported once by GET_VARIABLE_UPDATE

  // Seen through the environment.
  bool supportsNoGame = false;
  int pixelFormat = -1;
  bool shutdown = false;
  std::vector<TEST_InputDescriptor> inputDescriptors;  // the last list set
  std::map<std::string, std::string> optionDefaults;   // key -> default value
  std::map<std::string, std::vector<std::string>> optionValues;
  std::vector<std::string> log;

  // The last retro_run's output.
  std::vector<uint32_t> frame;  // width * height pixels, rows packed
  unsigned width = 0, height = 0;
  size_t pitch = 0;
  unsigned videoCalls = 0;
  std::vector<int16_t> audio;  // stereo pairs handed over in the last retro_run
  unsigned audioSingleCalls = 0;
  unsigned inputPolls = 0;
};
extern TEST_RetroHost TEST_host;

// Loads the core at path and connects the host; false and the reason when
// it cannot. The core is then initialised (retro_init) but has no game.
bool TEST_retroOpen(const char *path, TEST_RetroCore *core, std::string *error);
// retro_deinit, then dlclose.
void TEST_retroClose(TEST_RetroCore *core);

// Clears what the host saw and its answers.
void TEST_retroResetHost(void);
// One retro_run with the pad bits held; the output is in TEST_host.
void TEST_retroRun(TEST_RetroCore *core, uint16_t pad);

// RetroPad bits of a set of button ids (bit i = button id i), one RetroPad
// button per console button: A for A, B for B, and for C one of its three,
// X, Y or START for variant 0, 1 or 2 (modulo 3).
uint16_t TEST_padFromButtonIds(uint8_t buttonIds, unsigned variant);

// The XRGB8888 picture of a 64 x 64 screen of colour indices.
std::vector<uint32_t> TEST_xrgbFromScreen(const uint8_t *screen);

#endif
