// The libretro API of the core, a platform of the generic layer whose host
// schedules the frames: the game is built in (no content file), one
// retro_run is one step of the layer, the screen leaves as XRGB8888 at 25
// frames per second, the sounds at 8000 samples per second, the RetroPad
// drives the seven buttons (its A confirms, its B goes back), and the save
// memory and save states go to the loading front-end.
#include <libretro.h>
#include <stdio.h>
#include <string.h>

#include "tgl_generic.h"
#include "tgl_retro.h"

uint8_t TGL_FE_RETRO_started;
uint8_t TGL_FE_RETRO_ended;

// The project's version (CMake's), which the core's .info shows too.
#ifndef TGL_FE_RETRO_VERSION
#error "TGL_FE_RETRO_VERSION: the build defines it as the project's version"
#endif
// 320: a frame's samples, a whole number at 8000 Hz and 25 fps, so every
// frame hands over exactly the samples of its 40 ms.
#define TGL_FE_RETRO_FRAME_SAMPLES (TGL_SOUND_SAMPLE_RATE / TGL_FPS)
#define TGL_FE_RETRO_DEFAULT_VOLUME 4

// The loading front-end's callbacks.
static retro_environment_t TGL_FE_RETRO_environment;
static retro_video_refresh_t TGL_FE_RETRO_videoRefresh;
static retro_audio_sample_batch_t TGL_FE_RETRO_audioBatch;
static retro_input_poll_t TGL_FE_RETRO_inputPoll;
static retro_input_state_t TGL_FE_RETRO_inputState;
static retro_log_printf_t TGL_FE_RETRO_log;

// Buttons held in the frame being computed: bit i is button id i.
static uint8_t TGL_FE_RETRO_buttons;

// The frame handed to the front-end, a frame's samples, and the same as
// interleaved stereo pairs (libretro audio is always stereo). Platform
// buffers of fixed size, refilled every retro_run.
static uint32_t TGL_FE_RETRO_frame[TGL_FE_GF_SCREEN_SIZE];
static int16_t TGL_FE_RETRO_mono[TGL_FE_RETRO_FRAME_SAMPLES];
static int16_t TGL_FE_RETRO_samples[2 * TGL_FE_RETRO_FRAME_SAMPLES];

// One line of the front-end's log, or of standard output without one.
static void TGL_FE_RETRO_message(enum retro_log_level level, const char *line) {
  if (TGL_FE_RETRO_log)
    TGL_FE_RETRO_log(level, "%s\n", line);
  else
    printf("%s\n", line);
}

// An error line, "NAME: what" for the game's name.
static void TGL_FE_RETRO_error(const char *what) {
  char line[128];
  snprintf(line, sizeof line, "%s: %s", TGL_FE_GF_name(), what);
  TGL_FE_RETRO_message(RETRO_LOG_ERROR, line);
}

// ---------------------------------------------------------------------------
// The platform table
// ---------------------------------------------------------------------------

// A button is held when its first key character is (the layer reads the
// buttons by key character): the pad's buttons of this frame.
static uint8_t TGL_FE_RETRO_keyPressed(uint8_t keyChar) {
  for (uint8_t button = 0; button < TGL_BUTTON_COUNT; button++)
    if (keyChar == TGL_FE_GF_buttonKey(button))
      return (uint8_t)((TGL_FE_RETRO_buttons >> button) & 1);
  return 0;
}

static TGL_FE_GF_Platform TGL_FE_RETRO_table;

// No window, clock, files or lines of its own: the host shows the frames,
// plays the samples and keeps the save memory (the layer's, handed to it as
// its save RAM; without a save file call the layer leaves it to the host).
const TGL_FE_GF_Platform *TGL_FE_RETRO_platform(void) {
  TGL_FE_GF_Platform *t = &TGL_FE_RETRO_table;
  t->keyPressed = TGL_FE_RETRO_keyPressed;
  return t;
}

// ---------------------------------------------------------------------------
// Video, audio and input of one frame
// ---------------------------------------------------------------------------

// The RetroPad by the meaning RetroArch gives its buttons: A confirms and B
// goes back, in its own menu as in the game, so RetroPad A is the game's A
// and RetroPad B its B; the other face buttons (X, Y) and START are C.
static const struct {
  uint8_t retroId;
  uint8_t button;
} TGL_FE_RETRO_padMap[] = {
    {RETRO_DEVICE_ID_JOYPAD_UP, TGL_BUTTON_UP},
    {RETRO_DEVICE_ID_JOYPAD_DOWN, TGL_BUTTON_DOWN},
    {RETRO_DEVICE_ID_JOYPAD_LEFT, TGL_BUTTON_LEFT},
    {RETRO_DEVICE_ID_JOYPAD_RIGHT, TGL_BUTTON_RIGHT},
    {RETRO_DEVICE_ID_JOYPAD_A, TGL_BUTTON_A},
    {RETRO_DEVICE_ID_JOYPAD_B, TGL_BUTTON_B},
    {RETRO_DEVICE_ID_JOYPAD_X, TGL_BUTTON_C},
    {RETRO_DEVICE_ID_JOYPAD_Y, TGL_BUTTON_C},
    {RETRO_DEVICE_ID_JOYPAD_START, TGL_BUTTON_C},
};

static void TGL_FE_RETRO_readPad(void) {
  uint8_t buttons = 0;
  TGL_FE_RETRO_inputPoll();
  for (const auto &m : TGL_FE_RETRO_padMap)
    if (TGL_FE_RETRO_inputState(0, RETRO_DEVICE_JOYPAD, 0, m.retroId))
      buttons = (uint8_t)(buttons | (1 << m.button));
  TGL_FE_RETRO_buttons = buttons;
}

// The names RetroArch shows for the pad's buttons (Controls and its input
// settings): the console button each holds and what the game does with it.
static const struct retro_input_descriptor TGL_FE_RETRO_inputDescriptors[] = {
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_UP, "Up"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_DOWN, "Down"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT, "Left"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT, "Right"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A, "A (choose)"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_B, "B (back; hold: scroll, health bars)"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_X, "C (not used)"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_Y, "C (not used)"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, "C (not used)"},
    {0, 0, 0, 0, NULL},
};

// ---------------------------------------------------------------------------
// The volume option
// ---------------------------------------------------------------------------

#define TGL_FE_RETRO_VOLUME_KEY "ramplet_volume"

static const struct retro_core_option_definition TGL_FE_RETRO_options[] = {
    {TGL_FE_RETRO_VOLUME_KEY,
     "Volume",
     "Loudness of the sound effects: 0 is silent, each step adds an eighth, 8 is the full range.",
     {{"0", NULL},
      {"1", NULL},
      {"2", NULL},
      {"3", NULL},
      {"4", NULL},
      {"5", NULL},
      {"6", NULL},
      {"7", NULL},
      {"8", NULL},
      {NULL, NULL}},
     "4"},
    {NULL, NULL, NULL, {{NULL, NULL}}, NULL},
};

// For front-ends without the option definitions: the first value is the
// default.
static const struct retro_variable TGL_FE_RETRO_variables[] = {
    {TGL_FE_RETRO_VOLUME_KEY, "Volume; 4|5|6|7|8|0|1|2|3"},
    {NULL, NULL},
};

static void TGL_FE_RETRO_declareOptions(void) {
  unsigned version = 0;
  if (TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &version) &&
      version >= 1 &&
      TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_SET_CORE_OPTIONS, (void *)TGL_FE_RETRO_options))
    return;
  TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_SET_VARIABLES, (void *)TGL_FE_RETRO_variables);
}

// The volume level of the option, into the layer's option table; a missing
// or unknown value is the default.
void TGL_FE_RETRO_readOptions(void) {
  struct retro_variable variable = {TGL_FE_RETRO_VOLUME_KEY, NULL};
  uint8_t volume = TGL_FE_RETRO_DEFAULT_VOLUME;
  if (TGL_FE_RETRO_environment &&
      TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) && variable.value &&
      variable.value[0] >= '0' && variable.value[0] <= '8' && variable.value[1] == 0)
    volume = (uint8_t)(variable.value[0] - '0');
  TGL_FE_GF_setOption('v', (uint8_t)('0' + volume));
}

// ---------------------------------------------------------------------------
// The libretro API
// ---------------------------------------------------------------------------

RETRO_API unsigned retro_api_version(void) {
  return RETRO_API_VERSION;
}

RETRO_API void retro_set_environment(retro_environment_t environment) {
  TGL_FE_RETRO_environment = environment;
  bool noGame = true;
  environment(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
  struct retro_log_callback logging;
  if (environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &logging))
    TGL_FE_RETRO_log = logging.log;
  else
    TGL_FE_RETRO_log = NULL;
  TGL_FE_RETRO_declareOptions();
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t videoRefresh) {
  TGL_FE_RETRO_videoRefresh = videoRefresh;
}

RETRO_API void retro_set_audio_sample(retro_audio_sample_t audioSample) {
  (void)audioSample;  // a frame's samples go in one batch
}

RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t audioBatch) {
  TGL_FE_RETRO_audioBatch = audioBatch;
}

RETRO_API void retro_set_input_poll(retro_input_poll_t inputPoll) {
  TGL_FE_RETRO_inputPoll = inputPoll;
}

RETRO_API void retro_set_input_state(retro_input_state_t inputState) {
  TGL_FE_RETRO_inputState = inputState;
}

// The console comes up as at program start; a core started again in the same
// process gets its empty save memory and its client's start values back.
RETRO_API void retro_init(void) {
  TGL_FE_GF_resetSave();
  TGL_FE_RETRO_powerCycle();
}

RETRO_API void retro_deinit(void) {}

RETRO_API void retro_get_system_info(struct retro_system_info *info) {
  memset(info, 0, sizeof *info);
  // The game's name: the core's name in the front-end's menus, and the
  // name of its save memory and states (NAME.srm, NAME.state).
  info->library_name = TGL_FE_GF_name();
  info->library_version = TGL_FE_RETRO_VERSION;
  info->valid_extensions = NULL;
  info->need_fullpath = false;
  info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(struct retro_system_av_info *info) {
  memset(info, 0, sizeof *info);
  info->geometry.base_width = TGL_SCREEN_WIDTH;
  info->geometry.base_height = TGL_SCREEN_HEIGHT;
  info->geometry.max_width = TGL_SCREEN_WIDTH;
  info->geometry.max_height = TGL_SCREEN_HEIGHT;
  info->geometry.aspect_ratio = 1.0f;
  info->timing.fps = TGL_FPS;
  info->timing.sample_rate = TGL_SOUND_SAMPLE_RATE;
}

RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device) {
  (void)port;
  (void)device;
}

RETRO_API void retro_reset(void) {
  TGL_FE_RETRO_powerCycle();
}

RETRO_API void retro_run(void) {
  bool updated = false;
  if (TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated)
    TGL_FE_RETRO_readOptions();
  TGL_FE_RETRO_readPad();
  if (!TGL_FE_RETRO_started) {
    // The layer's start-up without a command line: the options as the core
    // set them, the client's start.
    TGL_FE_GF_startUp(0, NULL, TGL_FE_RETRO_platform());
    TGL_FE_RETRO_started = 1;
  }
  if (!TGL_FE_RETRO_ended && TGL_FE_GF_step() == 0) {
    TGL_FE_RETRO_ended = 1;
    TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_SHUTDOWN, NULL);
  }
  TGL_FE_GF_screenToXRGB(TGL_FE_GF_screen, TGL_FE_RETRO_frame);
  TGL_FE_RETRO_videoRefresh(TGL_FE_RETRO_frame, TGL_SCREEN_WIDTH, TGL_SCREEN_HEIGHT,
                            TGL_SCREEN_WIDTH * sizeof TGL_FE_RETRO_frame[0]);
  // The frame's 40 ms of sound, right after the frame that may have started
  // one: the sound continues where the last frame's samples stopped.
  TGL_FE_GF_takeVolume();
  TGL_FE_GF_fillSound(TGL_FE_RETRO_mono, TGL_FE_RETRO_FRAME_SAMPLES);
  for (uint16_t i = 0; i < TGL_FE_RETRO_FRAME_SAMPLES; i++) {
    TGL_FE_RETRO_samples[2 * i] = TGL_FE_RETRO_mono[i];
    TGL_FE_RETRO_samples[2 * i + 1] = TGL_FE_RETRO_mono[i];
  }
  // The batch call may take fewer pairs than offered; the rest follows.
  size_t sent = 0;
  while (sent < TGL_FE_RETRO_FRAME_SAMPLES) {
    size_t taken =
        TGL_FE_RETRO_audioBatch(TGL_FE_RETRO_samples + 2 * sent, TGL_FE_RETRO_FRAME_SAMPLES - sent);
    if (taken == 0) break;
    sent += taken;
  }
}

RETRO_API size_t retro_serialize_size(void) {
  return TGL_FE_RETRO_stateSize();
}

RETRO_API bool retro_serialize(void *data, size_t size) {
  return TGL_FE_RETRO_saveState((uint8_t *)data, size) != 0;
}

RETRO_API bool retro_unserialize(const void *data, size_t size) {
  return TGL_FE_RETRO_loadState((const uint8_t *)data, size) != 0;
}

RETRO_API void retro_cheat_reset(void) {}

RETRO_API void retro_cheat_set(unsigned index, bool enabled, const char *code) {
  (void)index;
  (void)enabled;
  (void)code;
}

// The game is built in: any content, and none, loads it.
RETRO_API bool retro_load_game(const struct retro_game_info *game) {
  (void)game;
  if (!TGL_FE_RETRO_keepOrRestoreClientStart()) {
    TGL_FE_RETRO_error("the game's state is too large for the core");
    return false;
  }
  enum retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
  if (!TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
    TGL_FE_RETRO_error("the front-end cannot show XRGB8888 pixels");
    return false;
  }
  TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS,
                           (void *)TGL_FE_RETRO_inputDescriptors);
  // The state copies memory as it lies: byte order and structure layout of
  // this build.
  uint64_t quirks =
      RETRO_SERIALIZATION_QUIRK_ENDIAN_DEPENDENT | RETRO_SERIALIZATION_QUIRK_PLATFORM_DEPENDENT;
  TGL_FE_RETRO_environment(RETRO_ENVIRONMENT_SET_SERIALIZATION_QUIRKS, &quirks);
  TGL_FE_RETRO_readOptions();
  return true;
}

RETRO_API bool retro_load_game_special(unsigned type, const struct retro_game_info *info,
                                       size_t count) {
  (void)type;
  (void)info;
  (void)count;
  return false;
}

RETRO_API void retro_unload_game(void) {}

RETRO_API unsigned retro_get_region(void) {
  return RETRO_REGION_NTSC;
}

RETRO_API void *retro_get_memory_data(unsigned id) {
  return id == RETRO_MEMORY_SAVE_RAM ? _TGL_FE_saveMemory : NULL;
}

RETRO_API size_t retro_get_memory_size(unsigned id) {
  return id == RETRO_MEMORY_SAVE_RAM ? sizeof _TGL_FE_saveMemory : 0;
}
