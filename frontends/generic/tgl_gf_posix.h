// The platform calls for files and console output on a POSIX system, shared
// by the desktop front-ends and tools: files in the working directory,
// lines on standard output.
//
// Two copies of a program in one directory would overwrite each other's
// save file and interleave their demo lines. The first file call that may
// write takes an advisory lock (flock) on the working directory; a copy
// that cannot take it says so in one line, writes neither the save file nor
// the demo file, and plays on. Screenshots take free names and need no lock.
#ifndef TGL_GF_POSIX_H
#define TGL_GF_POSIX_H

#include <stdint.h>
#include <stdio.h>

#include "tgl_gf_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TGL_FE_GF_SAVE_TEMP_FILE "ramplet.sav.tmp"

// The open demo file, or NULL.
extern FILE *TGL_FE_GF_recordFile;
// The files these calls use: "ramplet.rec", "ramplet.sav" and
// "ramplet.sav.tmp" in the working directory unless a tool names others.
extern const char *TGL_FE_GF_demoFileName;
extern const char *TGL_FE_GF_saveFileName;
extern const char *TGL_FE_GF_saveTempFileName;
// Where status lines go: standard output unless a tool sets another stream.
extern FILE *TGL_FE_GF_statusOutput;

// Closes the demo file and gives up the directory lock (tests and tools
// that run several sessions in one process).
void TGL_FE_GF_resetPosix(void);

#ifdef __cplusplus
}
#endif

#endif
