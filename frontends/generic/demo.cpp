// The demo module: the mode, the reader, the recorder and the transitions
// between them. The file itself is reached through the platform's demo file
// calls.
#include <string.h>

#include "tgl_gf_demo.h"
#include "tgl_gf_names.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_text.h"

uint8_t TGL_FE_GF_demoMode;
uint32_t TGL_FE_GF_demoNextFrame;
uint8_t TGL_FE_GF_demoNextButtons;
uint8_t TGL_FE_GF_buttonStates;
uint32_t TGL_FE_GF_demoSkippedLines;
uint64_t TGL_FE_GF_demoRewindFrames;

// A record has been read and waits in demoNextFrame / demoNextButtons.
static uint8_t TGL_FE_GF_demoPending;
// The frame named by the last record applied or written, once there is one.
static uint32_t TGL_FE_GF_demoLastFrame;
static uint8_t TGL_FE_GF_demoHasLast;
// The file read so far does not end in a line feed: an append must start a
// new line, or its first record would be glued to the last line.
static uint8_t TGL_FE_GF_demoOpenLine;
// This frame's buttons come from the replay (decided before the frame).
static uint8_t TGL_FE_GF_demoReplayFrame;
// Bytes written since the file was opened for writing, and that count just
// after the last record of no button held written since (0: the file as it
// was opened).
static uint32_t TGL_FE_GF_demoWritten;
static uint32_t TGL_FE_GF_demoReleasedAt;
// The bytes of the file before the position of the reader or the writer,
// and their FNV-1a hash: what a mark names.
static uint32_t TGL_FE_GF_demoAt;
static uint64_t TGL_FE_GF_demoHash;
// A record read after a mark's bytes, while the mark is checked, and the
// lines skipped before it.
static uint8_t TGL_FE_GF_peekAny;
static uint32_t TGL_FE_GF_peekFrame;
static uint8_t TGL_FE_GF_peekButtons;
static uint32_t TGL_FE_GF_peekSkipped;
static uint8_t TGL_FE_GF_peekOpenLine;

TGL_FE_GF_DemoMark TGL_FE_GF_demoMark;

#define TGL_FE_GF_HASH_START 14695981039346656037ull
#define TGL_FE_GF_HASH_PRIME 1099511628211ull

static void TGL_FE_GF_startTracking(void) {
  TGL_FE_GF_demoAt = 0;
  TGL_FE_GF_demoHash = TGL_FE_GF_HASH_START;
}

static void TGL_FE_GF_track(uint8_t byte) {
  TGL_FE_GF_demoAt++;
  TGL_FE_GF_demoHash = (TGL_FE_GF_demoHash ^ byte) * TGL_FE_GF_HASH_PRIME;
}

// The next byte of the file opened for reading, tracked.
static int16_t TGL_FE_GF_nextByte(void) {
  int16_t c = TGL_FE_GF_demoFileReadByte();
  if (c >= 0) TGL_FE_GF_track((uint8_t)c);
  return c;
}

// Back to the first byte of the file opened for reading.
static uint8_t TGL_FE_GF_restartReading(void) {
  TGL_FE_GF_startTracking();
  return TGL_FE_GF_demoFileRestart();
}

// Appends bytes to the file opened for writing, tracked.
static uint8_t TGL_FE_GF_writeBytes(const char *bytes, uint8_t length) {
  uint8_t result = TGL_FE_GF_demoFileWrite(bytes, length);
  if (result == TGL_FE_GF_FILE_OK)
    for (uint8_t i = 0; i < length; i++) TGL_FE_GF_track((uint8_t)bytes[i]);
  return result;
}

static uint8_t TGL_FE_GF_isReading(void) {
  return (uint8_t)(TGL_FE_GF_demoMode == TGL_FE_GF_DEMO_REPLAY ||
                   TGL_FE_GF_demoMode == TGL_FE_GF_DEMO_REWIND);
}

// The demo file has just been opened for writing.
static void TGL_FE_GF_startWriting(void) {
  TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_RECORD;
  TGL_FE_GF_demoWritten = 0;
  TGL_FE_GF_demoReleasedAt = 0;
}

// A write that failed has put the file back to its last whole line; the
// recording stops there.
static void TGL_FE_GF_stopRecording(void) {
  TGL_FE_GF_say("couldn't write demo file: recording stopped", 0);
  TGL_FE_GF_demoFileClose();
  TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_OFF;
  TGL_FE_GF_setOption('r', 0);
}

// The record of frame with buttons could not be written (a full disk, a
// file-size limit). The file ends on its last whole line; if that record
// holds a button, a replay would hold it for ever, so the file is left
// ending with no button held:
//   1. An end record of no button for the frame of the failed record is
//      appended: the replay is then whole up to that frame. (This helps a
//      write that failed for a passing reason; a failed record of no button
//      would be the same record again and is not retried.)
//   2. If that cannot be written either (a full disk has no room for a
//      second record of the same size), the file is cut back to just after
//      the last record of no button that this run wrote, or to where it
//      stood when it was opened. Lost then: the last press and all after
//      it; the replay ends in the frame of that release.
// Then the recording stops, with one line.
static void TGL_FE_GF_writeFailed(uint32_t frame, uint8_t buttons) {
  if (TGL_FE_GF_buttonStates != 0) {
    uint8_t ended = 0;
    if (buttons != 0) {
      char record[TGL_FE_GF_DEMO_RECORD_SIZE];
      TGL_FE_GF_formatDemoRecord(frame, 0, record);
      ended = TGL_FE_GF_writeBytes(record, TGL_FE_GF_DEMO_RECORD_SIZE) == TGL_FE_GF_FILE_OK;
    }
    if (!ended) TGL_FE_GF_demoFileCut(TGL_FE_GF_demoReleasedAt);
  }
  TGL_FE_GF_stopRecording();
}

static uint8_t TGL_FE_GF_writeRecord(uint32_t frame, uint8_t buttons) {
  char record[TGL_FE_GF_DEMO_RECORD_SIZE];
  TGL_FE_GF_formatDemoRecord(frame, buttons, record);
  if (TGL_FE_GF_writeBytes(record, TGL_FE_GF_DEMO_RECORD_SIZE) != TGL_FE_GF_FILE_OK) {
    TGL_FE_GF_writeFailed(frame, buttons);
    return 0;
  }
  TGL_FE_GF_demoWritten += TGL_FE_GF_DEMO_RECORD_SIZE;
  if (buttons == 0) TGL_FE_GF_demoReleasedAt = TGL_FE_GF_demoWritten;
  TGL_FE_GF_buttonStates = buttons;
  TGL_FE_GF_demoLastFrame = frame;
  TGL_FE_GF_demoHasLast = 1;
  return 1;
}

static int16_t TGL_FE_GF_readDemoLine(char *line, uint8_t *openLine);

// Reads the whole file opened for reading once before a rewind and sets
// TGL_FE_GF_demoRewindFrames, the frames the reader will run: it applies
// each readable record in its frame, or one frame after the record before
// it when that frame has passed, and the rewind ends in the frame of the
// last one. Then the file is back at its first byte. A file that cannot go
// back is not read here and the count stays unknown (0). Returns 0 when the
// file read here cannot be read again.
static uint8_t TGL_FE_GF_countRewindFrames(void) {
  TGL_FE_GF_demoRewindFrames = 0;
  if (TGL_FE_GF_restartReading() != TGL_FE_GF_FILE_OK) return 1;
  char line[TGL_FE_GF_DEMO_LINE_MAX + 1];
  int16_t length;
  uint8_t openLine;
  uint8_t any = 0;
  // 64-bit: records past the 32-bit frame range still count one frame each.
  uint64_t applied = 0;
  while ((length = TGL_FE_GF_readDemoLine(line, &openLine)) >= 0) {
    uint32_t frame;
    uint8_t buttons;
    if (!TGL_FE_GF_parseDemoRecord(line, (uint16_t)length, &frame, &buttons)) continue;
    applied = any && frame <= applied ? applied + 1 : frame;
    any = 1;
  }
  if (any) TGL_FE_GF_demoRewindFrames = applied + 1;
  return (uint8_t)(TGL_FE_GF_restartReading() == TGL_FE_GF_FILE_OK);
}

// The file has just been opened for reading: a replay starts (a rewind, P,
// after counting its frames) and its first record is read. 0 when the file
// cannot be read again after the count: it is closed, as one that could not
// be opened.
static uint8_t TGL_FE_GF_startReading(void) {
  TGL_FE_GF_startTracking();
  if (TGL_FE_GF_parameters['P'] && !TGL_FE_GF_countRewindFrames()) {
    TGL_FE_GF_demoFileClose();
    return 0;
  }
  TGL_FE_GF_demoMode = TGL_FE_GF_parameters['P'] ? TGL_FE_GF_DEMO_REWIND : TGL_FE_GF_DEMO_REPLAY;
  TGL_FE_GF_readNextDemoRecord();
  return 1;
}

// No replay: the options of one are turned off, and -S pauses now, as
// without a demo option.
static void TGL_FE_GF_noReplay(void) {
  TGL_FE_GF_setOption('p', 0);
  TGL_FE_GF_setOption('P', 0);
  if (TGL_FE_GF_parameters['S']) TGL_FE_GF_setPaused(1);
}

// Before -r empties the demo file: one that holds anything is kept under
// the first numbered name, NAME.1.rec, the ones kept before moving up a
// number (NAME.1.rec to NAME.2.rec, ...), the oldest, NAME.3.rec, given up.
// 1 when the file may be emptied: it holds nothing, is kept, or is not
// there; 0 when it must be left as it is (the platform said why, or it
// could not be kept: this says so).
static uint8_t TGL_FE_GF_keepPreviousDemo(void) {
  uint8_t result = TGL_FE_GF_demoFileOpen(TGL_FE_GF_FILE_READ);
  if (result == TGL_FE_GF_FILE_KEPT) return 0;
  if (result == TGL_FE_GF_FILE_MISSING) return 1;
  // A file that opens and holds nothing is nothing to keep; one that does
  // not open may still hold a game.
  uint8_t empty = result == TGL_FE_GF_FILE_OK && TGL_FE_GF_demoFileReadByte() < 0;
  TGL_FE_GF_demoFileClose();
  if (empty || !TGL_FE_GF_mayWrite()) return 1;
  char from[TGL_FE_GF_NAME_SIZE], to[TGL_FE_GF_NAME_SIZE];
  result = TGL_FE_GF_FILE_OK;
  for (uint8_t n = TGL_FE_GF_DEMOS_KEPT; n >= 1 && result != TGL_FE_GF_FILE_FAILED; n--) {
    TGL_FE_GF_appendText(to, TGL_FE_GF_keptDemoName(n));
    TGL_FE_GF_appendText(
        from, n > 1 ? TGL_FE_GF_keptDemoName((uint8_t)(n - 1)) : TGL_FE_GF_demoFileName());
    result = TGL_FE_GF_fileRename(from, to);
  }
  // Gone meanwhile (or never there, behind a file that did not open):
  // nothing to keep.
  if (result == TGL_FE_GF_FILE_MISSING) return 1;
  uint8_t kept = result == TGL_FE_GF_FILE_OK;
  char line[64 + 2 * TGL_FE_GF_NAME_SIZE];
  char *end =
      TGL_FE_GF_appendText(line, kept ? "kept the previous " : "couldn't keep the previous ");
  end = TGL_FE_GF_appendText(end, TGL_FE_GF_demoFileName());
  if (kept) {
    TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, " as "), TGL_FE_GF_keptDemoName(1));
  } else {
    TGL_FE_GF_appendText(end, ": it is left as it is and nothing is recorded");
  }
  TGL_FE_GF_printLine(line);
  return kept;
}

// Recording into an emptied file, from frame 0 (-r, no replay).
static void TGL_FE_GF_startRecording(uint8_t keepPrevious) {
  if (keepPrevious && !TGL_FE_GF_keepPreviousDemo()) {
    TGL_FE_GF_setOption('r', 0);
    return;
  }
  uint8_t result = TGL_FE_GF_demoFileOpen(TGL_FE_GF_FILE_WRITE);
  if (result == TGL_FE_GF_FILE_OK) {
    TGL_FE_GF_startWriting();
    TGL_FE_GF_startTracking();
  } else {
    if (result == TGL_FE_GF_FILE_FAILED) TGL_FE_GF_printLine("couldn't open demo file for writing");
    TGL_FE_GF_setOption('r', 0);
  }
}

void TGL_FE_GF_demoStart(void) {
  const uint8_t *p = TGL_FE_GF_parameters;
  if (p['p']) {
    uint8_t result = TGL_FE_GF_demoFileOpen(TGL_FE_GF_FILE_READ);
    if (result == TGL_FE_GF_FILE_OK && !TGL_FE_GF_startReading()) result = TGL_FE_GF_FILE_FAILED;
    if (result != TGL_FE_GF_FILE_OK) {
      if (result == TGL_FE_GF_FILE_KEPT) {
        // Not a regular file: nothing is recorded into it either.
        TGL_FE_GF_setOption('r', 0);
      } else {
        TGL_FE_GF_printLine("couldn't open demo file for reading");
      }
      TGL_FE_GF_noReplay();
    }
  }
  // During a replay recording starts later, appending, when the replay ends;
  // a replay that has already ended here is already recording. A file that
  // could not be read (-l) is kept as one that -r empties.
  if (p['r'] && TGL_FE_GF_demoMode == TGL_FE_GF_DEMO_OFF) TGL_FE_GF_startRecording(1);
}

// Reads one line: its first TGL_FE_GF_DEMO_LINE_MAX characters go to line
// (NUL-terminated), the rest up to and including the line feed is consumed.
// Returns the number of characters kept, or -1 at the end of the file when
// nothing was read; *openLine is set when a line was read without its line
// feed (the end of the file came first).
static int16_t TGL_FE_GF_readDemoLine(char *line, uint8_t *openLine) {
  int16_t kept = 0;
  uint8_t any = 0;
  int16_t c;
  while ((c = TGL_FE_GF_nextByte()) >= 0) {
    any = 1;
    if (c == '\n') break;
    if (kept < TGL_FE_GF_DEMO_LINE_MAX) line[kept++] = (char)c;
  }
  line[kept] = 0;
  if (any) *openLine = (uint8_t)(c != '\n');
  return any ? kept : -1;
}

static void TGL_FE_GF_endReplay(void) {
  TGL_FE_GF_say("replaying inputs finished", 0);
  if (TGL_FE_GF_demoSkippedLines) {
    char line[48];
    char *end = TGL_FE_GF_appendText(line, "skipped ");
    end = TGL_FE_GF_uintToStr(TGL_FE_GF_demoSkippedLines, end);
    TGL_FE_GF_appendText(end, " unreadable demo lines");
    TGL_FE_GF_printLine(line);
  }
  TGL_FE_GF_demoNextFrame = TGL_FE_GF_DEMO_END;
  TGL_FE_GF_demoPending = 0;
  TGL_FE_GF_demoFileClose();
  const uint8_t *p = TGL_FE_GF_parameters;
  TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_HELD;
  if (p['r']) {
    // Recording continues in the same file, compared against the byte just
    // applied, from the next frame on.
    TGL_FE_GF_setOption('p', 0);
    TGL_FE_GF_setOption('P', 0);
    TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_OFF;
    if (TGL_FE_GF_demoFileOpen(TGL_FE_GF_FILE_APPEND) == TGL_FE_GF_FILE_OK) {
      TGL_FE_GF_startWriting();
      if (TGL_FE_GF_demoOpenLine) {
        if (TGL_FE_GF_writeBytes("\n", 1) == TGL_FE_GF_FILE_OK)
          TGL_FE_GF_demoWritten = 1;
        else
          TGL_FE_GF_stopRecording();
      }
    } else {
      TGL_FE_GF_setOption('r', 0);
    }
  }
  if (p['S']) TGL_FE_GF_setPaused(1);
}

void TGL_FE_GF_readNextDemoRecord(void) {
  TGL_FE_GF_buttonStates = TGL_FE_GF_demoNextButtons;
  if (TGL_FE_GF_demoPending) {
    TGL_FE_GF_demoLastFrame = TGL_FE_GF_demoNextFrame;
    TGL_FE_GF_demoHasLast = 1;
  }
  if (!TGL_FE_GF_isReading()) {
    TGL_FE_GF_demoNextFrame = TGL_FE_GF_DEMO_END;
    TGL_FE_GF_demoPending = 0;
    return;
  }
  char line[TGL_FE_GF_DEMO_LINE_MAX + 1];
  int16_t length;
  // An unreadable line is skipped and counted; the next line takes its place.
  while ((length = TGL_FE_GF_readDemoLine(line, &TGL_FE_GF_demoOpenLine)) >= 0) {
    if (TGL_FE_GF_parseDemoRecord(line, (uint16_t)length, &TGL_FE_GF_demoNextFrame,
                                  &TGL_FE_GF_demoNextButtons)) {
      TGL_FE_GF_demoPending = 1;
      return;
    }
    TGL_FE_GF_demoSkippedLines++;
  }
  TGL_FE_GF_endReplay();
}

void TGL_FE_GF_demoBeforeFrame(void) {
  TGL_FE_GF_demoReplayFrame = TGL_FE_GF_isReading();
  if (TGL_FE_GF_demoReplayFrame && _TGL_frame >= TGL_FE_GF_demoNextFrame)
    TGL_FE_GF_readNextDemoRecord();
}

uint8_t TGL_FE_GF_demoButton(uint8_t button, uint8_t *liveKeys) {
  *liveKeys = 1;
  if (!TGL_FE_GF_demoReplayFrame && TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_HELD) return 0;
  if (button >= TGL_BUTTON_COUNT) return 0;
  if (TGL_FE_GF_demoReplayFrame && TGL_FE_GF_parameters['r']) *liveKeys = 0;
  return (uint8_t)((TGL_FE_GF_buttonStates >> TGL_FE_GF_demoBits[button]) & 1);
}

void TGL_FE_GF_demoAfterFrame(uint8_t frameButtons) {
  TGL_FE_GF_demoReplayFrame = 0;
  if (TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_RECORD) return;
  uint8_t demoByte = TGL_FE_GF_demoByteFromButtons(frameButtons);
  // The frame just run is _TGL_frame - 1: its buttons are what it used.
  if (demoByte != TGL_FE_GF_buttonStates) TGL_FE_GF_writeRecord(_TGL_frame - 1, demoByte);
}

uint8_t TGL_FE_GF_demoRewinding(void) {
  return (uint8_t)(TGL_FE_GF_parameters['P'] && TGL_FE_GF_demoNextFrame != TGL_FE_GF_DEMO_END);
}

uint16_t TGL_FE_GF_rewindProgress(void) {
  uint64_t total = TGL_FE_GF_demoRewindFrames;
  if (!total) return 0;
  // The rewind starts at frame 0: the frame counter is the frames run.
  uint64_t done = _TGL_frame;
  if (done >= total) return 1000;
  return (uint16_t)(done * 1000 / total);
}

// The end record makes a recording say where it ended, so that a replay
// runs exactly the frames that ran, and a load comes back to where the
// player left. Frames 0 to _TGL_frame - 1 ran. With no button held at the
// end, a record of no button for the last frame run changes nothing and
// makes the replay end in that frame. With a button held, the record goes
// to the frame after it, so that a replay does not keep the button pressed
// for ever; a load then stands one frame (without buttons) later.
static uint8_t TGL_FE_GF_endRecordFrame(uint32_t *frame) {
  if (TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_RECORD || _TGL_frame == 0) return 0;
  uint32_t last = _TGL_frame - 1;
  if (TGL_FE_GF_buttonStates != 0) {
    *frame = _TGL_frame;
    return 1;
  }
  if (TGL_FE_GF_demoHasLast && TGL_FE_GF_demoLastFrame == last) return 0;
  *frame = last;
  return 1;
}

void TGL_FE_GF_demoEnd(void) {
  uint32_t frame;
  if (TGL_FE_GF_endRecordFrame(&frame)) TGL_FE_GF_writeRecord(frame, 0);
  // The whole recording outlasts a power cut, as the file written last.
  if (TGL_FE_GF_demoMode == TGL_FE_GF_DEMO_RECORD) TGL_FE_GF_demoFileSync();
  TGL_FE_GF_demoFileClose();
  TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_OFF;
}

uint8_t TGL_FE_GF_demoEndRecord(char *record) {
  uint32_t frame;
  if (!TGL_FE_GF_endRecordFrame(&frame)) return 0;
  TGL_FE_GF_formatDemoRecord(frame, 0, record);
  return 1;
}

// Keeping the game ----------------------------------------------------------

uint8_t TGL_FE_GF_demoMarkValid(const TGL_FE_GF_DemoMark *mark) {
  for (uint8_t i = 0; i < sizeof mark->unused; i++)
    if (mark->unused[i]) return 0;
  if (mark->buttons > 0x7F || mark->hasLast > 1) return 0;
  return mark->hasLast ? mark->lastFrame < mark->frame : mark->lastFrame == 0;
}

uint8_t TGL_FE_GF_demoHold(void) {
  if (TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_RECORD) return 0;
  if (_TGL_frame == 0 || (TGL_FE_GF_demoHasLast && TGL_FE_GF_demoLastFrame == _TGL_frame - 1))
    return 1;
  return TGL_FE_GF_writeRecord(_TGL_frame - 1, TGL_FE_GF_buttonStates);
}

uint8_t TGL_FE_GF_takeDemoMark(void) {
  if (TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_RECORD) return 0;
  TGL_FE_GF_DemoMark *m = &TGL_FE_GF_demoMark;
  memset(m, 0, sizeof *m);
  m->hash = TGL_FE_GF_demoHash;
  m->frame = _TGL_frame;
  m->length = TGL_FE_GF_demoAt;
  m->hasLast = TGL_FE_GF_demoHasLast;
  m->lastFrame = TGL_FE_GF_demoHasLast ? TGL_FE_GF_demoLastFrame : 0;
  m->skipped = TGL_FE_GF_demoSkippedLines;
  m->buttons = TGL_FE_GF_buttonStates;
  return 1;
}

uint8_t TGL_FE_GF_demoOpenForResume(void) {
  uint8_t result = TGL_FE_GF_demoFileOpen(TGL_FE_GF_FILE_READ);
  if (result == TGL_FE_GF_FILE_OK) {
    TGL_FE_GF_startTracking();
    return 1;
  }
  TGL_FE_GF_noReplay();
  if (result == TGL_FE_GF_FILE_MISSING) {
    // The first start: a game recorded from frame 0.
    TGL_FE_GF_startRecording(0);
  } else {
    // Never emptied: a demo that cannot be read may still hold a game.
    if (result == TGL_FE_GF_FILE_FAILED) TGL_FE_GF_printLine("couldn't open demo file for reading");
    TGL_FE_GF_setOption('r', 0);
  }
  return 0;
}

uint8_t TGL_FE_GF_demoCheckMark(const TGL_FE_GF_DemoMark *mark) {
  while (TGL_FE_GF_demoAt < mark->length)
    if (TGL_FE_GF_nextByte() < 0) return 0;
  if (TGL_FE_GF_demoHash != mark->hash) return 0;
  // The first record after the mark must apply in the mark's frame or
  // later, as it does in a replay from frame 0: one record a frame, each in
  // its own frame or, when that has passed, in the frame after the record
  // before it.
  char line[TGL_FE_GF_DEMO_LINE_MAX + 1];
  int16_t length;
  TGL_FE_GF_peekAny = 0;
  TGL_FE_GF_peekSkipped = 0;
  TGL_FE_GF_peekOpenLine = 0;
  while ((length = TGL_FE_GF_readDemoLine(line, &TGL_FE_GF_peekOpenLine)) >= 0) {
    if (TGL_FE_GF_parseDemoRecord(line, (uint16_t)length, &TGL_FE_GF_peekFrame,
                                  &TGL_FE_GF_peekButtons)) {
      TGL_FE_GF_peekAny = 1;
      break;
    }
    TGL_FE_GF_peekSkipped++;
  }
  if (!TGL_FE_GF_peekAny) return 1;
  uint64_t applied = TGL_FE_GF_peekFrame;
  if (mark->hasLast && applied <= mark->lastFrame) applied = (uint64_t)mark->lastFrame + 1;
  return applied >= mark->frame;
}

void TGL_FE_GF_demoContinueAtMark(void) {
  const TGL_FE_GF_DemoMark *m = &TGL_FE_GF_demoMark;
  TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_REWIND;
  TGL_FE_GF_buttonStates = m->buttons;
  TGL_FE_GF_demoHasLast = m->hasLast;
  TGL_FE_GF_demoLastFrame = m->lastFrame;
  TGL_FE_GF_demoSkippedLines = m->skipped + TGL_FE_GF_peekSkipped;
  TGL_FE_GF_demoOpenLine = TGL_FE_GF_peekOpenLine;
  TGL_FE_GF_demoRewindFrames = 0;
  if (TGL_FE_GF_peekAny) {
    TGL_FE_GF_demoNextFrame = TGL_FE_GF_peekFrame;
    TGL_FE_GF_demoNextButtons = TGL_FE_GF_peekButtons;
    TGL_FE_GF_demoPending = 1;
  } else {
    TGL_FE_GF_endReplay();
  }
}

uint8_t TGL_FE_GF_demoReplayAll(void) {
  if (TGL_FE_GF_restartReading() == TGL_FE_GF_FILE_OK && TGL_FE_GF_startReading()) return 1;
  TGL_FE_GF_demoFileClose();
  TGL_FE_GF_printLine("couldn't open demo file for reading");
  TGL_FE_GF_noReplay();
  TGL_FE_GF_setOption('r', 0);
  return 0;
}

void TGL_FE_GF_resetDemo(void) {
  TGL_FE_GF_demoFileClose();
  TGL_FE_GF_demoMode = TGL_FE_GF_DEMO_OFF;
  TGL_FE_GF_demoNextFrame = 0;
  TGL_FE_GF_demoNextButtons = 0;
  TGL_FE_GF_buttonStates = 0;
  TGL_FE_GF_demoSkippedLines = 0;
  TGL_FE_GF_demoRewindFrames = 0;
  TGL_FE_GF_demoPending = 0;
  TGL_FE_GF_demoLastFrame = 0;
  TGL_FE_GF_demoHasLast = 0;
  TGL_FE_GF_demoOpenLine = 0;
  TGL_FE_GF_demoReplayFrame = 0;
  TGL_FE_GF_demoWritten = 0;
  TGL_FE_GF_demoReleasedAt = 0;
  TGL_FE_GF_startTracking();
  TGL_FE_GF_peekAny = 0;
  TGL_FE_GF_peekFrame = 0;
  TGL_FE_GF_peekButtons = 0;
  TGL_FE_GF_peekSkipped = 0;
  TGL_FE_GF_peekOpenLine = 0;
  memset(&TGL_FE_GF_demoMark, 0, sizeof TGL_FE_GF_demoMark);
}
