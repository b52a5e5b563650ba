// tgl_font_chart: the picture of the library's font (font_chart.h), drawn
// by the library through the in-memory front-end and written as PNG by the
// capture module. The chart is larger than the console's screen, so it is
// drawn in tiles, one per frame of this client, and put together here.
//
//   tgl_font_chart OUT.png
#include "font_chart.h"

#include <stdio.h>
#include <string.h>

#include "tgl_capture.h"
#include "tgl_memory.h"
#include "tgl_posix.h"

// The tiles in frame order: the corner, the 16 column labels, the 6 row
// labels, then the cells in code order. Neighbouring label and cell tiles
// share their edge column or row, which both draw alike.
#define TGL_FONT_CHART_CELLS (TGL_FONT_CHART_COLUMNS * TGL_FONT_CHART_ROWS)
#define TGL_FONT_CHART_FIRST_CELL (1 + TGL_FONT_CHART_COLUMNS + TGL_FONT_CHART_ROWS)
#define TGL_FONT_CHART_TILES (TGL_FONT_CHART_FIRST_CELL + TGL_FONT_CHART_CELLS)

struct TGL_FontChartTile {
  int x, y, width, height;
};

static TGL_FontChartTile TGL_fontChartTile(uint32_t tile) {
  const int cellSide = TGL_FONT_CHART_PITCH + 1;
  if (tile == 0) return {0, 0, TGL_FONT_CHART_LEFT, TGL_FONT_CHART_TOP};
  if (tile <= TGL_FONT_CHART_COLUMNS) {
    int column = (int)tile - 1;
    return {TGL_FONT_CHART_LEFT + column * TGL_FONT_CHART_PITCH, 0, cellSide, TGL_FONT_CHART_TOP};
  }
  if (tile < TGL_FONT_CHART_FIRST_CELL) {
    int row = (int)tile - 1 - TGL_FONT_CHART_COLUMNS;
    return {0, TGL_FONT_CHART_TOP + row * TGL_FONT_CHART_PITCH, TGL_FONT_CHART_LEFT, cellSide};
  }
  int cell = (int)tile - TGL_FONT_CHART_FIRST_CELL;
  return {TGL_FONT_CHART_LEFT + cell % TGL_FONT_CHART_COLUMNS * TGL_FONT_CHART_PITCH,
          TGL_FONT_CHART_TOP + cell / TGL_FONT_CHART_COLUMNS * TGL_FONT_CHART_PITCH, cellSide,
          cellSide};
}

static const char TGL_fontChartDigits[] = "0123456789ABCDEF";

// The chart keeps no state: each frame draws the tile of its frame number.
void TGL_init(void) {}

uint8_t TGL_loop(void) {
  uint32_t tile = TGL_frame();
  TGL_clearScreen(TGL_FONT_CHART_PAPER);
  char text[3] = {0, 0, 0};
  if (tile >= 1 && tile <= TGL_FONT_CHART_COLUMNS) {
    text[0] = TGL_fontChartDigits[tile - 1];
    TGL_drawText(text, 5, 3, TGL_FONT_CHART_LABEL, 1);
  } else if (tile >= 1 && tile < TGL_FONT_CHART_FIRST_CELL) {
    text[0] = TGL_fontChartDigits[(TGL_FONT_CHART_FIRST >> 4) + tile - 1 - TGL_FONT_CHART_COLUMNS];
    text[1] = '0';
    TGL_drawText(text, 2, 5, TGL_FONT_CHART_LABEL, 1);
  } else if (tile >= TGL_FONT_CHART_FIRST_CELL && tile < TGL_FONT_CHART_TILES) {
    const int8_t side = TGL_FONT_CHART_PITCH + 1;
    uint32_t code = TGL_FONT_CHART_FIRST + tile - TGL_FONT_CHART_FIRST_CELL;
    TGL_drawRect(0, 0, side, side, TGL_FONT_CHART_GRID, 0);
    if (code <= TGL_FONT_CHART_LAST) {
      text[0] = (char)code;
      TGL_drawText(text, TGL_FONT_CHART_GLYPH_AT, TGL_FONT_CHART_GLYPH_AT, TGL_FONT_CHART_INK,
                   TGL_FONT_CHART_GLYPH_SIZE);
    } else {
      TGL_drawLine(1, 1, side - 2, side - 2, TGL_FONT_CHART_GRID);
      TGL_drawLine(1, side - 2, side - 2, 1, TGL_FONT_CHART_GRID);
    }
  }
  return tile + 1 < TGL_FONT_CHART_TILES;
}

static uint8_t TGL_fontChart[TGL_FONT_CHART_HEIGHT][TGL_FONT_CHART_WIDTH];

int main(int argc, char **argv) {
  if (argc != 2) {
    printf("usage: tgl_font_chart OUT.png\n");
    return 2;
  }
  TGL_FE_POSIX_start();
  TGL_FE_MEM_resetConsole();
  TGL_FE_init();
  for (uint32_t tile = 0; tile < TGL_FONT_CHART_TILES; tile++) {
    TGL_FE_MEM_runFrames(1, 0);
    TGL_FontChartTile at = TGL_fontChartTile(tile);
    for (int y = 0; y < at.height; y++)
      memcpy(&TGL_fontChart[at.y + y][at.x], TGL_FE_MEM_screen + y * TGL_SCREEN_WIDTH,
             (size_t)at.width);
  }
  if (!TGL_FE_CAP_writePngPicture(argv[1], &TGL_fontChart[0][0], TGL_FONT_CHART_WIDTH,
                                  TGL_FONT_CHART_HEIGHT, TGL_FONT_CHART_SCALE)) {
    printf("could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
