/* hello: the smallest complete TGL game. A smiling face moves with the
 * direction buttons, button A plays a sound and counts the presses, and the
 * count is kept in save memory, so it is still there at the next start.
 *
 * A TGL game supplies TGL_init and TGL_loop (and, for a name of its own,
 * TGL_clientName, and for a window icon of its own instead of the
 * library's, TGL_clientIcon), and draws, plays and saves only through the
 * TGL_ calls of tgl.h. The front-end it is linked with
 * (here the SDL2 one, which has the program's main) owns the window, the
 * keys, the sound device and the save file. */
#include <stdint.h>

#include "tgl.h"

/* Colours from their red (0..7), green (0..7) and blue (0..3) parts. */
#define HELLO_BACKGROUND TGL_COLOR(1, 1, 1) /* a dark blue */
#define HELLO_FACE_COLOR TGL_COLOR(7, 7, 0) /* yellow */
#define HELLO_TEXT_COLOR TGL_COLOR(7, 7, 3) /* white */
#define HELLO_FACE_SIZE 8
#define HELLO_COUNT_INDEX 0 /* the save byte that holds the count */

/* 8 x 8 1-bit images: width, height, then one byte per row, the most
 * significant bit leftmost. The face's set bits are drawn yellow and its
 * clear bits (eyes, mouth) black, but only where the round mask is set. */
static const uint8_t helloFace[2 + HELLO_FACE_SIZE] = {
    8, 8, 0x3C, 0x7E, 0xDB, 0xFF, 0xFF, 0xBD, 0x42, 0x3C,
};
static const uint8_t helloFaceMask[2 + HELLO_FACE_SIZE] = {
    8, 8, 0x3C, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x3C,
};

static int8_t faceX;
static int8_t faceY;

/* Moves a coordinate one pixel while a button is held, within the screen. */
static int8_t helloStep(int8_t position, uint8_t less, uint8_t more) {
  if (TGL_buttonPressed(less) && position > 0) position--;
  if (TGL_buttonPressed(more) && position < TGL_SCREEN_WIDTH - HELLO_FACE_SIZE) position++;
  return position;
}

/* The game's name: its window's title, its save file hello.sav, its demo
 * hello.rec and its data directory are named after it. */
const char *TGL_clientName(void) {
  return "hello";
}

/* The window icon: the face four times its size, 32 x 32 pixels, on the
 * black screen the front-end gives. */
uint8_t TGL_clientIcon(void) {
  TGL_drawImage1Bit(helloFace, 0, 0, helloFaceMask, HELLO_FACE_COLOR, 0, TGL_TRANSFORM_SCALE_4);
  return 4 * HELLO_FACE_SIZE;
}

void TGL_init(void) {
  faceX = (TGL_SCREEN_WIDTH - HELLO_FACE_SIZE) / 2;
  faceY = (TGL_SCREEN_HEIGHT - HELLO_FACE_SIZE) / 2;
}

uint8_t TGL_loop(void) {
  char number[12];
  int8_t x;
  uint8_t count = TGL_load(HELLO_COUNT_INDEX);

  faceX = helloStep(faceX, TGL_BUTTON_LEFT, TGL_BUTTON_RIGHT);
  faceY = helloStep(faceY, TGL_BUTTON_UP, TGL_BUTTON_DOWN);
  if (TGL_buttonJustPressed(TGL_BUTTON_A)) {
    count = (uint8_t)(count + 1);
    TGL_save(HELLO_COUNT_INDEX, count);
    TGL_playSound(TGL_SOUND_TICK);
  }

  TGL_clearScreen(HELLO_BACKGROUND);
  TGL_drawText("HELLO, TGL", 2, 2, HELLO_TEXT_COLOR, 1);
  TGL_drawImage1Bit(helloFace, faceX, faceY, helloFaceMask, HELLO_FACE_COLOR, 0, 0);
  /* TGL_drawText returns where the next character would start. */
  x = TGL_drawText("COUNT ", 2, 57, HELLO_TEXT_COLOR, 1);
  TGL_drawText(TGL_intToStr(count, number), x, 57, HELLO_TEXT_COLOR, 1);
  return 1; /* 0 would end the program */
}
