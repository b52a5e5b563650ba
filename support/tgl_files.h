// Whole PPM pictures and demo files for tests, benchmarks and tools, on the
// generic front-end layer's formats: a PPM is what the T key writes
// (TGL_FE_GF_screenshotBytes), a demo line what a recording writes
// (TGL_FE_GF_formatDemoRecord), its button byte the demo's bits
// (TGL_FE_GF_demoByteFromButtons). Desktop only: files through C stdio.
#ifndef TGL_FILES_H
#define TGL_FILES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tgl_generic.h"

// Files ----------------------------------------------------------------------

// The whole content of a file; false when it cannot be opened or read.
bool TGL_FILES_read(const char *path, std::string *bytes);
// Creates or replaces a file with bytes; false when it cannot be written.
bool TGL_FILES_write(const char *path, const std::string &bytes);

// PPM pictures ---------------------------------------------------------------

// A 64 x 64 screen (RGB332 bytes) as the T key's screenshot bytes.
std::string TGL_FILES_ppmFromScreen(const uint8_t *screen);
// The colour indices (TGL_FE_GF_SCREEN_SIZE bytes) of a screenshot: bytes
// exactly as the T key writes them, its pixels of the console's colours.
// False for anything else.
bool TGL_FILES_screenFromPpm(const std::string &ppm, uint8_t *screen);
// Writes screen as a screenshot file; reads one back. False on a failure.
bool TGL_FILES_writePpm(const char *path, const uint8_t *screen);
bool TGL_FILES_readPpm(const char *path, uint8_t *screen);
// Reads an RGB picture from a PNG (support/png.cpp, library tgl_files_png):
// its size and 3 bytes per pixel in row order. False when it cannot be read.
bool TGL_FILES_readPng(const char *path, uint32_t *width, uint32_t *height,
                       std::vector<uint8_t> *rgb);

// Demo files -----------------------------------------------------------------

// One demo record: from this frame on exactly these buttons are held; the
// button byte uses the demo's bits (TGL_FE_GF_demoBits).
struct TGL_FILES_DemoRecord {
  uint32_t frame;
  uint8_t buttons;
};

// Appends the record line of frame and a demo button byte to text.
void TGL_FILES_appendDemoRecord(std::string *text, uint32_t frame, uint8_t buttons);
// The demo file text of records, one line each.
std::string TGL_FILES_demoText(const std::vector<TGL_FILES_DemoRecord> &records);
// Reads demo text in which every line is a record exactly as a recording
// writes it; false (records cleared) on any other line.
bool TGL_FILES_parseDemo(const std::string &text, std::vector<TGL_FILES_DemoRecord> *records);
// Writes and reads demo files as above; false on a failure.
bool TGL_FILES_writeDemo(const char *path, const std::vector<TGL_FILES_DemoRecord> &records);
bool TGL_FILES_readDemo(const char *path, std::vector<TGL_FILES_DemoRecord> *records);

#endif
