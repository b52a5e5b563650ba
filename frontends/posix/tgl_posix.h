// The platform calls for files and console output on a POSIX system, shared
// by the desktop front-ends and tools: files in the working directory (the
// layer names them: NAME.rec, NAME.sav, NAME_XXXX.ppm), lines on standard
// output. A platform puts them in its table (tgl_gf_platform.h) as they are.
//
// Every name is taken as hostile:
//   - The demo file is opened only when it is a regular file: never through
//     a link, never waiting on a pipe. Any other kind of file under its name
//     is left alone, with one line, and the demo is off.
//   - The save file is replaced atomically (a temporary file NAME.sav.tmp,
//     synced, then renamed, the directory synced). A link to it that the
//     player (or root) owns is followed, and the file it names is replaced
//     in its own directory, the link kept; a link owned by anyone else is
//     not followed, as the kernel's protected-links rule does in shared
//     directories. When no temporary file can be made beside it (a
//     directory the player may not write), a writable save file is written
//     in place, synced.
//   - The snapshot (NAME.state) is replaced atomically as the save file is,
//     through NAME.state.tmp, and never read or written through a link.
//   - Renames (the demos that -r keeps) move or replace the names
//     themselves, never what a link under them points to.
//   - New files (screenshots, GIFs) are written under a temporary name of
//     their own and then take their final name only while it is free, so a
//     partial file never bears a final name and nothing is replaced.
//
// Two copies of a program in one directory would overwrite each other's
// save file and interleave their demo lines. The first file call that may
// write takes an advisory lock (flock) on the working directory
// (TGL_FE_POSIX_mayWrite, the table's mayWrite); a copy that cannot take it
// writes neither the save file nor the demo file, and plays on (the layer
// says so). Screenshots take free names and need no lock.
#ifndef TGL_POSIX_H
#define TGL_POSIX_H

#include <stdint.h>
#include <stdio.h>

#include "tgl_gf_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

// What the save file's temporary adds to its name.
#define TGL_FE_POSIX_SAVE_TEMPORARY ".tmp"
// Longest path these calls build (a temporary name, a link's target).
#define TGL_FE_POSIX_PATH_SIZE 4096

// The open demo file, or NULL: the project's name for the demo file's
// handle keeps its TGL_FE_GF_ prefix; these calls alone write it.
extern FILE *TGL_FE_GF_recordFile;
// Set by a tool that only reads a demo named on its command line: the name
// is then read as given, through links and from a pipe.
extern uint8_t TGL_FE_POSIX_demoAnyKind;
// Where status lines go: standard output unless a tool sets another stream.
extern FILE *TGL_FE_POSIX_statusOutput;

// The start of every program that writes files through these calls: a
// write past a file-size limit then fails (and is handled as on a full
// disk) instead of killing the program with SIGXFSZ.
void TGL_FE_POSIX_start(void);
// Closes the demo file and gives up the directory lock (tests and tools
// that run several sessions in one process).
void TGL_FE_POSIX_reset(void);
// Sets the members of a platform table that these calls serve: the status
// lines, the demo file (its sync, the renames of kept demos), the lock, the
// save file, the snapshot, the build's identity and new files. A platform
// sets its own members (window, keys, clock, sound, GIF) around them.
void TGL_FE_POSIX_fillTable(TGL_FE_GF_Platform *table);

// The table's calls (see tgl_gf_platform.h for each contract) --------------------

void TGL_FE_POSIX_printLine(const char *line);
uint8_t TGL_FE_POSIX_mayWrite(void);
uint8_t TGL_FE_POSIX_demoFileOpen(const char *name, uint8_t mode);
int16_t TGL_FE_POSIX_demoFileReadByte(void);
uint8_t TGL_FE_POSIX_demoFileRestart(void);
uint8_t TGL_FE_POSIX_demoFileWrite(const char *bytes, uint8_t length);
uint8_t TGL_FE_POSIX_demoFileCut(uint32_t written);
void TGL_FE_POSIX_demoFileClose(void);
uint8_t TGL_FE_POSIX_demoFileSync(void);
uint8_t TGL_FE_POSIX_fileRename(const char *from, const char *to);
uint8_t TGL_FE_POSIX_saveFileRead(const char *name, uint8_t *bytes, uint8_t size);
uint8_t TGL_FE_POSIX_saveFileWrite(const char *name, const uint8_t *bytes, uint8_t size);
int32_t TGL_FE_POSIX_stateFileRead(const char *name, uint8_t *bytes, uint32_t size);
uint8_t TGL_FE_POSIX_stateFileWrite(const char *name, const uint8_t *bytes, uint32_t size);
// A hash of the running executable's bytes (/proc/self/exe), read once; 0
// when it cannot be read.
uint32_t TGL_FE_POSIX_programIdentity(void);
uint8_t TGL_FE_POSIX_fileCreate(const char *name, const uint8_t *bytes, uint32_t size,
                                uint8_t replace);
// 1 when name exists (of any kind, also a dangling link) or a temporary file
// for it made by TGL_FE_POSIX_createTemporary is there: the name is someone's.
uint8_t TGL_FE_POSIX_nameTaken(const char *name);

// Building blocks, for these calls and for tools --------------------------------

// Takes the advisory lock of directory dir for the save and demo files. The
// first call of a run decides, later calls (and the file calls) answer the
// same: 1 when this process may write them, 0 when another process holds
// the lock. A directory without flock does not stop the program. Prints
// nothing.
uint8_t TGL_FE_POSIX_lockDirectory(const char *dir);
// Writes the directory part of path into dir (size bytes): "." for a bare
// name, "/" for a name in the root. 0 when it does not fit.
uint8_t TGL_FE_POSIX_directoryOf(const char *path, char *dir, uint32_t size);

#define TGL_FE_POSIX_LINKS_FAILED 0    // a loop, too long, or a path that cannot be read
#define TGL_FE_POSIX_LINKS_FOLLOWED 1  // file names the file (which may not exist)
#define TGL_FE_POSIX_LINK_FOREIGN 2    // a link owned by another user: not followed
// Follows name through the symbolic links that the player (the effective
// user) or root owns, a relative target taken from its link's directory,
// and writes the name of the file reached into file (size bytes).
uint8_t TGL_FE_POSIX_followOwnLinks(const char *name, char *file, uint32_t size);

// Creates a new empty file of this process's own beside name, named
// name.XXXXXX.tmp (six random characters), exclusively and never through a
// link, with the permission bits mode; writes its name into temporary (size
// bytes). Returns its descriptor, or -1 with errno set.
int TGL_FE_POSIX_createTemporary(const char *name, uint32_t mode, char *temporary, uint32_t size);
// Gives the file temporary the name name only while that name is free,
// never replacing anything, and syncs the directory. TGL_FE_GF_FILE_OK
// (temporary is gone), TGL_FE_GF_CREATE_EXISTS or TGL_FE_GF_FILE_FAILED
// (temporary is left as it is).
uint8_t TGL_FE_POSIX_claimName(const char *temporary, const char *name);
// Renames temporary over name atomically and syncs the directory, so the
// new file stays after a power cut. TGL_FE_GF_FILE_OK or
// TGL_FE_GF_FILE_FAILED (temporary is left as it is).
uint8_t TGL_FE_POSIX_replaceName(const char *temporary, const char *name);

#ifdef __cplusplus
}
#endif

#endif
