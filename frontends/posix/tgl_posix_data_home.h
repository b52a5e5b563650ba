// The program's data directory, where a start from the desktop menu plays.
#ifndef TGL_POSIX_DATA_HOME_H
#define TGL_POSIX_DATA_HOME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Size of the longest path accepted, with its NUL.
#define TGL_FE_POSIX_DATA_HOME_PATH_SIZE 4096

// The data directory of the program called name: $XDG_DATA_HOME/name, or
// $HOME/.local/share/name when XDG_DATA_HOME is unset or not an absolute
// path. NULL when neither variable gives an absolute path or the path would
// be longer than 4095 bytes. The string lives until the next call.
const char *TGL_FE_POSIX_dataHome(const char *name);
// Makes the data directory of name (and every missing directory above it,
// mode 0700) and makes it the working directory: 1 on success. Otherwise
// prints one line saying why and returns 0, the working directory unchanged.
uint8_t TGL_FE_POSIX_enterDataHome(const char *name);

#ifdef __cplusplus
}
#endif

#endif
