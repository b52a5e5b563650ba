// The command-line options and the run state every front-end shares: the
// option table (also the live store of the volume and speed levels), the
// running and paused flags, the help text and the extension hook's answer.
#ifndef TGL_GF_OPTIONS_H
#define TGL_GF_OPTIONS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TGL_FE_GF_PARAMETER_COUNT 128

// The state below belongs to this module: everyone reads it, and only the
// functions of this header write it.

// The option table, indexed by option letter: 0 absent, 1 for "-X", the
// character code of V for "-XV". Also the live store of the volume ('v',
// "0".."8") and speed ('b', "1".."5") levels, the one home of both.
extern uint8_t TGL_FE_GF_parameters[TGL_FE_GF_PARAMETER_COUNT];
// The main loop runs while this is non-zero; starts at 1.
extern uint8_t TGL_FE_GF_running;
// 1 while the game is paused; starts at 0.
extern uint8_t TGL_FE_GF_paused;

// Sets the entry of letter (a tool's own options, the end of a replay).
void TGL_FE_GF_setOption(char letter, uint8_t value);
// Moves the volume ('v') or speed ('b') level one step up (step 1) or down
// (step -1) within its values; 1 when it moved, 0 at its limit.
uint8_t TGL_FE_GF_stepLevel(char letter, int8_t step);
// Ends the run: the main loop stops after this pass (a quit event, Escape,
// the game's end request, a quit during a rewind).
void TGL_FE_GF_stop(void);
// Pauses (1) or resumes (0) the game.
void TGL_FE_GF_setPaused(uint8_t paused);
// Back to program start: every option absent, running, not paused.
void TGL_FE_GF_resetOptions(void);
// The one-byte empty string answered to every extension request.
extern const char TGL_FE_emptyString[1];

// An option that takes a one-character value: what it accepts and what
// anything else becomes.
typedef struct TGL_FE_GF_ValueOption {
  char letter;
  char lowest;
  char highest;
  char fallback;
} TGL_FE_GF_ValueOption;
#define TGL_FE_GF_VALUE_OPTION_COUNT 3
// s scale "0".."8" (else "4"), v volume "0".."8" (else "4"), b speed
// "1".."5" (else "3").
extern const TGL_FE_GF_ValueOption TGL_FE_GF_valueOptions[TGL_FE_GF_VALUE_OPTION_COUNT];

// Reads the command line into the option table with the core's parser
// (TGL_FE_paramParse); "--help" asks for the help text as -h does.
void TGL_FE_GF_parseArguments(int argc, char **argv);
// Prints one line for each argument after the program's name that is no
// option of this program ("unknown option ARG, ignored") or carries a bad
// value ("bad value ARG: -s takes 0 to 8, default 4"; for an option without
// values "bad value ARG: -d takes no value, read as -d"). The run goes on
// with the defaults.
void TGL_FE_GF_reportArguments(int argc, char **argv);
// Repairs the parsed option values (TGL_FE_GF_valueOptions) and applies the
// implied options: l turns on P and r, P turns on p, S without p pauses now
// (with a replay the pause comes when it ends, or at once when the demo
// file cannot be read).
void TGL_FE_GF_applyOptions(void);
// Prints the 26-line help text; its first line is the game's name, and -H
// names the game's data directory. A web page's (TGL_FE_GF_setKeySet) names
// only its own keys and the options of its address.
void TGL_FE_GF_printHelp(void);
// The extension hook's answer: TGL_FE_emptyString for every request.
const char *TGL_FE_GF_extension(const char *string);

// The volume level 0..8 of the option table, as the sound output reads it.
uint8_t TGL_FE_GF_volumeLevel(void);

#ifdef __cplusplus
}
#endif

#endif
