// Files and console output on a POSIX system.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgl_gf_demo.h"
#include "tgl_gf_posix.h"
#include "tgl_gf_save.h"

FILE *TGL_FE_GF_recordFile;
const char *TGL_FE_GF_demoFileName = TGL_FE_GF_DEMO_FILE;
const char *TGL_FE_GF_saveFileName = TGL_FE_GF_SAVE_FILE;
const char *TGL_FE_GF_saveTempFileName = TGL_FE_GF_SAVE_TEMP_FILE;

// Length of the demo file up to its last whole record: a failed write is
// cut back to it.
static long TGL_FE_GF_demoGoodLength;

#define TGL_FE_GF_LOCK_UNTRIED 0
#define TGL_FE_GF_LOCK_HELD 1
#define TGL_FE_GF_LOCK_REFUSED 2
static uint8_t TGL_FE_GF_lockState;
static int TGL_FE_GF_lockFd = -1;

FILE *TGL_FE_GF_statusOutput;

static FILE *TGL_FE_GF_status(void) {
  return TGL_FE_GF_statusOutput ? TGL_FE_GF_statusOutput : stdout;
}

void TGL_FE_GF_printLine(const char *line) {
  fprintf(TGL_FE_GF_status(), "%s\n", line);
}

static void TGL_FE_GF_saveFileUnreadable(void) {
  fprintf(TGL_FE_GF_status(),
          "couldn't read save file %s: it is left as it is and nothing is saved\n",
          TGL_FE_GF_saveFileName);
}

// 1 when this copy may write the save and demo files. A file system
// without flock does not stop the program.
static uint8_t TGL_FE_GF_takeLock(void) {
  if (TGL_FE_GF_lockState == TGL_FE_GF_LOCK_UNTRIED) {
    TGL_FE_GF_lockState = TGL_FE_GF_LOCK_HELD;
    TGL_FE_GF_lockFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (TGL_FE_GF_lockFd >= 0 && flock(TGL_FE_GF_lockFd, LOCK_EX | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK) {
      TGL_FE_GF_lockState = TGL_FE_GF_LOCK_REFUSED;
      fprintf(TGL_FE_GF_status(), "another ramplet runs in this directory: not writing %s or %s\n",
              TGL_FE_GF_saveFileName, TGL_FE_GF_demoFileName);
    }
  }
  return TGL_FE_GF_lockState == TGL_FE_GF_LOCK_HELD;
}

uint8_t TGL_FE_GF_demoFileOpen(uint8_t mode) {
  TGL_FE_GF_demoFileClose();
  if (mode == TGL_FE_GF_FILE_READ) {
    TGL_FE_GF_recordFile = fopen(TGL_FE_GF_demoFileName, "r");
    return TGL_FE_GF_recordFile ? TGL_FE_GF_FILE_OK : TGL_FE_GF_FILE_FAILED;
  }
  if (!TGL_FE_GF_takeLock()) return TGL_FE_GF_FILE_LOCKED;
  TGL_FE_GF_recordFile = fopen(TGL_FE_GF_demoFileName, mode == TGL_FE_GF_FILE_APPEND ? "a" : "w");
  if (!TGL_FE_GF_recordFile) return TGL_FE_GF_FILE_FAILED;
  // Unbuffered: each record goes to the file in one write as it is made, and
  // a failed one leaves nothing in a buffer that closing would write later.
  setvbuf(TGL_FE_GF_recordFile, NULL, _IONBF, 0);
  TGL_FE_GF_demoGoodLength = 0;
  if (fseek(TGL_FE_GF_recordFile, 0, SEEK_END) == 0) {
    long end = ftell(TGL_FE_GF_recordFile);
    if (end > 0) TGL_FE_GF_demoGoodLength = end;
  }
  return TGL_FE_GF_FILE_OK;
}

int16_t TGL_FE_GF_demoFileReadByte(void) {
  if (!TGL_FE_GF_recordFile) return -1;
  int c = getc_unlocked(TGL_FE_GF_recordFile);
  return c == EOF ? -1 : (int16_t)c;
}

uint8_t TGL_FE_GF_demoFileRestart(void) {
  // Only a regular file reads the same bytes again; a pipe or a device
  // would lose what was read, or never end.
  struct stat st;
  if (!TGL_FE_GF_recordFile || fstat(fileno(TGL_FE_GF_recordFile), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return TGL_FE_GF_FILE_FAILED;
  clearerr(TGL_FE_GF_recordFile);
  return fseek(TGL_FE_GF_recordFile, 0, SEEK_SET) == 0 ? TGL_FE_GF_FILE_OK : TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_GF_demoFileWrite(const char *bytes, uint8_t length) {
  FILE *file = TGL_FE_GF_recordFile;
  if (!file) return TGL_FE_GF_FILE_FAILED;
  // Written at once, so a run that is killed keeps its input so far.
  if (fwrite(bytes, 1, length, file) == length && fflush(file) == 0) {
    TGL_FE_GF_demoGoodLength += length;
    return TGL_FE_GF_FILE_OK;
  }
  // What did not fit is dropped with the part that did: the file ends on
  // its last whole line. A failed cut leaves a partial last line, which the
  // reader skips.
  int cut = ftruncate(fileno(file), TGL_FE_GF_demoGoodLength);
  (void)cut;
  fclose(file);
  TGL_FE_GF_recordFile = NULL;
  return TGL_FE_GF_FILE_FAILED;
}

void TGL_FE_GF_demoFileClose(void) {
  if (TGL_FE_GF_recordFile) fclose(TGL_FE_GF_recordFile);
  TGL_FE_GF_recordFile = NULL;
}

uint8_t TGL_FE_GF_saveFileRead(uint8_t *bytes, uint8_t size) {
  uint8_t mayWrite = TGL_FE_GF_takeLock();
  // Without O_NONBLOCK, opening a named pipe under the name would wait for a
  // writer for ever; what is opened is checked to be a regular file below.
  int fd = open(TGL_FE_GF_saveFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return mayWrite ? TGL_FE_GF_SAVE_MISSING : TGL_FE_GF_SAVE_KEEP;
    TGL_FE_GF_saveFileUnreadable();
    return TGL_FE_GF_SAVE_KEEP;
  }
  uint8_t result = mayWrite ? TGL_FE_GF_SAVE_READ : TGL_FE_GF_SAVE_KEEP;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    TGL_FE_GF_saveFileUnreadable();
    close(fd);
    return TGL_FE_GF_SAVE_KEEP;
  }
  // A shorter file fills only its length; a longer one gives its first bytes.
  uint8_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      TGL_FE_GF_saveFileUnreadable();
      result = TGL_FE_GF_SAVE_KEEP;
      break;
    }
    if (n == 0) break;
    done = (uint8_t)(done + n);
  }
  close(fd);
  // A file without write permission is one the player keeps as it is (also
  // for root, who could write it anyway).
  if (result == TGL_FE_GF_SAVE_READ && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    fprintf(TGL_FE_GF_status(),
            "save file %s is read-only: it is left as it is and nothing is saved\n",
            TGL_FE_GF_saveFileName);
    result = TGL_FE_GF_SAVE_KEEP;
  }
  return result;
}

// Creates name for writing, never through a link and never over an
// existing file: a stale temporary file (or a link planted under its name)
// is removed first.
static int TGL_FE_GF_createExclusive(const char *name, mode_t mode, uint8_t removeStale) {
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0 && errno == EEXIST && removeStale && unlink(name) == 0)
    fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  return fd;
}

// Writes all bytes, makes them durable and closes fd; 0 on any failure.
static uint8_t TGL_FE_GF_writeAll(int fd, const uint8_t *bytes, uint32_t size) {
  uint8_t ok = 1;
  uint32_t done = 0;
  while (ok && done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = 0;
    else
      done += (uint32_t)n;
  }
  if (ok && fsync(fd) != 0) ok = 0;
  if (close(fd) != 0) ok = 0;
  return ok;
}

static mode_t TGL_FE_GF_newFileMode(void) {
  mode_t mask = umask(0);
  umask(mask);
  return (mode_t)(0666 & ~mask);
}

// Writes bytes to temporary, then renames it over name, keeping mode.
static uint8_t TGL_FE_GF_replaceFile(const char *name, const char *temporary, const uint8_t *bytes,
                                     uint32_t size, mode_t mode) {
  int fd = TGL_FE_GF_createExclusive(temporary, 0600, 1);
  if (fd < 0) return TGL_FE_GF_FILE_FAILED;
  if (fchmod(fd, mode) != 0) {
    close(fd);
    unlink(temporary);
    return TGL_FE_GF_FILE_FAILED;
  }
  if (!TGL_FE_GF_writeAll(fd, bytes, size)) {
    unlink(temporary);
    return TGL_FE_GF_FILE_FAILED;
  }
  if (rename(temporary, name) != 0) {
    unlink(temporary);
    return TGL_FE_GF_FILE_FAILED;
  }
  return TGL_FE_GF_FILE_OK;
}

uint8_t TGL_FE_GF_saveFileWrite(const uint8_t *bytes, uint8_t size) {
  if (!TGL_FE_GF_takeLock()) return TGL_FE_GF_FILE_LOCKED;
  struct stat st;
  mode_t mode = stat(TGL_FE_GF_saveFileName, &st) == 0 ? (mode_t)(st.st_mode & 07777)
                                                       : TGL_FE_GF_newFileMode();
  return TGL_FE_GF_replaceFile(TGL_FE_GF_saveFileName, TGL_FE_GF_saveTempFileName, bytes, size,
                               mode);
}

uint8_t TGL_FE_GF_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                             uint8_t replace) {
  if (replace) {
    char temporary[256];
    size_t length = strlen(name);
    if (length + 5 > sizeof temporary) return TGL_FE_GF_FILE_FAILED;
    memcpy(temporary, name, length);
    memcpy(temporary + length, ".tmp", 5);
    return TGL_FE_GF_replaceFile(name, temporary, bytes, size, TGL_FE_GF_newFileMode());
  }
  int fd = TGL_FE_GF_createExclusive(name, 0666, 0);
  if (fd < 0) return errno == EEXIST ? TGL_FE_GF_CREATE_EXISTS : TGL_FE_GF_FILE_FAILED;
  if (!TGL_FE_GF_writeAll(fd, bytes, size)) {
    unlink(name);
    return TGL_FE_GF_FILE_FAILED;
  }
  return TGL_FE_GF_FILE_OK;
}

void TGL_FE_GF_resetPosix(void) {
  TGL_FE_GF_demoFileClose();
  if (TGL_FE_GF_lockFd >= 0) close(TGL_FE_GF_lockFd);
  TGL_FE_GF_lockFd = -1;
  TGL_FE_GF_lockState = TGL_FE_GF_LOCK_UNTRIED;
  TGL_FE_GF_demoGoodLength = 0;
}
