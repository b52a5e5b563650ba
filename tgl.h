// TGL (TinyGameLoom): the console contract.
//
// A fixed virtual console: a 64 x 64 screen of RGB332 colour bytes, seven
// buttons, four synthesised sound effects, 32 bytes of save memory and 25
// frames per second. Three parties meet here:
//   - the client (a game) supplies TGL_init and TGL_loop and calls TGL_*;
//   - a front-end implements the TGL_FE_* hooks, owns the process and the
//     frame loop, and drives the library through TGL_FE_init / TGL_FE_loop;
//   - the library keeps the frame counter, the button hold counters and the
//     random state, and turns client calls into hook calls.
// Everything runs on the front-end's main thread except
// TGL_FE_getSoundSample, which is pure and may run on an audio thread.
#ifndef TGL_H
#define TGL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// Console constants
// ---------------------------------------------------------------------------

#define TGL_SCREEN_WIDTH 64
#define TGL_SCREEN_HEIGHT 64
#define TGL_FPS 25
#define TGL_SAVE_SIZE 32

#define TGL_BUTTON_UP 0
#define TGL_BUTTON_DOWN 1
#define TGL_BUTTON_LEFT 2
#define TGL_BUTTON_RIGHT 3
#define TGL_BUTTON_A 4
#define TGL_BUTTON_B 5
#define TGL_BUTTON_C 6
#define TGL_BUTTON_COUNT 7

// The four sound effects. Each is 1024 samples at 8000 per second (128 ms),
// starts and stops at once, with no fade, and does not change in pitch; a
// new sound replaces the one playing.
// A 500 Hz sine near full scale, at an even level: a clean beep.
#define TGL_SOUND_TONE 0
// A 2 kHz rasp (every other pair of samples cut to a quarter) over a 16 Hz
// sawtooth, rising unevenly from silence to its loudest at the end: a
// bright, buzzing chirp.
#define TGL_SOUND_TICK 1
// A full-scale 62.5 Hz sawtooth: a low, even buzz.
#define TGL_SOUND_RAMP 2
// A sawtooth of about 35 Hz made jagged by flipped bits: a rough, low
// rattle (a fixed pattern, not hiss).
#define TGL_SOUND_NOISE 3
#define TGL_SOUND_COUNT 4

// Every sound effect is this many samples long, at 8000 samples per second.
#define TGL_SOUND_LENGTH 1024
#define TGL_SOUND_SAMPLE_RATE 8000

// A colour is one byte, RGB332: bits 7-5 red (0..7), bits 4-2 green (0..7),
// bits 1-0 blue (0..3); 0 is black, 255 white. TGL_COLOR writes one from
// its three parts (each masked to its width) and is a constant expression:
// TGL_COLOR(7, 7, 0) is 252, yellow.
#define TGL_COLOR(red, green, blue) ((uint8_t)((((red)&7) << 5) | (((green)&7) << 2) | ((blue)&3)))

// Image transform byte: bits 0-1 rotation, bit 2 mirror (before rotation),
// bits 3-4 scale minus one, bit 5 colour inversion; bits 6-7 ignored.
#define TGL_TRANSFORM_ROTATE_90 1
#define TGL_TRANSFORM_ROTATE_180 2
#define TGL_TRANSFORM_ROTATE_270 3
#define TGL_TRANSFORM_FLIP 4
#define TGL_TRANSFORM_SCALE_2 8
#define TGL_TRANSFORM_SCALE_3 16
#define TGL_TRANSFORM_SCALE_4 24
#define TGL_TRANSFORM_INVERT 32

#define TGL_IMAGE_MODE_PLAIN 0
#define TGL_IMAGE_MODE_COMPRESSED 1
#define TGL_IMAGE_MODE_BINARY 2

// One block of mutable state, size bytes at data: the lists of the
// library's and the client's state (TGL_FE_state, TGL_clientState) are
// made of them.
typedef struct TGL_StateBlock {
  void *data;
  uint16_t size;
} TGL_StateBlock;

// ---------------------------------------------------------------------------
// Supplied by the client
// ---------------------------------------------------------------------------

// TGL_init and TGL_loop are required. The entries marked optional have
// defaults in the library, weak definitions (GCC, clang, wasm-ld) in
// src/optional.cpp, where every optional entry gets one: a client's own
// definition replaces the default, and for an entry the client leaves
// out a front-end gets the default described with it, so a front-end may
// call every entry. Define them in the game's own object files: a definition
// in a static library of the game's is linked only when its member is needed
// for something else.

// Called exactly once, before the first frame, after the front-end is up.
void TGL_init(void);
// Called once per frame: one step of the client and the frame's drawing.
// Returns nonzero to go on, 0 to ask the front-end to end the program.
uint8_t TGL_loop(void);
// Optional: the client's mutable state as a list of blocks (see
// TGL_StateBlock); stores the list's address in *blocks and returns its
// length. Front-ends that snapshot the whole console (save states) call it.
// Left out: *blocks is null and the length 0, so a state holds none of the
// client's state and restoring one leaves the client's state as it is.
uint8_t TGL_clientState(const TGL_StateBlock **blocks);
// Optional, with TGL_clientState: 1 when the candidate bytes of a save state
// hold values the client can hold, else 0. candidates[i] points at
// blocks[i].size bytes for block i of the client's list, at any alignment
// (read them with memcpy). A front-end copies a state in only after this
// accepted it, so every value the client uses as an index, count or bound
// must be checked here. Left out: 1 while the client's list is empty, else
// 0 (a list nothing checks is never loaded).
uint8_t TGL_clientStateValid(const uint8_t *const *candidates);
// Optional, with TGL_clientState: a tag of the list's layout, which the
// client changes whenever a block's meaning changes in a way the block count
// and sizes do not show; states of another tag are refused. Left out: 0.
uint32_t TGL_clientStateLayout(void);
// Optional: the client's name, which front-ends derive the program's names
// from: the window title, the start and end lines, the save, demo,
// screenshot and GIF files (NAME.sav, NAME.rec, NAME_XXXX.ppm, ...), the
// data directory and the help text's first line. A name is 1 to
// TGL_CLIENT_NAME_MAX lower-case letters, digits, '-' or '_'; a front-end
// plays a client with any other string (or null) as TGL_CLIENT_NAME_DEFAULT
// and says so. Left out: TGL_CLIENT_NAME_DEFAULT.
#define TGL_CLIENT_NAME_MAX 24
#define TGL_CLIENT_NAME_DEFAULT "tgl-game"
const char *TGL_clientName(void);
// Optional: draws the client's icon (a desktop front-end's window icon)
// with the library's drawing calls into the top-left side x side pixels of
// a black screen, and returns side (1..64), or 0 for none. It must change
// nothing but the screen: no random numbers, sounds or save calls. Front-ends
// that show an icon call it once at start-up, before TGL_init, and clear the
// screen afterwards. Left out: the library's mark, side 32: "TGL" in white at
// twice the font's size on dark blue above a bar of red, green and blue as
// wide as the colour byte's fields (3 : 3 : 2).
uint8_t TGL_clientIcon(void);
// Optional: what button (a TGL_BUTTON_ id) does in the client, in a word or
// two of lower case ("choose", "back"), for the controls screen a front-end
// shows; null or "" for a button without a use of its own. A constant
// string: it changes nothing. Left out: "move" for the directions, and no
// word for A, B and C (the screen names them only).
const char *TGL_clientButtonMeaning(uint8_t button);

// ---------------------------------------------------------------------------
// Supplied by the front-end (hooks the library calls)
// ---------------------------------------------------------------------------

// Stores color at (x, y) of the screen; x and y are already in 0..63.
void TGL_FE_drawPixel(uint8_t x, uint8_t y, uint8_t color);
// Nonzero when button (0..6) counts as pressed in the frame being computed.
// Called once per button per frame by TGL_FE_loop.
uint8_t TGL_FE_buttonPressed(uint8_t button);
// Starts sound effect sound (already checked to be 0..3) from its first
// sample, replacing whatever plays.
void TGL_FE_playSound(uint8_t sound);
// Stores one byte of persistent memory; index is 0..31.
void TGL_FE_save(uint8_t index, uint8_t data);
// Reads one byte of persistent memory; index is 0..31.
uint8_t TGL_FE_load(uint8_t index);
// Front-end-defined string call for features a front-end offers.
const char *TGL_FE_extension(const char *string);

// ---------------------------------------------------------------------------
// Supplied by the library to front-ends
// ---------------------------------------------------------------------------

// Call once at start: calls TGL_init and does nothing else.
void TGL_FE_init(void);
// Call once per frame: updates the seven hold counters from
// TGL_FE_buttonPressed, calls TGL_loop, advances the frame counter, and
// returns what TGL_loop returned.
uint8_t TGL_FE_loop(void);
// Sample sampleNumber of sound effect sound as a signed 8-bit value; 0 for
// ids above 3. Pure: reads and changes no state (safe on the audio thread).
int8_t TGL_FE_getSoundSample(uint8_t sound, uint16_t sampleNumber);
// Parses single-letter options into paramValues[128], indexed by letter:
// 0 absent, 1 for "-X", the character code of V for "-XV". Every argument,
// argv[0] included, is looked at; other forms, and letters of code 128 or
// more, are ignored; later wins.
void TGL_FE_paramParse(int argc, char **argv, uint8_t *paramValues);
// Scale2x of a 64 x 64 screen into a 128 x 128 result; neighbours outside
// the screen count as colour 0.
void TGL_FE_scale2xScreen(const uint8_t *screen, uint8_t *result);
// Scale2x of one pixel from its four neighbours: result[0] upper left,
// result[1] upper right, result[2] lower left, result[3] lower right.
void TGL_FE_scale2xPixel(uint8_t middle, uint8_t top, uint8_t right, uint8_t bottom, uint8_t left,
                         uint8_t *result);
// String hash: starts at 7621; per character ch (signed byte)
// hash = (hash + ch) ^ (hash << 4), kept to 16 bits.
uint16_t TGL_FE_hashStr(const char *str);

// Pixel output on (nonzero, the program-start setting) or off. While it is
// off, the drawing calls (pixels, rectangles and the screen clear, lines,
// circles, text, images) call TGL_FE_drawPixel not once and return at
// once; everything else is exactly as with output on: TGL_drawText returns
// the same x, and the library's drawing takes no random numbers in either
// case, so the client's own draws, its sounds and its saves happen as
// before. For frames whose picture nobody sees, such as those of a rewind:
// the screen keeps what it last showed, so a front-end turns output on
// again for the frame whose picture it presents (a client that paints the
// whole screen every frame then leaves it exactly as it would have been).
void TGL_FE_setPixelOutput(uint8_t on);

// Puts every piece of library state back to its program-start value: the
// frame counter, the button hold counters, the random state, the save cache
// (emptied and marked not loaded, so the next access loads from the
// front-end again), the image decoder and pixel output (on). For front-ends, tests and tools
// that start the console again in one process; the front-end's own state
// and the client's are theirs to reset.
void TGL_FE_reset(void);

// The library's mutable state that lasts from one frame to the next, as a
// list of blocks: stores the list's address in *blocks and returns its
// length. Between two TGL_FE_loop calls a front-end may copy the blocks out
// and, later in the same build of the program, back in (a save state); with
// the client's blocks (TGL_clientState) and the front-end's own state the
// next frames then run exactly as they did after the copy. The list
// includes the save cache: the client sees the save memory through it, so
// a state must bring it back with the rest, and a front-end that restores a
// state must restore its own save memory with it so that the two agree.
// The image decoder's record is left out: every image call sets it up
// before use, so it holds nothing between frames (and its pointers would
// not survive into another process).
uint8_t TGL_FE_state(const TGL_StateBlock **blocks);
// 1 when candidate bytes for the blocks of TGL_FE_state hold values the
// library can hold (candidates[i]: blocks[i].size bytes at any alignment),
// else 0; a front-end copies a state in only after this accepted it.
uint8_t TGL_FE_stateValid(const uint8_t *const *candidates);
// A tag of that list's layout, changed whenever a block's meaning changes in
// a way the block count and sizes do not show.
uint32_t TGL_FE_stateLayout(void);

// Library state that front-ends may read (never write): the number of
// completed TGL_loop calls and the seven button hold counters.
extern uint32_t _TGL_frame;
extern uint8_t _TGL_buttonStates[TGL_BUTTON_COUNT];

// ---------------------------------------------------------------------------
// Supplied by the library to the client
// ---------------------------------------------------------------------------

// Frame and buttons --------------------------------------------------------

// Number of completed TGL_loop calls: 0 during the first, 1 during the second.
uint32_t TGL_frame(void);
// Consecutive frames, this one included, that button has been held (1..255,
// staying at 255); 0 when not held or for ids above 6.
uint8_t TGL_buttonPressed(uint8_t button);
// 1 on the first frame of a press (hold counter exactly 1), else 0.
uint8_t TGL_buttonJustPressed(uint8_t button);

// Screen, sound, save memory, extension -------------------------------------

// Fills the whole screen with color (a filled 64 x 64 TGL_drawRect).
void TGL_clearScreen(uint8_t color);
// Starts sound 0..3 through the front-end; other ids are ignored.
void TGL_playSound(uint8_t sound);
// Stores data at index of the 32-byte save memory; indices above 31 are
// ignored; only real changes reach the front-end.
void TGL_save(uint8_t index, uint8_t data);
// Reads the save byte at index; 0 for indices above 31.
uint8_t TGL_load(uint8_t index);
// Returns TGL_FE_extension(string) unchanged.
const char *TGL_extension(const char *string);

// Colours and drawing --------------------------------------------------------
// Positions are signed 8-bit and computed in 8 bits; a pixel is drawn only
// when both coordinates lie in 0..63 (no bit 6 or 7 in x | y). Nothing is
// reported; off-screen pixels are skipped one by one.

// RGB332 index of an 8-bit-per-channel colour (low bits dropped).
uint8_t TGL_colorFromRGB(uint8_t red, uint8_t green, uint8_t blue);
// 8-bit channels of a colour index: red/green v*36 (7 -> 255), blue v*72
// (3 -> 255).
void TGL_colorToRGB(uint8_t colorIndex, uint8_t *red, uint8_t *green, uint8_t *blue);
// One pixel, clipped.
void TGL_drawPixel(int8_t x, int8_t y, uint8_t color);
// Rectangle, filled when filled is nonzero, else its 1-pixel border. A
// negative size extends the other way, excluding the given column or row;
// a size of 0 draws nothing.
void TGL_drawRect(int8_t x, int8_t y, int8_t width, int8_t height, uint8_t color, uint8_t filled);
// Bresenham line including both end points; A to B and B to A draw the same
// pixels.
void TGL_drawLine(int8_t x1, int8_t y1, int8_t x2, int8_t y2, uint8_t color);
// Bresenham circle centred on (x, y), filled when filled is nonzero, else
// its outline.
void TGL_drawCircle(int8_t x, int8_t y, uint8_t radius, uint8_t color, uint8_t filled);

// Text and numbers -----------------------------------------------------------

// Writes the two glyph bytes of a code to result[0..1]; 0, 0 outside 32..125.
void TGL_getFontCharacter(uint8_t asciiIndex, uint8_t *result);
// Draws text in the 4 x 4 font with its top-left at (x, y), each font pixel a
// size x size block, 6 x size per character; newline returns to the start x
// and moves down 5 x size. Returns the x where a next character would start.
int8_t TGL_drawText(const char *text, int8_t x, int8_t y, uint8_t color, uint8_t size);
// Writes number in decimal (at most 12 bytes with the NUL); returns the first
// digit: string itself, or string + 1 after a minus sign.
char *TGL_intToStr(int32_t number, char *string);
// Writes number with decimals (capped at 10) digits after the point,
// truncated, never rounded (at most 23 bytes with the NUL); returns string.
char *TGL_floatToStr(float number, char *string, uint8_t decimals);

// Images ---------------------------------------------------------------------
// An image is a width byte, a height byte and its pixels in row order. The
// position is the top-left corner of the drawn area whatever the transform.

// Plain image (one colour byte per pixel); pixels equal to transparentColor
// are skipped.
void TGL_drawImage(const uint8_t *image, int8_t x, int8_t y, uint8_t transform,
                   uint8_t transparentColor);
// Compressed image: 16 palette bytes, then run bytes (low nibble palette
// entry, high nibble further repetitions); stored colours equal to
// transparentColor are skipped.
void TGL_drawImageCompressed(const uint8_t *image, int8_t x, int8_t y, uint8_t transform,
                             uint8_t transparentColor);
// 1-bit image, most significant bit first, no row padding: set bits in
// color1, clear bits in color2. mask (a 1-bit image of the same size, or
// null) leaves pixels with a clear mask bit untouched.
void TGL_drawImage1Bit(const uint8_t *image, int8_t x, int8_t y, const uint8_t *mask,
                       uint8_t color1, uint8_t color2, uint8_t transform);

// Math and random numbers ----------------------------------------------------

// Cosine of phase * 2pi / 256, scaled to 127; never 0 (3 at phase 63).
int8_t TGL_cos(uint8_t phase);
// TGL_cos(phase - 64), the subtraction in 8 bits.
int8_t TGL_sin(uint8_t phase);
// Integer square root, rounded down.
uint16_t TGL_sqrt(uint32_t number);
// Next byte of the one shared generator (never seeded: the first results of
// a run are 1, 98, 7, 19, ...). Main thread only.
uint8_t TGL_random(void);

#ifdef __cplusplus
}
#endif

#endif
