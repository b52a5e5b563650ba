// Files and console output on a POSIX system: the file and output calls of
// a platform table, and their building blocks.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgl_posix.h"

FILE *TGL_FE_GF_recordFile;
uint8_t TGL_FE_POSIX_demoAnyKind;

// Length of the demo file when it was opened for writing, and up to its
// last whole write: a failed write is cut back to the latter.
static long TGL_FE_POSIX_demoOpenLength;
static long TGL_FE_POSIX_demoGoodLength;

#define TGL_FE_POSIX_LOCK_UNTRIED 0
#define TGL_FE_POSIX_LOCK_HELD 1
#define TGL_FE_POSIX_LOCK_REFUSED 2
static uint8_t TGL_FE_POSIX_lockState;
static int TGL_FE_POSIX_lockFd = -1;

// Links followed from one name before it counts as a loop.
#define TGL_FE_POSIX_LINKS_MAX 8
// What TGL_FE_POSIX_createTemporary adds to a name: ".XXXXXX.tmp".
#define TGL_FE_POSIX_TEMPORARY_SUFFIX ".tmp"
#define TGL_FE_POSIX_TEMPORARY_RANDOM 6

FILE *TGL_FE_POSIX_statusOutput;

static FILE *TGL_FE_POSIX_status(void) {
  return TGL_FE_POSIX_statusOutput ? TGL_FE_POSIX_statusOutput : stdout;
}

void TGL_FE_POSIX_printLine(const char *line) {
  fprintf(TGL_FE_POSIX_status(), "%s\n", line);
}

void TGL_FE_POSIX_start(void) {
  struct sigaction ignore;
  memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, NULL);
}

static void TGL_FE_POSIX_saveFileUnreadable(const char *name) {
  fprintf(TGL_FE_POSIX_status(),
          "couldn't read save file %s: it is left as it is and nothing is saved\n", name);
}

uint8_t TGL_FE_POSIX_lockDirectory(const char *dir) {
  if (TGL_FE_POSIX_lockState == TGL_FE_POSIX_LOCK_UNTRIED) {
    TGL_FE_POSIX_lockState = TGL_FE_POSIX_LOCK_HELD;
    TGL_FE_POSIX_lockFd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (TGL_FE_POSIX_lockFd >= 0 && flock(TGL_FE_POSIX_lockFd, LOCK_EX | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK)
      TGL_FE_POSIX_lockState = TGL_FE_POSIX_LOCK_REFUSED;
  }
  return TGL_FE_POSIX_lockState == TGL_FE_POSIX_LOCK_HELD;
}

uint8_t TGL_FE_POSIX_mayWrite(void) {
  return TGL_FE_POSIX_lockDirectory(".");
}

uint8_t TGL_FE_POSIX_directoryOf(const char *path, char *dir, uint32_t size) {
  const char *slash = strrchr(path, '/');
  size_t length = !slash ? 1 : slash == path ? 1 : (size_t)(slash - path);
  if (length + 1 > size) return 0;
  memcpy(dir, !slash ? "." : path, length);
  dir[length] = 0;
  return 1;
}

// Syncs the directory that holds name, so that a rename in it survives a
// power cut. Once the rename is done the name is the new file's whatever
// the sync gives (some file systems cannot sync a directory): it is not a
// failed write.
static void TGL_FE_POSIX_syncDirectoryOf(const char *name) {
  char dir[TGL_FE_POSIX_PATH_SIZE];
  if (!TGL_FE_POSIX_directoryOf(name, dir, sizeof dir)) return;
  int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int synced = fsync(fd);
  (void)synced;
  close(fd);
}

uint8_t TGL_FE_POSIX_followOwnLinks(const char *name, char *file, uint32_t size) {
  size_t length = strlen(name);
  if (length + 1 > size) return TGL_FE_POSIX_LINKS_FAILED;
  memcpy(file, name, length + 1);
  for (uint8_t hops = 0;; hops++) {
    struct stat st;
    if (lstat(file, &st) != 0)
      return errno == ENOENT ? TGL_FE_POSIX_LINKS_FOLLOWED : TGL_FE_POSIX_LINKS_FAILED;
    if (!S_ISLNK(st.st_mode)) return TGL_FE_POSIX_LINKS_FOLLOWED;
    if (st.st_uid != geteuid() && st.st_uid != 0) return TGL_FE_POSIX_LINK_FOREIGN;
    if (hops == TGL_FE_POSIX_LINKS_MAX) return TGL_FE_POSIX_LINKS_FAILED;
    char target[TGL_FE_POSIX_PATH_SIZE];
    ssize_t n = readlink(file, target, sizeof target);
    if (n <= 0 || (size_t)n >= sizeof target) return TGL_FE_POSIX_LINKS_FAILED;
    target[n] = 0;
    if (target[0] == '/') {
      if ((size_t)n + 1 > size) return TGL_FE_POSIX_LINKS_FAILED;
      memcpy(file, target, (size_t)n + 1);
      continue;
    }
    // A relative target starts from the link's own directory.
    char dir[TGL_FE_POSIX_PATH_SIZE];
    if (!TGL_FE_POSIX_directoryOf(file, dir, sizeof dir)) return TGL_FE_POSIX_LINKS_FAILED;
    size_t dirLength = strlen(dir);
    if (dirLength + 1 + (size_t)n + 1 > size) return TGL_FE_POSIX_LINKS_FAILED;
    memcpy(file, dir, dirLength);
    file[dirLength] = '/';
    memcpy(file + dirLength + 1, target, (size_t)n + 1);
  }
}

int TGL_FE_POSIX_createTemporary(const char *name, uint32_t mode, char *temporary, uint32_t size) {
  int length = snprintf(temporary, size, "%s.XXXXXX" TGL_FE_POSIX_TEMPORARY_SUFFIX, name);
  if (length < 0 || (uint32_t)length >= size) {
    if (size) temporary[0] = 0;
    errno = ENAMETOOLONG;
    return -1;
  }
  // O_CREAT | O_EXCL: a new file, never an existing one or a link's target.
  int fd = mkostemps(temporary, (int)strlen(TGL_FE_POSIX_TEMPORARY_SUFFIX), O_CLOEXEC);
  if (fd < 0) return -1;
  if (fchmod(fd, (mode_t)mode) != 0) {
    int error = errno;
    close(fd);
    unlink(temporary);
    errno = error;
    return -1;
  }
  return fd;
}

uint8_t TGL_FE_POSIX_nameTaken(const char *name) {
  struct stat st;
  if (lstat(name, &st) == 0) return 1;
  char dir[TGL_FE_POSIX_PATH_SIZE];
  if (!TGL_FE_POSIX_directoryOf(name, dir, sizeof dir)) return 1;
  const char *slash = strrchr(name, '/');
  const char *base = slash ? slash + 1 : name;
  size_t baseLength = strlen(base);
  size_t suffixLength = strlen(TGL_FE_POSIX_TEMPORARY_SUFFIX);
  DIR *entries = opendir(dir);
  if (!entries) return 0;
  uint8_t taken = 0;
  struct dirent *entry;
  while (!taken && (entry = readdir(entries)) != NULL) {
    const char *n = entry->d_name;
    taken = (uint8_t)(strlen(n) == baseLength + 1 + TGL_FE_POSIX_TEMPORARY_RANDOM + suffixLength &&
                      strncmp(n, base, baseLength) == 0 && n[baseLength] == '.' &&
                      strcmp(n + baseLength + 1 + TGL_FE_POSIX_TEMPORARY_RANDOM,
                             TGL_FE_POSIX_TEMPORARY_SUFFIX) == 0);
  }
  closedir(entries);
  return taken;
}

uint8_t TGL_FE_POSIX_claimName(const char *temporary, const char *name) {
  if (renameat2(AT_FDCWD, temporary, AT_FDCWD, name, RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return TGL_FE_GF_CREATE_EXISTS;
    if (errno != EINVAL && errno != ENOSYS) return TGL_FE_GF_FILE_FAILED;
    // A file system without RENAME_NOREPLACE: a second name, which link()
    // makes only where none is, then the first one removed.
    if (link(temporary, name) != 0)
      return errno == EEXIST ? TGL_FE_GF_CREATE_EXISTS : TGL_FE_GF_FILE_FAILED;
    unlink(temporary);
  }
  TGL_FE_POSIX_syncDirectoryOf(name);
  return TGL_FE_GF_FILE_OK;
}

uint8_t TGL_FE_POSIX_replaceName(const char *temporary, const char *name) {
  if (rename(temporary, name) != 0) return TGL_FE_GF_FILE_FAILED;
  TGL_FE_POSIX_syncDirectoryOf(name);
  return TGL_FE_GF_FILE_OK;
}

// The demo file ----------------------------------------------------------------

static uint8_t TGL_FE_POSIX_demoFileNotRegular(const char *name) {
  fprintf(TGL_FE_POSIX_status(),
          "demo file %s is not a regular file: it is left as it is and nothing is replayed or "
          "recorded\n",
          name);
  return TGL_FE_GF_FILE_KEPT;
}

// Opens the demo file's name with flags into *fd: only a regular file, never
// through a link (O_NOFOLLOW) and never waiting for a pipe's other end
// (O_NONBLOCK, cleared once the file is known to be regular).
static uint8_t TGL_FE_POSIX_openDemo(const char *name, int flags, int *fd) {
  int guard = TGL_FE_POSIX_demoAnyKind ? 0 : O_NOFOLLOW | O_NONBLOCK;
  *fd = open(name, flags | guard | O_CLOEXEC, 0666);
  if (*fd < 0) {
    // A link, a pipe without a reader (or a socket), a directory.
    if (guard && (errno == ELOOP || errno == ENXIO || errno == EISDIR))
      return TGL_FE_POSIX_demoFileNotRegular(name);
    return errno == ENOENT && !(flags & O_CREAT) ? TGL_FE_GF_FILE_MISSING : TGL_FE_GF_FILE_FAILED;
  }
  struct stat st;
  if (fstat(*fd, &st) != 0) {
    close(*fd);
    return TGL_FE_GF_FILE_FAILED;
  }
  if (guard && !S_ISREG(st.st_mode)) {
    close(*fd);
    return TGL_FE_POSIX_demoFileNotRegular(name);
  }
  if (guard) fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
  return TGL_FE_GF_FILE_OK;
}

uint8_t TGL_FE_POSIX_demoFileOpen(const char *name, uint8_t mode) {
  TGL_FE_POSIX_demoFileClose();
  int fd;
  if (mode == TGL_FE_GF_FILE_READ) {
    uint8_t result = TGL_FE_POSIX_openDemo(name, O_RDONLY, &fd);
    if (result != TGL_FE_GF_FILE_OK) return result;
    TGL_FE_GF_recordFile = fdopen(fd, "r");
    if (!TGL_FE_GF_recordFile) {
      close(fd);
      return TGL_FE_GF_FILE_FAILED;
    }
    return TGL_FE_GF_FILE_OK;
  }
  if (!TGL_FE_POSIX_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  // Every write goes to the end (O_APPEND), also after a failed one was cut.
  uint8_t result = TGL_FE_POSIX_openDemo(name, O_WRONLY | O_CREAT | O_APPEND, &fd);
  if (result != TGL_FE_GF_FILE_OK) return result;
  if (mode == TGL_FE_GF_FILE_WRITE && ftruncate(fd, 0) != 0) {
    close(fd);
    return TGL_FE_GF_FILE_FAILED;
  }
  TGL_FE_GF_recordFile = fdopen(fd, "a");
  if (!TGL_FE_GF_recordFile) {
    close(fd);
    return TGL_FE_GF_FILE_FAILED;
  }
  struct stat st;
  TGL_FE_POSIX_demoOpenLength = fstat(fd, &st) == 0 ? (long)st.st_size : 0;
  TGL_FE_POSIX_demoGoodLength = TGL_FE_POSIX_demoOpenLength;
  return TGL_FE_GF_FILE_OK;
}

int16_t TGL_FE_POSIX_demoFileReadByte(void) {
  if (!TGL_FE_GF_recordFile) return -1;
  int c = getc_unlocked(TGL_FE_GF_recordFile);
  return c == EOF ? -1 : (int16_t)c;
}

uint8_t TGL_FE_POSIX_demoFileRestart(void) {
  // Only a regular file reads the same bytes again; a pipe or a device
  // would lose what was read, or never end.
  struct stat st;
  if (!TGL_FE_GF_recordFile || fstat(fileno(TGL_FE_GF_recordFile), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return TGL_FE_GF_FILE_FAILED;
  clearerr(TGL_FE_GF_recordFile);
  return fseek(TGL_FE_GF_recordFile, 0, SEEK_SET) == 0 ? TGL_FE_GF_FILE_OK : TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_POSIX_demoFileWrite(const char *bytes, uint8_t length) {
  if (!TGL_FE_GF_recordFile) return TGL_FE_GF_FILE_FAILED;
  int fd = fileno(TGL_FE_GF_recordFile);
  // Written at once, past the stream (which buffers nothing of a file opened
  // for writing), so a run that is killed keeps its input so far.
  uint8_t done = 0;
  while (done < length) {
    ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done = (uint8_t)(done + n);
  }
  if (done == length) {
    TGL_FE_POSIX_demoGoodLength += length;
    return TGL_FE_GF_FILE_OK;
  }
  // What did not fit is dropped with the part that did: the file ends on
  // its last whole line. A failed cut leaves a partial last line, which the
  // reader skips.
  int cut = ftruncate(fd, TGL_FE_POSIX_demoGoodLength);
  (void)cut;
  return TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_POSIX_demoFileCut(uint32_t written) {
  if (!TGL_FE_GF_recordFile) return TGL_FE_GF_FILE_FAILED;
  long length = TGL_FE_POSIX_demoOpenLength + (long)written;
  if (length > TGL_FE_POSIX_demoGoodLength) return TGL_FE_GF_FILE_FAILED;
  if (ftruncate(fileno(TGL_FE_GF_recordFile), length) != 0) return TGL_FE_GF_FILE_FAILED;
  TGL_FE_POSIX_demoGoodLength = length;
  return TGL_FE_GF_FILE_OK;
}

void TGL_FE_POSIX_demoFileClose(void) {
  if (TGL_FE_GF_recordFile) fclose(TGL_FE_GF_recordFile);
  TGL_FE_GF_recordFile = NULL;
}

uint8_t TGL_FE_POSIX_demoFileSync(void) {
  if (!TGL_FE_GF_recordFile) return TGL_FE_GF_FILE_FAILED;
  return fdatasync(fileno(TGL_FE_GF_recordFile)) == 0 ? TGL_FE_GF_FILE_OK : TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_POSIX_fileRename(const char *from, const char *to) {
  if (!TGL_FE_POSIX_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  // rename() works on the names themselves: a link under either is moved
  // or replaced, never followed.
  if (rename(from, to) != 0)
    return errno == ENOENT ? TGL_FE_GF_FILE_MISSING : TGL_FE_GF_FILE_FAILED;
  TGL_FE_POSIX_syncDirectoryOf(to);
  return TGL_FE_GF_FILE_OK;
}

// The save file ----------------------------------------------------------------

// The save file's name followed through the player's links: the file that
// is read and replaced.
static char TGL_FE_POSIX_savePath[TGL_FE_POSIX_PATH_SIZE];

// Follows the save file's name into TGL_FE_POSIX_savePath; 0 (after the line
// saying why, when say is set) when it must be left as it is.
static uint8_t TGL_FE_POSIX_findSaveFile(const char *name, uint8_t say) {
  uint8_t links =
      TGL_FE_POSIX_followOwnLinks(name, TGL_FE_POSIX_savePath, sizeof TGL_FE_POSIX_savePath);
  if (links == TGL_FE_POSIX_LINKS_FOLLOWED) return 1;
  if (!say) return 0;
  if (links == TGL_FE_POSIX_LINK_FOREIGN)
    fprintf(TGL_FE_POSIX_status(),
            "save file %s is a link owned by another user: it is left as it is and nothing is "
            "saved\n",
            name);
  else
    TGL_FE_POSIX_saveFileUnreadable(name);
  return 0;
}

uint8_t TGL_FE_POSIX_saveFileRead(const char *name, uint8_t *bytes, uint8_t size) {
  uint8_t mayWrite = TGL_FE_POSIX_mayWrite();
  if (!TGL_FE_POSIX_findSaveFile(name, 1)) return TGL_FE_GF_SAVE_KEEP;
  // Without O_NONBLOCK, opening a named pipe under the name would wait for a
  // writer for ever; what is opened is checked to be a regular file below.
  int fd = open(TGL_FE_POSIX_savePath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return mayWrite ? TGL_FE_GF_SAVE_MISSING : TGL_FE_GF_SAVE_KEEP;
    TGL_FE_POSIX_saveFileUnreadable(name);
    return TGL_FE_GF_SAVE_KEEP;
  }
  uint8_t result = mayWrite ? TGL_FE_GF_SAVE_READ : TGL_FE_GF_SAVE_KEEP;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    TGL_FE_POSIX_saveFileUnreadable(name);
    close(fd);
    return TGL_FE_GF_SAVE_KEEP;
  }
  // A shorter file fills only its length; a longer one gives its first bytes.
  uint8_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      TGL_FE_POSIX_saveFileUnreadable(name);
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
    fprintf(TGL_FE_POSIX_status(),
            "save file %s is read-only: it is left as it is and nothing is saved\n", name);
    result = TGL_FE_GF_SAVE_KEEP;
  }
  return result;
}

// Creates name for writing, never through a link and never over an
// existing file: a stale temporary file (or a link planted under its name)
// is removed first.
static int TGL_FE_POSIX_createExclusive(const char *name, mode_t mode) {
  int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(name, flags, mode);
  if (fd < 0 && errno == EEXIST && unlink(name) == 0) fd = open(name, flags, mode);
  return fd;
}

// Writes all bytes at offset 0 of fd; 0 when a write fails.
static uint8_t TGL_FE_POSIX_writeFromStart(int fd, const uint8_t *bytes, uint32_t size) {
  uint32_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, bytes + done, size - done, (off_t)done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    done += (uint32_t)n;
  }
  return 1;
}

// Writes all bytes at offset 0, makes them durable and closes fd; 0 on any
// failure.
static uint8_t TGL_FE_POSIX_writeAll(int fd, const uint8_t *bytes, uint32_t size) {
  uint8_t ok = TGL_FE_POSIX_writeFromStart(fd, bytes, size);
  if (ok && fsync(fd) != 0) ok = 0;
  if (close(fd) != 0) ok = 0;
  return ok;
}

static mode_t TGL_FE_POSIX_newFileMode(void) {
  mode_t mask = umask(0);
  umask(mask);
  return (mode_t)(0666 & ~mask);
}

// Writes the save file in place, for a directory that takes no new file:
// the new bytes over the old ones, then the file cut to their length (so at
// no moment is it shorter than before), synced.
static uint8_t TGL_FE_POSIX_writeInPlace(const char *name, const uint8_t *bytes, uint32_t size) {
  int fd = open(name, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return TGL_FE_GF_FILE_FAILED;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return TGL_FE_GF_FILE_FAILED;
  }
  uint8_t ok = TGL_FE_POSIX_writeFromStart(fd, bytes, size);
  if (ok && st.st_size > (off_t)size && ftruncate(fd, (off_t)size) != 0) ok = 0;
  if (ok && fsync(fd) != 0) ok = 0;
  if (close(fd) != 0) ok = 0;
  return ok ? TGL_FE_GF_FILE_OK : TGL_FE_GF_FILE_FAILED;
}

uint8_t TGL_FE_POSIX_saveFileWrite(const char *name, const uint8_t *bytes, uint8_t size) {
  if (!TGL_FE_POSIX_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  if (!TGL_FE_POSIX_findSaveFile(name, 0)) return TGL_FE_GF_FILE_FAILED;
  const char *file = TGL_FE_POSIX_savePath;
  struct stat st;
  uint8_t exists = lstat(file, &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return TGL_FE_GF_FILE_FAILED;
  mode_t mode = exists ? (mode_t)(st.st_mode & 07777) : TGL_FE_POSIX_newFileMode();
  // The save file under its own name takes the one temporary name, which
  // the directory lock keeps to this copy. A file reached through a link
  // lies in a directory that no lock covers: its temporary is one of its
  // own.
  char temporary[TGL_FE_POSIX_PATH_SIZE];
  int fd;
  if (strcmp(file, name) == 0) {
    int length = snprintf(temporary, sizeof temporary, "%s" TGL_FE_POSIX_SAVE_TEMPORARY, name);
    if (length > 0 && (size_t)length < sizeof temporary) {
      fd = TGL_FE_POSIX_createExclusive(temporary, 0600);
    } else {
      errno = ENAMETOOLONG;
      fd = -1;
    }
    if (fd >= 0 && fchmod(fd, mode) != 0) {
      close(fd);
      unlink(temporary);
      return TGL_FE_GF_FILE_FAILED;
    }
  } else {
    fd = TGL_FE_POSIX_createTemporary(file, (uint32_t)mode, temporary, sizeof temporary);
  }
  if (fd < 0) {
    // No new file can be made beside it (no write permission on the
    // directory, or an immutable one): the file itself may still be
    // writable, and is then written in place.
    if (exists && (errno == EACCES || errno == EPERM))
      return TGL_FE_POSIX_writeInPlace(file, bytes, size);
    return TGL_FE_GF_FILE_FAILED;
  }
  if (!TGL_FE_POSIX_writeAll(fd, bytes, size) ||
      TGL_FE_POSIX_replaceName(temporary, file) != TGL_FE_GF_FILE_OK) {
    unlink(temporary);
    return TGL_FE_GF_FILE_FAILED;
  }
  return TGL_FE_GF_FILE_OK;
}

// The snapshot ----------------------------------------------------------------------

int32_t TGL_FE_POSIX_stateFileRead(const char *name, uint8_t *bytes, uint32_t size) {
  // Never through a link, never waiting on a pipe: only a regular file.
  int fd = open(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  uint32_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return -1;
    }
    if (n == 0) break;
    done += (uint32_t)n;
  }
  close(fd);
  return (int32_t)done;
}

uint8_t TGL_FE_POSIX_stateFileWrite(const char *name, const uint8_t *bytes, uint32_t size) {
  if (!TGL_FE_POSIX_mayWrite()) return TGL_FE_GF_FILE_LOCKED;
  // The one temporary name, which the directory lock keeps to this copy: a
  // stale file or a link planted under it is removed, never written
  // through; the rename replaces whatever the name itself is.
  char temporary[TGL_FE_POSIX_PATH_SIZE];
  int length = snprintf(temporary, sizeof temporary, "%s" TGL_FE_POSIX_SAVE_TEMPORARY, name);
  if (length <= 0 || (size_t)length >= sizeof temporary) return TGL_FE_GF_FILE_FAILED;
  int fd = TGL_FE_POSIX_createExclusive(temporary, TGL_FE_POSIX_newFileMode());
  if (fd < 0) return TGL_FE_GF_FILE_FAILED;
  if (!TGL_FE_POSIX_writeAll(fd, bytes, size) ||
      TGL_FE_POSIX_replaceName(temporary, name) != TGL_FE_GF_FILE_OK) {
    unlink(temporary);
    return TGL_FE_GF_FILE_FAILED;
  }
  return TGL_FE_GF_FILE_OK;
}

uint32_t TGL_FE_POSIX_programIdentity(void) {
  static uint8_t known;
  static uint32_t identity;
  if (known) return identity;
  known = 1;
  // FNV-1a over the bytes of the running executable, four at a time.
  uint32_t hash = 2166136261u;
  int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return identity;
  static uint32_t words[16384];
  ssize_t n;
  while ((n = read(fd, words, sizeof words)) > 0 || (n < 0 && errno == EINTR)) {
    if (n < 0) continue;
    if (n % 4) memset((uint8_t *)words + n, 0, (size_t)(4 - n % 4));
    for (ssize_t i = 0; i < (n + 3) / 4; i++) hash = (hash ^ words[i]) * 16777619u;
  }
  close(fd);
  identity = n == 0 ? hash : 0;
  return identity;
}

// New files ------------------------------------------------------------------------

uint8_t TGL_FE_POSIX_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                                uint8_t replace) {
  struct stat st;
  if (!replace && lstat(name, &st) == 0) return TGL_FE_GF_CREATE_EXISTS;
  // The bytes go to a temporary file of this run's own: a write that fails
  // half-way (a full disk) never leaves a partial file under the name.
  char temporary[TGL_FE_POSIX_PATH_SIZE];
  int fd = TGL_FE_POSIX_createTemporary(name, (uint32_t)TGL_FE_POSIX_newFileMode(), temporary,
                                        sizeof temporary);
  if (fd < 0) return TGL_FE_GF_FILE_FAILED;
  if (!TGL_FE_POSIX_writeAll(fd, bytes, size)) {
    unlink(temporary);
    return TGL_FE_GF_FILE_FAILED;
  }
  uint8_t result =
      replace ? TGL_FE_POSIX_replaceName(temporary, name) : TGL_FE_POSIX_claimName(temporary, name);
  if (result != TGL_FE_GF_FILE_OK) unlink(temporary);
  return result;
}

void TGL_FE_POSIX_reset(void) {
  TGL_FE_POSIX_demoFileClose();
  if (TGL_FE_POSIX_lockFd >= 0) close(TGL_FE_POSIX_lockFd);
  TGL_FE_POSIX_lockFd = -1;
  TGL_FE_POSIX_lockState = TGL_FE_POSIX_LOCK_UNTRIED;
  TGL_FE_POSIX_demoOpenLength = 0;
  TGL_FE_POSIX_demoGoodLength = 0;
}

void TGL_FE_POSIX_fillTable(TGL_FE_GF_Platform *t) {
  t->printLine = TGL_FE_POSIX_printLine;
  t->demoFileOpen = TGL_FE_POSIX_demoFileOpen;
  t->demoFileReadByte = TGL_FE_POSIX_demoFileReadByte;
  t->demoFileRestart = TGL_FE_POSIX_demoFileRestart;
  t->demoFileWrite = TGL_FE_POSIX_demoFileWrite;
  t->demoFileCut = TGL_FE_POSIX_demoFileCut;
  t->demoFileClose = TGL_FE_POSIX_demoFileClose;
  t->demoFileSync = TGL_FE_POSIX_demoFileSync;
  t->fileRename = TGL_FE_POSIX_fileRename;
  t->mayWrite = TGL_FE_POSIX_mayWrite;
  t->saveFileRead = TGL_FE_POSIX_saveFileRead;
  t->saveFileWrite = TGL_FE_POSIX_saveFileWrite;
  t->stateFileRead = TGL_FE_POSIX_stateFileRead;
  t->stateFileWrite = TGL_FE_POSIX_stateFileWrite;
  t->programIdentity = TGL_FE_POSIX_programIdentity;
  t->fileCreate = TGL_FE_POSIX_fileCreate;
  t->nameTaken = TGL_FE_POSIX_nameTaken;
}
