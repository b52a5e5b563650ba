// The SDL2 front-end: a desktop window, the keyboard and the first game
// controller, one audio device, and files in the working directory.
//
// Everything runs on the main thread except TGL_SDL_audioFillCallback,
// which SDL2 runs on its audio thread. The pieces that decide something
// (options, key mapping, front-end keys, frame loop, demo, save file,
// screenshot bytes, audio samples) work without a window or a device, so
// the unit tests call them directly.
#ifndef TGL_SDL_H
#define TGL_SDL_H

#include <SDL.h>
#include <stdint.h>
#include <stdio.h>

#include "tgl.h"

// ---------------------------------------------------------------------------
// Options, start-up and shut-down (startup.cpp)
// ---------------------------------------------------------------------------

#define TGL_FE_GF_PARAMETER_COUNT 128
#define TGL_FE_GF_DEMO_FILE "ramplet.rec"

// The option table, indexed by option letter: 0 absent, 1 for "-X", the
// character code of V for "-XV". Also the live store of the volume ('v',
// "0".."8") and speed ('b', "1".."5") levels.
extern uint8_t TGL_FE_GF_parameters[TGL_FE_GF_PARAMETER_COUNT];
// The main loop runs while this is non-zero; starts at 1.
extern uint8_t TGL_FE_GF_running;
// 1 while the game is paused; starts at 0.
extern uint8_t TGL_FE_GF_paused;
// The open demo file, or NULL.
extern FILE *TGL_FE_GF_recordFile;
// The one-byte empty string answered to every extension request.
extern const char TGL_FE_emptyString[1];

// Repairs the parsed option values (scale and volume "0".."8" else "4",
// speed "1".."5" else "3") and applies the implied options: l turns on P
// and r, P turns on p, S without p pauses now (with a replay the pause
// comes when it ends).
void TGL_FE_GF_applyOptions(void);
// Prints the 23-line help text followed by a newline.
void TGL_FE_GF_printHelp(void);
// Opens the demo file the options ask for: "r" for a replay (and loads its
// first record), else "w" for recording. Prints one line and turns the
// option off when the file cannot be opened.
void TGL_FE_GF_openDemoFile(void);
// Closes the demo file if one is open.
void TGL_FE_GF_closeDemoFile(void);
// The extension hook's answer: TGL_FE_emptyString for every request.
const char *TGL_FE_GF_extension(const char *string);

// ---------------------------------------------------------------------------
// Main loop, input mapping and front-end keys (loop.cpp)
// ---------------------------------------------------------------------------

// Tick time (ms) at which the next frame is due; starts at 0.
extern uint32_t TGL_FE_GF_nextFrameTime;
// Bit n set while front-end key position n was down at its last check.
extern uint32_t TGL_FE_GF_keyStates;
// Milliseconds spent inside frames since the last frame-time line.
extern int32_t TGL_FE_GF_frameTimes;
// SDL2's key state array indexed by scancode (tests may point it at an
// array of SDL_NUM_SCANCODES bytes of their own); NULL reads as all up.
extern const uint8_t *SDL_keyboardState;
// The first game controller, or NULL.
extern SDL_GameController *SDL_controller;
// When non-NULL, controller buttons are read from this array (indexed by
// SDL_GameControllerButton, SDL_CONTROLLER_BUTTON_MAX entries) instead of
// the device; for tests without hardware.
extern const uint8_t *TGL_FE_GF_controllerOverride;

// One pass of the main loop: events, and when a frame is due the front-end
// keys, the frames the clock asks for, one present; then the sleep and the
// Escape check.
void _TGL_FE_GF_mainLoopIteration(void);
// Sets SDL_volume from params, drains the event queue; 0 as soon as a quit
// event comes, else 1.
uint8_t TGL_FE_GF_loop(const uint8_t *params);
// Non-zero while the key character is held: "a".."z" letter keys (by
// position), "U" "D" "L" "R" arrows or D-pad, "E" Escape, "X" controller X,
// "Y" controller Y or B, "Z" controller A or START; any other never.
uint8_t TGL_FE_GF_keyPressed(uint8_t keyChar);
// State of one controller button through the override or the device; 0
// without a controller.
uint8_t TGL_FE_GF_controllerButton(SDL_GameControllerButton button);
// 0 when the key is up (clears bit position of TGL_FE_GF_keyStates), 1 on a
// press (bit was clear, now set), 2 while held. Positions 0..7.
uint8_t TGL_FE_GF_handleKey(uint8_t key, uint8_t position);
// Runs the front-end keys in order: T screenshot, I volume +, U volume -,
// M speed +, N speed -, P pause; each fires once per press, within limits.
void TGL_FE_GF_handleFrontEndKeys(void);
// Frame period in ms at the current speed entry: 160, 80, 40, 20, 10 for
// "1".."5".
uint16_t TGL_FE_GF_framePeriod(void);
// The frame loop of a due pass measured against time (ms): runs the frames
// due (all of a pending rewind back to back), advances the due time, prints
// the debug lines. Returns the number of iterations.
uint32_t TGL_FE_GF_runDueFrames(uint32_t time);
// Sleeps sleepMs milliseconds when non-zero; returns SDL_GetTicks().
uint32_t TGL_FE_GF_sleep(uint16_t sleepMs);
// Writes the debug frame-time line for frame with frameTimes ms spent in the
// last 64 frames into line (at least TGL_FE_GF_FRAME_LINE_SIZE bytes).
#define TGL_FE_GF_FRAME_LINE_SIZE 40
void TGL_FE_GF_frameTimeLine(uint32_t frame, int32_t frameTimes, char *line);
// Writes "skipped N frames" for N = frames - 1 into line (at least
// TGL_FE_GF_SKIPPED_LINE_SIZE bytes).
#define TGL_FE_GF_SKIPPED_LINE_SIZE 32
void TGL_FE_GF_skippedFramesLine(uint32_t frames, char *line);
// Writes the screenshot name "ramplet_XXXX.ppm" (low 16 bits of frame in
// lower-case hex) into name (at least 17 bytes).
void TGL_FE_GF_screenshotName(uint32_t frame, char *name);

// ---------------------------------------------------------------------------
// Demo recording and playback (demo.cpp)
// ---------------------------------------------------------------------------

#define TGL_FE_GF_DEMO_END 0xFFFFFFFFu

// Frame of the record read but not yet applied, or TGL_FE_GF_DEMO_END.
extern uint32_t TGL_FE_GF_demoNextFrame;
// Button byte of that record.
extern uint8_t TGL_FE_GF_demoNextButtons;
// Replay: the button byte in force. Recording: the byte of the last record.
// Bits: 0 up, 1 right, 2 down, 3 left, 4 A, 5 B, 6 C.
extern uint8_t TGL_FE_GF_buttonStates;
// Lines of the replay skipped because they could not be read as a record.
extern uint32_t TGL_FE_GF_demoSkippedLines;
// Demo bit of each button id.
extern const uint8_t TGL_FE_GF_demoBits[TGL_BUTTON_COUNT];

// Writes the two lower-case hex digits of b and a NUL to s; returns s.
char *TGL_FE_GF_byteToHex(uint8_t b, char *s);
// 16 * value(hex[0]) + value(hex[1]) kept to 8 bits; digits "0".."9" and
// "a".."f" (upper case reads as lower case).
uint8_t TGL_FE_GF_byteFromHex(const char *hex);
// Recording step, before a frame's buttons are updated: when the held set
// differs from the last record, writes "FFFFFFFF BB\n" for frame
// _TGL_frame - 1 and flushes it.
void TGL_FE_GF_recordStep(void);
// Applies the record read last and reads the next one; at the end of the
// file ends the replay (message, close, switch to appending with r, pause
// with S).
void readNextDemoRecord(void);

// ---------------------------------------------------------------------------
// Save memory and save file (save.cpp)
// ---------------------------------------------------------------------------

#define TGL_FE_GF_SAVE_FILE "ramplet.sav"
#define TGL_FE_GF_SAVE_TEMP_FILE "ramplet.sav.tmp"

// The front-end's copy of the save memory and its loaded flag.
extern uint8_t _TGL_FE_saveMemory[TGL_SAVE_SIZE];
extern uint8_t _TGL_FE_saveMemoryLoaded;
// Reads "ramplet.sav" (up to 32 bytes, the rest 0; all 0 without a file)
// and sets the loaded flag.
void _TGL_FE_loadSaveMemory(void);

// ---------------------------------------------------------------------------
// Video output (video.cpp)
// ---------------------------------------------------------------------------

#define TGL_FE_GF_SCREEN_SIZE (TGL_SCREEN_WIDTH * TGL_SCREEN_HEIGHT)
#define TGL_FE_GF_UPSCALE_SIZE (TGL_FE_GF_SCREEN_SIZE * 4)
// Size of a screenshot file: the 13-byte header and 3 bytes per pixel.
#define TGL_FE_GF_SCREENSHOT_SIZE (13 + 3 * TGL_FE_GF_SCREEN_SIZE)

// The console screen, row-major, one RGB332 byte per pixel.
extern uint8_t TGL_FE_GF_screen[TGL_FE_GF_SCREEN_SIZE];
extern SDL_Window *SDL_window;
extern SDL_Renderer *SDL_renderer;
extern SDL_Texture *SDL_texture;
extern uint8_t SDL_pixelArtUpscale;
// 128 x 128 Scale2x result, allocated at start only with upscaling.
extern uint8_t *SDL_upscaleScreen;

// Brings up SDL2, the window, renderer, texture, keyboard state, controller
// and audio device. Returns 1 on success; on a failure that leaves no
// picture it prints one line naming it, releases what it made, returns 0.
uint8_t TGL_FE_GF_init(const uint8_t *CLIParameters);
// Pauses and closes audio, releases controller, texture, renderer, window
// and the upscale buffer.
void TGL_FE_GF_end(void);
// Shows a 64 x 64 screen in the window (through Scale2x when upscaling).
void TGL_FE_GF_present(const uint8_t *screen);
// The console screen, for reading.
const uint8_t *TGL_FE_GF_getScreenPointer(void);
// Writes the screen's binary PPM (header "P6 64 64 255\n", then RGB per
// pixel) into out, TGL_FE_GF_SCREENSHOT_SIZE bytes.
void TGL_FE_GF_screenshotBytes(const uint8_t *screen, uint8_t *out);
// Writes the current screen to file as binary PPM and prints "screenshot
// taken"; a file that cannot be created is skipped silently.
void TGL_FE_GF_saveScreenshot(const char *file);

// ---------------------------------------------------------------------------
// Audio output (audio.cpp)
// ---------------------------------------------------------------------------

// Id of the sound playing, or -1. Shared with the audio thread.
extern int8_t SDL_currentSound;
// Next sample of the current sound. Shared with the audio thread.
extern uint16_t SDL_soundPosition;
// Volume level 0..8. Written by the main thread, read by the audio thread.
extern uint8_t SDL_volume;

// Opens the 8000 Hz mono signed 16-bit device and starts it; 1 on success.
uint8_t TGL_SDL_initAudio(void);
// Pauses and closes the device if it was opened.
void TGL_SDL_endAudio(void);
// Sets the volume level (0..8) as the audio thread sees it.
void TGL_SDL_setVolume(uint8_t volume);
// Starts sound from its first sample, replacing what plays.
void TGL_SDL_playSound(uint8_t sound);
// SDL2's audio callback (audio thread): fills l bytes of s with signed
// 16-bit samples of the current sound at the volume level, then zeros.
void TGL_SDL_audioFillCallback(void *userdata, uint8_t *s, int l);

#endif
