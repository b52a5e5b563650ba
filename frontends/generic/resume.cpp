// Keeping the game and coming back to it: the layer's list of a snapshot,
// the resume at start-up, the keeping while a -H run records.
#include <string.h>

#include "tgl_generic.h"
#include "tgl_gf_resume.h"
#include "tgl_gf_state.h"

// This run keeps its game (-H and recording).
static uint8_t TGL_FE_GF_keeping;
// This run is a resume (-H alone).
static uint8_t TGL_FE_GF_resuming;
// The resume loaded a snapshot / replays the demo, and has not been kept
// since.
static uint8_t TGL_FE_GF_resumedFromSnapshot;
static uint8_t TGL_FE_GF_replayedToResume;
// The frame at which the game was last kept (or the run started), and the
// time of the first pass that ran frames after it (with unkept set).
static uint32_t TGL_FE_GF_keptFrame;
static uint8_t TGL_FE_GF_unkept;
static uint32_t TGL_FE_GF_unkeptSince;
static uint8_t TGL_FE_GF_keepFailureSaid;
// The build's identity, in the snapshot (written just before it is taken).
static uint32_t TGL_FE_GF_snapshotProgram;
// FNV-1a of every other byte of the snapshot, set in the bytes once they are
// taken: a snapshot damaged anywhere (on the disk, by hand) is not used,
// also where its values would pass every list's check and so resume a game
// that is not the demo's.
static uint64_t TGL_FE_GF_snapshotSum;
// A snapshot, read or to be written.
static uint8_t TGL_FE_GF_snapshot[TGL_FE_GF_SNAPSHOT_CAPACITY];

// The layer's state that lasts from one frame to the next and that the
// library's and the client's lists leave out: the screen (kept whole: a
// client may leave pixels of earlier frames standing), the current sound,
// the demo's mark and the build. The save memory's copy is not in it: the
// save file holds it, and is read as in any run. The keys, the clock and a
// GIF recording are the run's own.
static constexpr TGL_StateBlock TGL_FE_GF_snapshotBlocks[] = {
    {TGL_FE_GF_screen, sizeof TGL_FE_GF_screen},
    {&SDL_currentSound, sizeof SDL_currentSound},
    {&SDL_soundPosition, sizeof SDL_soundPosition},
    {&TGL_FE_GF_demoMark, sizeof TGL_FE_GF_demoMark},
    {&TGL_FE_GF_snapshotProgram, sizeof TGL_FE_GF_snapshotProgram},
    {&TGL_FE_GF_snapshotSum, sizeof TGL_FE_GF_snapshotSum},
};

// Positions in the list, for the check and the resume.
#define TGL_FE_GF_AT_SOUND 1
#define TGL_FE_GF_AT_POSITION 2
#define TGL_FE_GF_AT_MARK 3
#define TGL_FE_GF_AT_PROGRAM 4
#define TGL_FE_GF_AT_SUM 5
static_assert(TGL_FE_GF_snapshotBlocks[TGL_FE_GF_AT_SOUND].data == &SDL_currentSound &&
                  TGL_FE_GF_snapshotBlocks[TGL_FE_GF_AT_POSITION].data == &SDL_soundPosition &&
                  TGL_FE_GF_snapshotBlocks[TGL_FE_GF_AT_MARK].data == &TGL_FE_GF_demoMark &&
                  TGL_FE_GF_snapshotBlocks[TGL_FE_GF_AT_PROGRAM].data ==
                      &TGL_FE_GF_snapshotProgram &&
                  TGL_FE_GF_snapshotBlocks[TGL_FE_GF_AT_SUM].data == &TGL_FE_GF_snapshotSum,
              "the check reads each value at its place in the list");

// The screen's bytes are colours. The sound is the sample player's: none
// (-1) at position 0, or one of the four before its end. The mark is one
// the demo module writes.
static uint8_t TGL_FE_GF_snapshotValid(const uint8_t *const *candidates) {
  int8_t sound;
  uint16_t position;
  TGL_FE_GF_DemoMark mark;
  memcpy(&sound, candidates[TGL_FE_GF_AT_SOUND], sizeof sound);
  memcpy(&position, candidates[TGL_FE_GF_AT_POSITION], sizeof position);
  memcpy(&mark, candidates[TGL_FE_GF_AT_MARK], sizeof mark);
  if (sound < -1 || sound >= TGL_SOUND_COUNT) return 0;
  if (sound == -1 ? position != 0 : position >= TGL_SOUND_LENGTH) return 0;
  return TGL_FE_GF_demoMarkValid(&mark);
}

static const TGL_FE_GF_StateOwn TGL_FE_GF_snapshotOwn = {
    TGL_FE_GF_snapshotBlocks,
    (uint8_t)(sizeof TGL_FE_GF_snapshotBlocks / sizeof TGL_FE_GF_snapshotBlocks[0]),
    TGL_FE_GF_SNAPSHOT_LAYOUT, TGL_FE_GF_snapshotValid};

// The sum of a snapshot of size bytes in TGL_FE_GF_snapshot: FNV-1a over
// every byte but its own; *at is set to where it lies.
static uint64_t TGL_FE_GF_snapshotSumOf(size_t size, size_t *at) {
  *at = (size_t)(TGL_FE_GF_stateBlock(&TGL_FE_GF_snapshotOwn, TGL_FE_GF_snapshot, size, 2,
                                      TGL_FE_GF_AT_SUM) -
                 TGL_FE_GF_snapshot);
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; i++)
    if (i < *at || i >= *at + sizeof TGL_FE_GF_snapshotSum)
      hash = (hash ^ TGL_FE_GF_snapshot[i]) * 1099511628211ull;
  return hash;
}

// "WHAT NAME.state REST" as a status line.
static void TGL_FE_GF_snapshotLine(const char *what, const char *rest) {
  char line[96 + 2 * TGL_FE_GF_NAME_SIZE];
  char *end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(line, what), TGL_FE_GF_stateFileName());
  TGL_FE_GF_appendText(end, rest);
  TGL_FE_GF_printLine(line);
}

// The library's frame counter among a state's candidate bytes, or null.
static const uint8_t *TGL_FE_GF_snapshotFrame(size_t size) {
  const TGL_StateBlock *blocks;
  uint8_t count = TGL_FE_state(&blocks);
  for (uint8_t i = 0; i < count; i++)
    if (blocks[i].data == &_TGL_frame && blocks[i].size == sizeof _TGL_frame)
      return TGL_FE_GF_stateBlock(&TGL_FE_GF_snapshotOwn, TGL_FE_GF_snapshot, size, 0, i);
  return 0;
}

// With the demo file open for reading at its start: loads the snapshot when
// it is this build's, of this demo, and every owner accepts it; the replay
// then goes on from its mark. 1 when it did; 0 with nothing changed but the
// file's position. *found is set when a snapshot was there to read.
static uint8_t TGL_FE_GF_resumeFromSnapshot(uint8_t *found) {
  int32_t read = TGL_FE_GF_stateFileRead(TGL_FE_GF_snapshot, sizeof TGL_FE_GF_snapshot);
  *found = read >= 0;
  size_t size = TGL_FE_GF_stateSize(&TGL_FE_GF_snapshotOwn);
  if (read < 0 || (size_t)read != size) return 0;
  size_t sumAt;
  uint64_t sum = TGL_FE_GF_snapshotSumOf(size, &sumAt), kept;
  memcpy(&kept, TGL_FE_GF_snapshot + sumAt, sizeof kept);
  if (kept != sum || !TGL_FE_GF_checkState(&TGL_FE_GF_snapshotOwn, TGL_FE_GF_snapshot, size))
    return 0;
  TGL_FE_GF_DemoMark mark;
  uint32_t frame, program;
  const uint8_t *frameAt = TGL_FE_GF_snapshotFrame(size);
  if (!frameAt) return 0;
  memcpy(&frame, frameAt, sizeof frame);
  memcpy(
      &mark,
      TGL_FE_GF_stateBlock(&TGL_FE_GF_snapshotOwn, TGL_FE_GF_snapshot, size, 2, TGL_FE_GF_AT_MARK),
      sizeof mark);
  memcpy(&program,
         TGL_FE_GF_stateBlock(&TGL_FE_GF_snapshotOwn, TGL_FE_GF_snapshot, size, 2,
                              TGL_FE_GF_AT_PROGRAM),
         sizeof program);
  if (frame != mark.frame || program != TGL_FE_GF_programIdentity()) return 0;
  if (!TGL_FE_GF_demoCheckMark(&mark)) return 0;
  if (!TGL_FE_GF_loadState(&TGL_FE_GF_snapshotOwn, TGL_FE_GF_snapshot, size)) return 0;
  char rest[48];
  TGL_FE_GF_appendText(TGL_FE_GF_uintToStr(mark.frame, TGL_FE_GF_appendText(rest, " at frame ")),
                       ")");
  char line[96 + 2 * TGL_FE_GF_NAME_SIZE];
  char *end = TGL_FE_GF_appendText(line, "continuing the game of ");
  end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, TGL_FE_GF_demoFileName()), " (");
  TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, TGL_FE_GF_stateFileName()), rest);
  TGL_FE_GF_printLine(line);
  TGL_FE_GF_demoContinueAtMark();
  return 1;
}

void TGL_FE_GF_chooseResume(void) {
  const uint8_t *p = TGL_FE_GF_parameters;
  TGL_FE_GF_resuming = (uint8_t)(p['H'] && !p['r'] && !p['p'] && !p['P'] && !p['l']);
  if (TGL_FE_GF_resuming) TGL_FE_GF_setOption('l', 1);
}

void TGL_FE_GF_startDemoOrResume(void) {
  TGL_FE_GF_keeping = (uint8_t)(TGL_FE_GF_parameters['H'] && TGL_FE_GF_parameters['r']);
  if (!TGL_FE_GF_resuming) {
    TGL_FE_GF_demoStart();
  } else if (TGL_FE_GF_demoOpenForResume()) {
    uint8_t found;
    if (TGL_FE_GF_resumeFromSnapshot(&found)) {
      TGL_FE_GF_resumedFromSnapshot = 1;
    } else {
      char line[96 + 2 * TGL_FE_GF_NAME_SIZE];
      char *end = TGL_FE_GF_appendText(line, "continuing the game of ");
      end = TGL_FE_GF_appendText(TGL_FE_GF_appendText(end, TGL_FE_GF_demoFileName()),
                                 found ? " by replaying it (" : " by replaying it (no readable ");
      end = TGL_FE_GF_appendText(end, TGL_FE_GF_stateFileName());
      TGL_FE_GF_appendText(end, found ? " does not fit it or this build)" : ")");
      TGL_FE_GF_printLine(line);
      TGL_FE_GF_replayedToResume = TGL_FE_GF_demoReplayAll();
    }
  }
  TGL_FE_GF_keptFrame = _TGL_frame;
  TGL_FE_GF_unkept = 0;
}

uint8_t TGL_FE_GF_resumedPicture(void) {
  return (uint8_t)(TGL_FE_GF_resumedFromSnapshot && !TGL_FE_GF_demoRewinding());
}

uint8_t TGL_FE_GF_keepGame(void) {
  if (!TGL_FE_GF_keeping || !TGL_FE_GF_demoHold()) return 0;
  TGL_FE_GF_keptFrame = _TGL_frame;
  TGL_FE_GF_unkept = 0;
  TGL_FE_GF_replayedToResume = 0;
  // The snapshot names demo bytes: they are made durable first.
  size_t size = TGL_FE_GF_stateSize(&TGL_FE_GF_snapshotOwn);
  uint8_t kept = TGL_FE_GF_demoFileSync() == TGL_FE_GF_FILE_OK && TGL_FE_GF_takeDemoMark() &&
                 size <= sizeof TGL_FE_GF_snapshot;
  if (kept) {
    TGL_FE_GF_snapshotProgram = TGL_FE_GF_programIdentity();
    TGL_FE_GF_snapshotSum = 0;
    kept = TGL_FE_GF_saveState(&TGL_FE_GF_snapshotOwn, TGL_FE_GF_snapshot, size);
    if (kept) {
      size_t sumAt;
      uint64_t sum = TGL_FE_GF_snapshotSumOf(size, &sumAt);
      memcpy(TGL_FE_GF_snapshot + sumAt, &sum, sizeof sum);
      kept = TGL_FE_GF_stateFileWrite(TGL_FE_GF_snapshot, (uint32_t)size) == TGL_FE_GF_FILE_OK;
    }
  }
  if (!kept && !TGL_FE_GF_keepFailureSaid) {
    TGL_FE_GF_keepFailureSaid = 1;
    char rest[16 + TGL_FE_GF_NAME_SIZE];
    TGL_FE_GF_appendText(TGL_FE_GF_appendText(rest, ": the next start replays "),
                         TGL_FE_GF_demoFileName());
    TGL_FE_GF_snapshotLine("couldn't write ", rest);
  }
  return kept;
}

void TGL_FE_GF_keepAfterPass(uint32_t time) {
  if (!TGL_FE_GF_keeping || TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_RECORD) return;
  // A resume that had to replay is kept as soon as it stands: the next start
  // is then instant.
  if (TGL_FE_GF_replayedToResume) {
    TGL_FE_GF_keepGame();
    return;
  }
  if (_TGL_frame == TGL_FE_GF_keptFrame) return;
  if (!TGL_FE_GF_unkept) {
    TGL_FE_GF_unkept = 1;
    TGL_FE_GF_unkeptSince = time;
  }
  // The frames of the pass that reaches the limit are in it: the play not
  // yet kept never spans more than the limit.
  if ((int32_t)(time - TGL_FE_GF_unkeptSince) >=
      (int32_t)(TGL_FE_GF_KEEP_EVERY_MS - TGL_FE_GF_framePeriod()))
    TGL_FE_GF_keepGame();
}

void TGL_FE_GF_keepAfterFrame(void) {
  // A resume that had to replay is kept at the end of its pass.
  if (!TGL_FE_GF_keeping || TGL_FE_GF_demoMode != TGL_FE_GF_DEMO_RECORD ||
      TGL_FE_GF_demoRewinding() || TGL_FE_GF_replayedToResume)
    return;
  // The pass's clock cannot bound the frames of one pass that catches up
  // (a busy machine runs several at once): counted in frames at the speed in
  // force, the play not yet kept never spans more than the limit either.
  if ((_TGL_frame - TGL_FE_GF_keptFrame) * TGL_FE_GF_framePeriod() >= TGL_FE_GF_KEEP_EVERY_MS)
    TGL_FE_GF_keepGame();
}

void TGL_FE_GF_keepAtEnd(void) {
  if (TGL_FE_GF_keeping && _TGL_frame != TGL_FE_GF_keptFrame) TGL_FE_GF_keepGame();
}

void TGL_FE_GF_resetResume(void) {
  TGL_FE_GF_keeping = 0;
  TGL_FE_GF_resuming = 0;
  TGL_FE_GF_resumedFromSnapshot = 0;
  TGL_FE_GF_replayedToResume = 0;
  TGL_FE_GF_keptFrame = 0;
  TGL_FE_GF_unkept = 0;
  TGL_FE_GF_unkeptSince = 0;
  TGL_FE_GF_keepFailureSaid = 0;
  TGL_FE_GF_snapshotProgram = 0;
  TGL_FE_GF_snapshotSum = 0;
  memset(TGL_FE_GF_snapshot, 0, sizeof TGL_FE_GF_snapshot);
}
