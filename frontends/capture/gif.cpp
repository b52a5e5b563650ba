// Animated GIF output through giflib, streamed into a temporary file of the
// recording's own that takes its final name when the recording ends: a
// killed program leaves at most the temporary file, never a broken GIF
// under a final name, and two recordings never share a file.
#include <errno.h>
#include <gif_lib.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tgl.h"
#include "tgl_capture.h"
#include "tgl_posix.h"

// Encodes console screens through giflib into one temporary file whose state is static, so a
// single recording exists at a time. Starting creates the file and writes the header, frames pass
// through the output callback to the descriptor, and finishing closes the file before naming it. A
// pending file with an encoder takes frames; one without an encoder is complete and waits to be
// named, aborted or forgotten.
static GifFileType *TGL_FE_CAP_gif;
static int TGL_FE_CAP_gifFd = -1;
static uint8_t TGL_FE_CAP_gifScale;
static uint32_t TGL_FE_CAP_gifFrameCount;
static uint8_t TGL_FE_CAP_gifWriteFailed;
// The temporary file, while there is one: open while frames are added, then
// complete until it has a name.
static char TGL_FE_CAP_gifTemporary[TGL_FE_POSIX_PATH_SIZE];
static uint8_t TGL_FE_CAP_gifPending;

static int TGL_FE_CAP_gifOutput(GifFileType *gif, const GifByteType *bytes, int length) {
  (void)gif;
  int done = 0;
  while (done < length) {
    // A write may take fewer bytes than asked, so the rest is offered again from done.
    ssize_t n = write(TGL_FE_CAP_gifFd, bytes + done, (size_t)(length - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The flag stays set until the next start, so a failure also counts where a giflib result is
      // not checked.
      TGL_FE_CAP_gifWriteFailed = 1;
      return 0;
    }
    done += (int)n;
  }
  return length;
}

// Closes whatever is open; the temporary file stays unless removed.
static uint8_t TGL_FE_CAP_gifClose(void) {
  uint8_t ok = !TGL_FE_CAP_gifWriteFailed;
  if (TGL_FE_CAP_gif) {
    int error = 0;
    if (EGifCloseFile(TGL_FE_CAP_gif, &error) != GIF_OK) ok = 0;
    TGL_FE_CAP_gif = NULL;
  }
  // Checked again because closing the encoder writes the last bytes through the callback, which
  // may fail only now.
  if (TGL_FE_CAP_gifWriteFailed) ok = 0;
  if (TGL_FE_CAP_gifFd >= 0) {
    if (ok && fsync(TGL_FE_CAP_gifFd) != 0) ok = 0;
    if (close(TGL_FE_CAP_gifFd) != 0) ok = 0;
    // Back to -1, so that an abort after a failed close does not close the descriptor twice.
    TGL_FE_CAP_gifFd = -1;
  }
  return ok;
}

void TGL_FE_CAP_gifAbort(void) {
  TGL_FE_CAP_gifClose();
  if (TGL_FE_CAP_gifPending) unlink(TGL_FE_CAP_gifTemporary);
  TGL_FE_CAP_gifPending = 0;
}

void TGL_FE_CAP_gifForget(void) {
  // Does nothing while frames can still be added: the open recording keeps its claim on the file.
  if (!TGL_FE_CAP_gif) TGL_FE_CAP_gifPending = 0;
}

uint8_t TGL_FE_CAP_gifStart(const char *name, uint8_t scale) {
  if (TGL_FE_CAP_gifPending || scale < 1 || scale > TGL_FE_CAP_SCALE_MAX) return 0;
  // The umask can only be read by setting it, so it is put back at once. With 022 the file gets
  // 0666 & ~022 = 0644.
  mode_t mask = umask(0);
  umask(mask);
  TGL_FE_CAP_gifFd = TGL_FE_POSIX_createTemporary(
      name, (uint32_t)(0666 & ~mask), TGL_FE_CAP_gifTemporary, sizeof TGL_FE_CAP_gifTemporary);
  if (TGL_FE_CAP_gifFd < 0) return 0;
  // From here a failure must go through the abort, which removes the file.
  TGL_FE_CAP_gifPending = 1;
  TGL_FE_CAP_gifWriteFailed = 0;
  TGL_FE_CAP_gifFrameCount = 0;
  TGL_FE_CAP_gifScale = scale;

  int error = 0;
  TGL_FE_CAP_gif = EGifOpen(NULL, TGL_FE_CAP_gifOutput, &error);
  GifColorType colors[256];
  for (int i = 0; i < 256; i++)
    TGL_colorToRGB((uint8_t)i, &colors[i].Red, &colors[i].Green, &colors[i].Blue);
  ColorMapObject *map = GifMakeMapObject(256, colors);
  int side = TGL_SCREEN_WIDTH * scale;
  uint8_t ok = TGL_FE_CAP_gif && map;
  if (ok) {
    EGifSetGifVersion(TGL_FE_CAP_gif, true);
    ok = EGifPutScreenDesc(TGL_FE_CAP_gif, side, side, 8, 0, map) == GIF_OK;
  }
  // The application extension that makes viewers loop for ever.
  static const GifByteType loopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loopForever[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(TGL_FE_CAP_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(TGL_FE_CAP_gif, sizeof loopName, loopName) == GIF_OK &&
       EGifPutExtensionBlock(TGL_FE_CAP_gif, sizeof loopForever, loopForever) == GIF_OK &&
       EGifPutExtensionTrailer(TGL_FE_CAP_gif) == GIF_OK;
  // giflib keeps its own copy of the palette, so this one is freed on success and failure alike.
  if (map) GifFreeMapObject(map);
  if (!ok) {
    TGL_FE_CAP_gifAbort();
    return 0;
  }
  return 1;
}

uint8_t TGL_FE_CAP_gifRecording(void) {
  return TGL_FE_CAP_gif != NULL;
}

uint32_t TGL_FE_CAP_gifFrames(void) {
  return TGL_FE_CAP_gifFrameCount;
}

uint8_t TGL_FE_CAP_gifAddFrame(const uint8_t *screen) {
  if (!TGL_FE_CAP_gif) return 0;
  // 4 hundredths of a second: exactly 25 frames per second.
  GraphicsControlBlock control;
  memset(&control, 0, sizeof control);
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.DelayTime = 4;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  int side = TGL_SCREEN_WIDTH * TGL_FE_CAP_gifScale;
  uint8_t ok = EGifPutExtension(TGL_FE_CAP_gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
               EGifPutImageDesc(TGL_FE_CAP_gif, 0, 0, side, side, false, NULL) == GIF_OK;
  static GifPixelType row[TGL_SCREEN_WIDTH * TGL_FE_CAP_SCALE_MAX];
  for (int y = 0; ok && y < side; y++) {
    // Integer division repeats each source row scale times: at scale 2, output rows 4 and 5 both
    // read source row 2, at offset 128.
    const uint8_t *source = screen + (y / TGL_FE_CAP_gifScale) * TGL_SCREEN_WIDTH;
    for (int x = 0; x < side; x++) row[x] = source[x / TGL_FE_CAP_gifScale];
    ok = EGifPutLine(TGL_FE_CAP_gif, row, side) == GIF_OK;
  }
  if (!ok || TGL_FE_CAP_gifWriteFailed) {
    TGL_FE_CAP_gifAbort();
    return 0;
  }
  TGL_FE_CAP_gifFrameCount++;
  return 1;
}

uint8_t TGL_FE_CAP_gifFinish(const char *name, uint8_t replace) {
  if (!TGL_FE_CAP_gifPending) return TGL_FE_GF_FILE_FAILED;
  // After a refused name the encoder is already closed, so a second call skips this and goes
  // straight to naming.
  if (TGL_FE_CAP_gif && !TGL_FE_CAP_gifClose()) {
    TGL_FE_CAP_gifAbort();
    return TGL_FE_GF_FILE_FAILED;
  }
  uint8_t result = replace ? TGL_FE_POSIX_replaceName(TGL_FE_CAP_gifTemporary, name)
                           : TGL_FE_POSIX_claimName(TGL_FE_CAP_gifTemporary, name);
  // Any other result leaves the file pending: it can be named again, and no new recording starts
  // until it is named, aborted or forgotten.
  if (result == TGL_FE_GF_FILE_OK) TGL_FE_CAP_gifPending = 0;
  return result;
}

const char *TGL_FE_CAP_gifTemporaryName(void) {
  return TGL_FE_CAP_gifPending ? TGL_FE_CAP_gifTemporary : NULL;
}
