// ramplet-replay: the game without a window. A platform of the generic
// layer with no window, no keys and no clock: it replays a demo file as
// fast as the machine allows, a frame per step of the layer, and writes
// pictures of its frames, a trace of every frame, and the save memory.
//
//   ramplet-replay [options] DEMO
//
// The demo is read by the generic layer's reader, exactly as `ramplet -P`
// reads it: frame by frame, every record in its own frame, unreadable lines
// skipped and counted; the replay ends in the frame of the last record. So
// the screen after any frame is the one `ramplet -P -S` shows for the demo.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgl.h"
#include "tgl_capture.h"
#include "tgl_generic.h"
#include "tgl_posix.h"

static const char TGL_FE_REPLAY_usage[] =
    "usage: ramplet-replay [options] DEMO\n"
    "replays the demo file DEMO (as ramplet -P does) without a window\n"
    "  --png FILE       write the screen after the chosen frame as a PNG\n"
    "  --ppm FILE       write it as the T key's screenshot (binary PPM)\n"
    "  --frame N        the frame for --png and --ppm (default: the last)\n"
    "  --gif FILE       write frames --from N to --to M as an animated GIF\n"
    "  --from N         first frame of the GIF (default 0)\n"
    "  --to M           last frame of the GIF (default: the last)\n"
    "  --scale K        scale of the PNG (default 1) and GIF (default 2), 1 to 8\n"
    "  --trace          print each frame: number, held buttons, screen hash\n"
    "  --save FILE      the save memory to start from and write back\n"
    "  -h, --help       print this help";

// What the command line asks for.
static const char *TGL_FE_REPLAY_demo;
static const char *TGL_FE_REPLAY_png;
static const char *TGL_FE_REPLAY_ppm;
static const char *TGL_FE_REPLAY_gif;
static const char *TGL_FE_REPLAY_save;
static uint32_t TGL_FE_REPLAY_frame = TGL_FE_GF_DEMO_END;  // the last by default
static uint32_t TGL_FE_REPLAY_from;
static uint32_t TGL_FE_REPLAY_to = TGL_FE_GF_DEMO_END;
static uint8_t TGL_FE_REPLAY_scale;  // 0: each output's default
static uint8_t TGL_FE_REPLAY_trace;

// The save memory the game wrote, for the one write at the end, and
// whether it wrote any; whether the save file must be left as it is.
static uint8_t TGL_FE_REPLAY_saved[TGL_SAVE_SIZE];
static uint8_t TGL_FE_REPLAY_gameSaved;
static uint8_t TGL_FE_REPLAY_saveKeep = 1;

// The platform's calls: the demo is the file the command line names, read
// as given (through a link, from a pipe); the save file is --save's, read
// at the start, and what the game writes is kept for the end.
static uint8_t TGL_FE_REPLAY_demoFileOpen(const char *name, uint8_t mode) {
  (void)name;
  return TGL_FE_POSIX_demoFileOpen(TGL_FE_REPLAY_demo, mode);
}

static uint8_t TGL_FE_REPLAY_saveFileRead(const char *name, uint8_t *bytes, uint8_t size) {
  (void)name;
  if (!TGL_FE_REPLAY_save) return TGL_FE_GF_SAVE_MISSING;
  TGL_FE_REPLAY_saveKeep =
      TGL_FE_POSIX_saveFileRead(TGL_FE_REPLAY_save, bytes, size) == TGL_FE_GF_SAVE_KEEP;
  // The layer hands over every change; whether the file may take them is
  // decided at the end.
  return TGL_FE_GF_SAVE_READ;
}

static uint8_t TGL_FE_REPLAY_saveFileWrite(const char *name, const uint8_t *bytes, uint8_t size) {
  (void)name;
  memcpy(TGL_FE_REPLAY_saved, bytes, size < TGL_SAVE_SIZE ? size : TGL_SAVE_SIZE);
  TGL_FE_REPLAY_gameSaved = 1;
  return TGL_FE_GF_FILE_OK;
}

static TGL_FE_GF_Platform TGL_FE_REPLAY_table;

// No window, keys, clock or sound device: the status lines (to standard
// error) and the files.
static const TGL_FE_GF_Platform *TGL_FE_REPLAY_platform(void) {
  TGL_FE_GF_Platform *t = &TGL_FE_REPLAY_table;
  t->printLine = TGL_FE_POSIX_printLine;
  t->demoFileOpen = TGL_FE_REPLAY_demoFileOpen;
  t->demoFileReadByte = TGL_FE_POSIX_demoFileReadByte;
  t->demoFileRestart = TGL_FE_POSIX_demoFileRestart;
  t->demoFileClose = TGL_FE_POSIX_demoFileClose;
  t->saveFileRead = TGL_FE_REPLAY_saveFileRead;
  t->saveFileWrite = TGL_FE_REPLAY_saveFileWrite;
  return t;
}

// Long work shows how far it is on standard error when that is a terminal:
// one line, rewritten in place every this many frames, from the layer's
// share of the rewind done. Standard error that is not a terminal (a script,
// a test) gets nothing extra; a demo read from a pipe has no known length
// and shows none.
#define TGL_FE_REPLAY_PROGRESS_FRAMES 16384
static uint8_t TGL_FE_REPLAY_progressOn;
// A progress line stands on the terminal without its line end.
static uint8_t TGL_FE_REPLAY_progressOpen;

static void TGL_FE_REPLAY_showProgress(uint16_t share, uint64_t frame) {
  fprintf(stderr, "\rreplaying: %u.%u %% (frame %llu of %llu)", share / 10u, share % 10u,
          (unsigned long long)frame, (unsigned long long)TGL_FE_GF_demoRewindFrames);
  TGL_FE_REPLAY_progressOpen = 1;
}

// Ends a progress line that stands, so that the next line starts afresh.
static void TGL_FE_REPLAY_endProgress(void) {
  if (TGL_FE_REPLAY_progressOpen) fputc('\n', stderr);
  TGL_FE_REPLAY_progressOpen = 0;
}

static int TGL_FE_REPLAY_fail(const char *message, const char *what) {
  TGL_FE_REPLAY_endProgress();
  fprintf(stderr, "ramplet-replay: %s%s\n", message, what ? what : "");
  return 2;
}

// Reads a frame number: decimal digits only, below the end mark.
static uint8_t TGL_FE_REPLAY_number(const char *text, uint32_t *value) {
  if (!text || !*text) return 0;
  unsigned long long v = 0;
  for (const char *c = text; *c; c++) {
    if (*c < '0' || *c > '9') return 0;
    v = v * 10 + (unsigned long long)(*c - '0');
    if (v >= TGL_FE_GF_DEMO_END) return 0;
  }
  *value = (uint32_t)v;
  return 1;
}

// 0 on success, else the exit status after printing why.
static int TGL_FE_REPLAY_parse(int argc, char **argv, uint8_t *help) {
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    const char *value = i + 1 < argc ? argv[i + 1] : NULL;
    if (strcmp(a, "-h") == 0 || strcmp(a, "--help") == 0) {
      *help = 1;
      return 0;
    }
    if (strcmp(a, "--trace") == 0) {
      TGL_FE_REPLAY_trace = 1;
      continue;
    }
    const char **file = strcmp(a, "--png") == 0    ? &TGL_FE_REPLAY_png
                        : strcmp(a, "--ppm") == 0  ? &TGL_FE_REPLAY_ppm
                        : strcmp(a, "--gif") == 0  ? &TGL_FE_REPLAY_gif
                        : strcmp(a, "--save") == 0 ? &TGL_FE_REPLAY_save
                                                   : NULL;
    uint32_t *number = strcmp(a, "--frame") == 0  ? &TGL_FE_REPLAY_frame
                       : strcmp(a, "--from") == 0 ? &TGL_FE_REPLAY_from
                       : strcmp(a, "--to") == 0   ? &TGL_FE_REPLAY_to
                                                  : NULL;
    if (file) {
      if (!value || !*value) return TGL_FE_REPLAY_fail("missing file name after ", a);
      *file = value;
      i++;
    } else if (number) {
      if (!TGL_FE_REPLAY_number(value, number))
        return TGL_FE_REPLAY_fail("expected a frame number after ", a);
      i++;
    } else if (strcmp(a, "--scale") == 0) {
      uint32_t scale = 0;
      if (!TGL_FE_REPLAY_number(value, &scale) || scale < 1 || scale > TGL_FE_CAP_SCALE_MAX)
        return TGL_FE_REPLAY_fail("expected a scale from 1 to 8 after ", a);
      TGL_FE_REPLAY_scale = (uint8_t)scale;
      i++;
    } else if (a[0] == '-' && a[1]) {
      return TGL_FE_REPLAY_fail("unknown option ", a);
    } else if (TGL_FE_REPLAY_demo) {
      return TGL_FE_REPLAY_fail("more than one demo file: ", a);
    } else {
      TGL_FE_REPLAY_demo = a;
    }
  }
  if (!TGL_FE_REPLAY_demo) return TGL_FE_REPLAY_fail("no demo file given (see --help)", NULL);
  if (TGL_FE_REPLAY_to < TGL_FE_REPLAY_from)
    return TGL_FE_REPLAY_fail("--to comes before --from", NULL);
  return 0;
}

// The outputs for the screen after frame, the one asked for.
static uint8_t TGL_FE_REPLAY_writePictures(void) {
  uint8_t ok = 1;
  if (TGL_FE_REPLAY_png && !TGL_FE_CAP_writePng(TGL_FE_REPLAY_png, TGL_FE_GF_screen,
                                                TGL_FE_REPLAY_scale ? TGL_FE_REPLAY_scale : 1)) {
    TGL_FE_REPLAY_endProgress();
    fprintf(stderr, "ramplet-replay: couldn't write %s\n", TGL_FE_REPLAY_png);
    ok = 0;
  }
  if (TGL_FE_REPLAY_ppm) {
    static uint8_t bytes[TGL_FE_GF_SCREENSHOT_SIZE];
    TGL_FE_GF_screenshotBytes(TGL_FE_GF_screen, bytes);
    if (TGL_FE_POSIX_fileCreate(TGL_FE_REPLAY_ppm, bytes, sizeof bytes, 1) != TGL_FE_GF_FILE_OK) {
      TGL_FE_REPLAY_endProgress();
      fprintf(stderr, "ramplet-replay: couldn't write %s\n", TGL_FE_REPLAY_ppm);
      ok = 0;
    }
  }
  return ok;
}

int main(int argc, char **argv) {
  uint8_t help = 0;
  int status = TGL_FE_REPLAY_parse(argc, argv, &help);
  if (status) return status;
  if (help) {
    puts(TGL_FE_REPLAY_usage);
    return 0;
  }
  // The layer at its program start; a tool that replayed several demos in
  // one process would call this (and TGL_FE_reset) between them.
  TGL_FE_GF_reset();
  TGL_FE_POSIX_start();
  // The reader's status lines ("replaying inputs finished", skipped lines)
  // go to standard error, so a trace on standard output stays clean.
  TGL_FE_POSIX_statusOutput = stderr;
  // The demo is only read, from the file the command line names: through a
  // link, or from a pipe of the shell.
  TGL_FE_POSIX_demoAnyKind = 1;
  struct stat demoStat;
  if (stat(TGL_FE_REPLAY_demo, &demoStat) == 0 && S_ISDIR(demoStat.st_mode)) {
    fprintf(stderr, "ramplet-replay: couldn't open demo file %s: it is a directory\n",
            TGL_FE_REPLAY_demo);
    return 1;
  }
  if (TGL_FE_POSIX_demoFileOpen(TGL_FE_REPLAY_demo, TGL_FE_GF_FILE_READ) != TGL_FE_GF_FILE_OK) {
    fprintf(stderr, "ramplet-replay: couldn't open demo file %s\n", TGL_FE_REPLAY_demo);
    return 1;
  }
  TGL_FE_POSIX_demoFileClose();
  if (TGL_FE_REPLAY_save) {
    // The save file is written under the lock of its own directory, where a
    // game playing with it holds the lock; its temporary file is beside it.
    static char saveDir[TGL_FE_POSIX_PATH_SIZE];
    if (strlen(TGL_FE_REPLAY_save) + sizeof TGL_FE_POSIX_SAVE_TEMPORARY > sizeof saveDir ||
        !TGL_FE_POSIX_directoryOf(TGL_FE_REPLAY_save, saveDir, sizeof saveDir))
      return TGL_FE_REPLAY_fail("save file name too long: ", TGL_FE_REPLAY_save);
    if (!TGL_FE_POSIX_lockDirectory(saveDir))
      fprintf(stderr, "ramplet-replay: another %s runs in %s: not writing %s\n", TGL_FE_GF_name(),
              saveDir, TGL_FE_REPLAY_save);
  }

  // The save memory to start from, read before the game starts; then the
  // game as ramplet -P runs it, without a command line of its own: the
  // demo's records counted and the first one loaded.
  TGL_FE_GF_setPlatform(TGL_FE_REPLAY_platform());
  TGL_FE_GF_load(0);
  TGL_FE_GF_setOption('P', 1);
  TGL_FE_GF_startUp(0, NULL, TGL_FE_REPLAY_platform());
  if (TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_REWIND) {
    fprintf(stderr, "ramplet-replay: %s holds no demo records\n", TGL_FE_REPLAY_demo);
    return 1;
  }
  uint8_t ok = 1;
  uint8_t pictureWritten = 0;
  TGL_FE_REPLAY_progressOn = (uint8_t)(isatty(STDERR_FILENO) && TGL_FE_GF_demoRewindFrames);
  // Frames run while the replay has records left: the last one is the frame
  // of the last record.
  while (TGL_FE_GF_demoMode == TGL_FE_GF_DEMO_REWIND) {
    uint32_t frame = _TGL_frame;
    // The reader says the replay has finished in its last frame: the
    // progress line is complete and ends before that.
    if (TGL_FE_REPLAY_progressOpen && (uint64_t)frame + 1 == TGL_FE_GF_demoRewindFrames) {
      TGL_FE_REPLAY_showProgress(1000, TGL_FE_GF_demoRewindFrames);
      TGL_FE_REPLAY_endProgress();
    }
    TGL_FE_GF_step();
    uint8_t last = TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_REWIND;
    if (TGL_FE_REPLAY_progressOn && _TGL_frame % TGL_FE_REPLAY_PROGRESS_FRAMES == 0 &&
        _TGL_frame < TGL_FE_GF_demoRewindFrames)
      TGL_FE_REPLAY_showProgress(TGL_FE_GF_rewindProgress(), _TGL_frame);
    if (TGL_FE_REPLAY_trace)
      printf("%08lx %02x %08lx\n", (unsigned long)frame, TGL_FE_GF_buttonStates,
             (unsigned long)TGL_FE_GF_screenHash(TGL_FE_GF_screen));
    if (TGL_FE_REPLAY_gif && frame >= TGL_FE_REPLAY_from && frame <= TGL_FE_REPLAY_to) {
      if (!TGL_FE_CAP_gifRecording() && TGL_FE_CAP_gifFrames() == 0 &&
          !TGL_FE_CAP_gifStart(TGL_FE_REPLAY_gif, TGL_FE_REPLAY_scale ? TGL_FE_REPLAY_scale : 2)) {
        TGL_FE_REPLAY_endProgress();
        fprintf(stderr, "ramplet-replay: couldn't write %s\n", TGL_FE_REPLAY_gif);
        return 1;
      }
      if (!TGL_FE_CAP_gifAddFrame(TGL_FE_GF_screen)) {
        TGL_FE_REPLAY_endProgress();
        fprintf(stderr, "ramplet-replay: couldn't write %s\n", TGL_FE_REPLAY_gif);
        return 1;
      }
    }
    if (frame == TGL_FE_REPLAY_frame || (last && TGL_FE_REPLAY_frame == TGL_FE_GF_DEMO_END)) {
      ok = (uint8_t)(TGL_FE_REPLAY_writePictures() && ok);
      pictureWritten = 1;
    }
    if (last) {
      if (TGL_FE_REPLAY_frame != TGL_FE_GF_DEMO_END && !pictureWritten) {
        TGL_FE_CAP_gifAbort();
        fprintf(stderr,
                "ramplet-replay: frame %lu is beyond the demo's end (its last frame is %lu)\n",
                (unsigned long)TGL_FE_REPLAY_frame, (unsigned long)frame);
        return 1;
      }
      if (TGL_FE_REPLAY_gif && TGL_FE_REPLAY_to != TGL_FE_GF_DEMO_END && TGL_FE_REPLAY_to > frame) {
        TGL_FE_CAP_gifAbort();
        fprintf(stderr,
                "ramplet-replay: --to %lu is beyond the demo's end (its last frame is %lu)\n",
                (unsigned long)TGL_FE_REPLAY_to, (unsigned long)frame);
        return 1;
      }
      if (TGL_FE_REPLAY_gif && TGL_FE_CAP_gifFrames() == 0) {
        fprintf(stderr,
                "ramplet-replay: --from %lu is beyond the demo's end (its last frame is %lu)\n",
                (unsigned long)TGL_FE_REPLAY_from, (unsigned long)frame);
        return 1;
      }
    }
  }
  if (TGL_FE_CAP_gifRecording() &&
      TGL_FE_CAP_gifFinish(TGL_FE_REPLAY_gif, 1) != TGL_FE_GF_FILE_OK) {
    TGL_FE_CAP_gifAbort();
    fprintf(stderr, "ramplet-replay: couldn't write %s\n", TGL_FE_REPLAY_gif);
    ok = 0;
  }
  // Asked to write the save memory back and the game saved: a save file
  // that was left as it is (its line said why) fails the run as a failed
  // write does.
  if (TGL_FE_REPLAY_save && TGL_FE_REPLAY_gameSaved) {
    if (TGL_FE_REPLAY_saveKeep) {
      fprintf(stderr, "ramplet-replay: save file %s was not written\n", TGL_FE_REPLAY_save);
      ok = 0;
    } else if (TGL_FE_POSIX_saveFileWrite(TGL_FE_REPLAY_save, TGL_FE_REPLAY_saved, TGL_SAVE_SIZE) !=
               TGL_FE_GF_FILE_OK) {
      fprintf(stderr, "ramplet-replay: couldn't write save file %s\n", TGL_FE_REPLAY_save);
      ok = 0;
    }
  }
  return ok ? 0 : 1;
}
