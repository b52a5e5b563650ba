// The test host's environment and callbacks (see retro_host.h).
#include "retro_host.h"

#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "tgl.h"

// Loads a libretro core as a shared library and plays the frontend's part towards it, so that
// tests can run frames and look at the results. TEST_retroOpen resolves the entries and registers
// the callbacks; TEST_retroRun then sets the pad and runs one frame. The libretro callbacks take
// no context argument, so they all record into and answer from the one global TEST_host, which
// serves one core at a time. The two functions at the end turn the library's button bits and
// screen bytes into the core's pad bits and pixels.
TEST_RetroHost TEST_host;

static void TEST_log(enum retro_log_level level, const char *format, ...) {
  (void)level;
  // A longer message is cut to 511 characters; vsnprintf still terminates it.
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  TEST_host.log.push_back(line);
}

// The value the core reads for key: the user's, else the declared default.
static const char *TEST_optionValue(const char *key) {
  // The returned pointer belongs to a string in one of the host's maps, so it holds only until
  // that entry changes or the host is reset.
  auto set = TEST_host.options.find(key);
  if (set != TEST_host.options.end()) return set->second.c_str();
  auto def = TEST_host.optionDefaults.find(key);
  if (def != TEST_host.optionDefaults.end()) return def->second.c_str();
  return NULL;
}

// The return value tells the core whether the request was understood. False, as for every command
// not listed here, leaves the core to do without it.
static bool TEST_environment(unsigned cmd, void *data) {
  switch (cmd) {
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
      TEST_host.supportsNoGame = *(const bool *)data;
      return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
      ((struct retro_log_callback *)data)->log = TEST_log;
      return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
      TEST_host.pixelFormat = *(const enum retro_pixel_format *)data;
      return true;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS: {
      const struct retro_input_descriptor *d = (const struct retro_input_descriptor *)data;
      // A later declaration replaces the earlier one. The array ends at the entry whose
      // description is null.
      TEST_host.inputDescriptors.clear();
      for (; d->description; d++)
        TEST_host.inputDescriptors.push_back({d->port, d->device, d->index, d->id, d->description});
      return true;
    }
    case RETRO_ENVIRONMENT_SET_SERIALIZATION_QUIRKS:
      return true;
    case RETRO_ENVIRONMENT_SHUTDOWN:
      TEST_host.shutdown = true;
      return true;
    case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
      *(unsigned *)data = TEST_host.coreOptionsVersion;
      return true;
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS: {
      // With version 0 the host acts as a frontend without this call, so a core has to declare its
      // options through SET_VARIABLES instead.
      if (TEST_host.coreOptionsVersion < 1) return false;
      const struct retro_core_option_definition *o =
          (const struct retro_core_option_definition *)data;
      for (; o->key; o++) {
        if (o->default_value) TEST_host.optionDefaults[o->key] = o->default_value;
        std::vector<std::string> &values = TEST_host.optionValues[o->key];
        for (int i = 0; o->values[i].value; i++) values.push_back(o->values[i].value);
      }
      return true;
    }
    case RETRO_ENVIRONMENT_SET_VARIABLES: {
      // "Description; first|second|...": the first value is the default.
      const struct retro_variable *v = (const struct retro_variable *)data;
      for (; v->key; v++) {
        std::string text = v->value;
        size_t at = text.find("; ");
        // An entry without the separator is skipped and gets neither values nor a default.
        if (at == std::string::npos) continue;
        text = text.substr(at + 2);
        std::vector<std::string> &values = TEST_host.optionValues[v->key];
        size_t start = 0;
        // For "Scale; 1|2|4" the text is now "1|2|4": bars at 1 and 3 give "1" and "2", then no
        // bar is found and the rest, "4", is the last value. At least one value is pushed, so
        // values[0] below exists.
        for (;;) {
          size_t bar = text.find('|', start);
          values.push_back(text.substr(start, bar - start));
          if (bar == std::string::npos) break;
          start = bar + 1;
        }
        TEST_host.optionDefaults[v->key] = values[0];
      }
      return true;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
      struct retro_variable *v = (struct retro_variable *)data;
      v->value = TEST_optionValue(v->key);
      return v->value != NULL;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
      *(bool *)data = TEST_host.optionsUpdated;
      // Reading the flag clears it, so the core hears of each change once.
      TEST_host.optionsUpdated = false;
      return true;
    default:
      return false;
  }
}

static void TEST_videoRefresh(const void *data, unsigned width, unsigned height, size_t pitch) {
  TEST_host.videoCalls++;
  TEST_host.width = width;
  TEST_host.height = height;
  TEST_host.pitch = pitch;
  // Zeroed first, so a call with null data, libretro's repeated frame, leaves a picture of zeros
  // and not the previous one.
  TEST_host.frame.assign((size_t)width * height, 0);
  if (!data) return;
  // The pitch is in bytes and may be larger than a row of 4-byte pixels. At width 64 and pitch
  // 512, row 1 is read from byte 512 but stored from pixel 64, so the kept frame has no padding.
  for (unsigned y = 0; y < height; y++)
    memcpy(&TEST_host.frame[(size_t)y * width], (const uint8_t *)data + y * pitch,
           width * sizeof(uint32_t));
}

static void TEST_audioSample(int16_t left, int16_t right) {
  TEST_host.audioSingleCalls++;
  TEST_host.audio.push_back(left);
  TEST_host.audio.push_back(right);
}

static size_t TEST_audioBatch(const int16_t *data, size_t frames) {
  // A frame is a left and a right sample, hence twice as many values as frames.
  TEST_host.audio.insert(TEST_host.audio.end(), data, data + 2 * frames);
  return frames;
}

static void TEST_inputPoll(void) {
  TEST_host.inputPolls++;
}

static int16_t TEST_inputState(unsigned port, unsigned device, unsigned index, unsigned id) {
  // Only the first port's joypad answers. The limit on id keeps the shift within the 16 pad bits.
  if (port != 0 || device != RETRO_DEVICE_JOYPAD || index != 0 || id > 15) return 0;
  return (int16_t)((TEST_host.pad >> id) & 1);
}

// Call this before TEST_retroOpen: a reset afterwards also drops what the core declared while
// opening.
void TEST_retroResetHost(void) {
  TEST_host = TEST_RetroHost();
}

// F is deduced from the field of TEST_RetroCore, so each address is cast to that entry's own type.
template <typename F>
static bool TEST_symbol(void *handle, const char *name, F *entry, std::string *error) {
  *entry = (F)dlsym(handle, name);
  if (*entry) return true;
  *error = std::string("the core has no ") + name;
  return false;
}

bool TEST_retroOpen(const char *path, TEST_RetroCore *core, std::string *error) {
  // A cleared handle makes TEST_retroClose do nothing after a failed open.
  memset(core, 0, sizeof *core);
  core->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!core->handle) {
    *error = dlerror();
    return false;
  }
  void *h = core->handle;
  // The chain stops at the first missing entry, which is the one error names.
  bool ok = TEST_symbol(h, "retro_api_version", &core->apiVersion, error) &&
            TEST_symbol(h, "retro_set_environment", &core->setEnvironment, error) &&
            TEST_symbol(h, "retro_set_video_refresh", &core->setVideoRefresh, error) &&
            TEST_symbol(h, "retro_set_audio_sample", &core->setAudioSample, error) &&
            TEST_symbol(h, "retro_set_audio_sample_batch", &core->setAudioSampleBatch, error) &&
            TEST_symbol(h, "retro_set_input_poll", &core->setInputPoll, error) &&
            TEST_symbol(h, "retro_set_input_state", &core->setInputState, error) &&
            TEST_symbol(h, "retro_init", &core->init, error) &&
            TEST_symbol(h, "retro_deinit", &core->deinit, error) &&
            TEST_symbol(h, "retro_get_system_info", &core->getSystemInfo, error) &&
            TEST_symbol(h, "retro_get_system_av_info", &core->getSystemAvInfo, error) &&
            TEST_symbol(h, "retro_reset", &core->reset, error) &&
            TEST_symbol(h, "retro_run", &core->run, error) &&
            TEST_symbol(h, "retro_serialize_size", &core->serializeSize, error) &&
            TEST_symbol(h, "retro_serialize", &core->serialize, error) &&
            TEST_symbol(h, "retro_unserialize", &core->unserialize, error) &&
            TEST_symbol(h, "retro_load_game", &core->loadGame, error) &&
            TEST_symbol(h, "retro_unload_game", &core->unloadGame, error) &&
            TEST_symbol(h, "retro_get_memory_data", &core->getMemoryData, error) &&
            TEST_symbol(h, "retro_get_memory_size", &core->getMemorySize, error);
  if (!ok) {
    // No entry has been called yet, so the core is unloaded without deinit.
    dlclose(h);
    core->handle = NULL;
    return false;
  }
  // The order RetroArch follows: environment first, then init, then the
  // other callbacks.
  core->setEnvironment(TEST_environment);
  core->init();
  core->setVideoRefresh(TEST_videoRefresh);
  core->setAudioSample(TEST_audioSample);
  core->setAudioSampleBatch(TEST_audioBatch);
  core->setInputPoll(TEST_inputPoll);
  core->setInputState(TEST_inputState);
  return true;
}

// A second call does nothing. The other entries keep addresses in the unloaded library and must
// not be called.
void TEST_retroClose(TEST_RetroCore *core) {
  if (!core->handle) return;
  core->deinit();
  dlclose(core->handle);
  core->handle = NULL;
}

void TEST_retroRun(TEST_RetroCore *core, uint16_t pad) {
  TEST_host.pad = pad;
  // After the run, audio holds this frame's samples only, while the call counters and the log keep
  // growing.
  TEST_host.audio.clear();
  core->run();
}

// The variant picks which of three pad buttons stands for C: variant 4 gives 4 % 3 = 1, which is
// Y. padIds is indexed by button id, so its order must follow the TGL_BUTTON_ ids.
uint16_t TEST_padFromButtonIds(uint8_t buttonIds, unsigned variant) {
  static const uint8_t padIds[TGL_BUTTON_COUNT] = {
      RETRO_DEVICE_ID_JOYPAD_UP,    RETRO_DEVICE_ID_JOYPAD_DOWN, RETRO_DEVICE_ID_JOYPAD_LEFT,
      RETRO_DEVICE_ID_JOYPAD_RIGHT, RETRO_DEVICE_ID_JOYPAD_A,    RETRO_DEVICE_ID_JOYPAD_B,
      RETRO_DEVICE_ID_JOYPAD_X};
  static const uint8_t cIds[3] = {RETRO_DEVICE_ID_JOYPAD_X, RETRO_DEVICE_ID_JOYPAD_Y,
                                  RETRO_DEVICE_ID_JOYPAD_START};
  uint16_t pad = 0;
  for (uint8_t id = 0; id < TGL_BUTTON_COUNT; id++) {
    if (!(buttonIds & (1 << id))) continue;
    uint8_t padId = id == TGL_BUTTON_C ? cIds[variant % 3] : padIds[id];
    pad = (uint16_t)(pad | (1u << padId));
  }
  return pad;
}

std::vector<uint32_t> TEST_xrgbFromScreen(const uint8_t *screen) {
  std::vector<uint32_t> picture(TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT);
  for (size_t i = 0; i < picture.size(); i++) {
    uint8_t r, g, b;
    TGL_colorToRGB(screen[i], &r, &g, &b);
    // Red 255, green 128, blue 0 becomes 0x00FF8000. The top byte is 0, so a frame compared with
    // this picture must have it 0 too.
    picture[i] = ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
  }
  return picture;
}
