// The layout of the font chart (docs/font.png), shared by the tool that
// draws it and the test that reads it back. Codes 32 to 127 stand in 6 rows
// of 16 cells, code 0xRC in the row labelled R0 and the column labelled C;
// each cell holds its glyph at twice the font's size inside a 1-pixel grid.
// Codes 126 and 127 are outside the font: their cells are crossed out.
#ifndef TGL_FONT_CHART_H
#define TGL_FONT_CHART_H

#include "tgl.h"

#define TGL_FONT_CHART_FIRST 32
#define TGL_FONT_CHART_LAST 125  // the last code with a glyph
#define TGL_FONT_CHART_COLUMNS 16
#define TGL_FONT_CHART_ROWS 6
// The row labels' column and the column labels' row.
#define TGL_FONT_CHART_LEFT 14
#define TGL_FONT_CHART_TOP 10
// From one cell's grid line to the next; a cell with both its grid lines
// is one pixel more.
#define TGL_FONT_CHART_PITCH 13
// The glyph's top-left corner inside its cell, from the cell's grid lines,
// and its size.
#define TGL_FONT_CHART_GLYPH_AT 3
#define TGL_FONT_CHART_GLYPH_SIZE 2
#define TGL_FONT_CHART_WIDTH \
  (TGL_FONT_CHART_LEFT + TGL_FONT_CHART_COLUMNS * TGL_FONT_CHART_PITCH + 1)
#define TGL_FONT_CHART_HEIGHT (TGL_FONT_CHART_TOP + TGL_FONT_CHART_ROWS * TGL_FONT_CHART_PITCH + 1)
// The picture is the chart enlarged this many times, with square pixels.
#define TGL_FONT_CHART_SCALE 3

#define TGL_FONT_CHART_PAPER TGL_COLOR(7, 7, 3)
#define TGL_FONT_CHART_INK TGL_COLOR(0, 0, 0)
#define TGL_FONT_CHART_GRID TGL_COLOR(4, 4, 2)
#define TGL_FONT_CHART_LABEL TGL_COLOR(0, 1, 2)

#endif
