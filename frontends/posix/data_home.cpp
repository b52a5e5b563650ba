// The program's data directory, for a start from the desktop menu: save
// file, demos and screenshots then have one home whatever the working
// directory the menu gives. Plain POSIX calls; the path comes from two
// environment variables and goes only to mkdir and chdir, never to a shell.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgl_posix_data_home.h"

static char TGL_FE_POSIX_dataHomePath[TGL_FE_POSIX_DATA_HOME_PATH_SIZE];
// A copy of the path up to one of its slashes, for making the directories
// above the data directory.
static char TGL_FE_POSIX_dataHomePrefix[TGL_FE_POSIX_DATA_HOME_PATH_SIZE];

// A base directory counts only when it is set and absolute, as the XDG base
// directory rules say (a relative one is ignored).
static uint8_t TGL_FE_POSIX_isAbsolute(const char *path) {
  return path && path[0] == '/';
}

// The base directory and the part below it: 0 when neither variable is an
// absolute path.
static uint8_t TGL_FE_POSIX_dataBase(const char **base, const char **below) {
  *base = getenv("XDG_DATA_HOME");
  *below = "";
  if (TGL_FE_POSIX_isAbsolute(*base)) return 1;
  *base = getenv("HOME");
  *below = "/.local/share";
  return TGL_FE_POSIX_isAbsolute(*base);
}

const char *TGL_FE_POSIX_dataHome(const char *name) {
  const char *base, *below;
  if (!TGL_FE_POSIX_dataBase(&base, &below)) return NULL;
  int length = snprintf(TGL_FE_POSIX_dataHomePath, sizeof TGL_FE_POSIX_dataHomePath, "%s%s/%s",
                        base, below, name);
  if (length < 0 || length >= (int)sizeof TGL_FE_POSIX_dataHomePath) return NULL;
  return TGL_FE_POSIX_dataHomePath;
}

uint8_t TGL_FE_POSIX_enterDataHome(const char *name) {
  const char *path = TGL_FE_POSIX_dataHome(name);
  if (!path) {
    const char *base, *below;
    if (TGL_FE_POSIX_dataBase(&base, &below)) {
      printf("couldn't use the data directory: its path is longer than %d bytes\n",
             TGL_FE_POSIX_DATA_HOME_PATH_SIZE - 1);
    } else {
      puts("couldn't find the data directory: set HOME or XDG_DATA_HOME to an absolute path");
    }
    return 0;
  }
  // Every missing directory on the way is made, each for its owner only;
  // one that exists already (or cannot be made) is left to chdir to judge.
  for (size_t i = 1; path[i]; i++) {
    if (path[i] != '/') continue;
    memcpy(TGL_FE_POSIX_dataHomePrefix, path, i);
    TGL_FE_POSIX_dataHomePrefix[i] = 0;
    mkdir(TGL_FE_POSIX_dataHomePrefix, 0700);
  }
  mkdir(path, 0700);
  if (chdir(path) != 0) {
    printf("couldn't use the data directory %s: %s\n", path, strerror(errno));
    return 0;
  }
  return 1;
}
