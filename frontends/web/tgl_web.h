// The browser front-end, inside the WebAssembly module.
//
// The module holds the library, the game, the front-end layer and this
// small platform of the layer. The page's script (ramplet.js) owns the
// browser side: the clock, the title, the files (the demo in memory, the
// save bytes in localStorage under the save file's name, screenshots as
// downloads; in the tab that keeps the game, the demo and the snapshot in
// localStorage too, and the build's identity), the status lines and the GIF
// encoder are calls of the platform's table, which the module imports from the script under their
// own names (module "env", imports.txt); keys, the picture and the sound
// samples go through the entries below, which the module exports under
// their own names. Everything runs on the page's main thread, the sound
// samples too.
#ifndef TGL_WEB_H
#define TGL_WEB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The script's clock in microseconds (performance.now), imported from it.
uint32_t TGL_FE_WEB_microseconds(void);
// A rewind yields to the page once a pass has run it this long (us), so the
// page's main thread stays free; the script runs the next pass in its next
// animation frame.
#define TGL_FE_WEB_REWIND_SLICE_US 8000

// GIF recording (key G): the layer decides which frames are recorded, their
// name and when the recording ends; the script's GIF encoder makes the file.
// Both imported from the script.
// Adds the screen (64 x 64 colour indices) as frame index of the recording;
// index 0 starts a new GIF: 128 x 128 (2 x, nearest neighbour), the 256
// colours of TGL_FE_WEB_colors as its global palette, looping, 4/100 s per
// frame. 0 when the frame could not be added (the recording is dropped).
uint8_t TGL_FE_WEB_gifFrame(const uint8_t *screen, uint32_t index);
// Ends the recording: with a name, the GIF is completed and handed out
// under it (the page downloads it), and the result is 1 when it was; with
// null the recording is dropped.
uint8_t TGL_FE_WEB_gifEnd(const char *name);
// Bytes of the argument buffer: the program's arguments, each ended by a NUL.
#define TGL_FE_WEB_ARGUMENT_BUFFER_SIZE 256
// Arguments kept of the buffer, the program name included.
#define TGL_FE_WEB_ARGUMENT_MAX 16
// Side of the largest picture: 128 with Scale2x, else 64.
#define TGL_FE_WEB_PICTURE_SIDE_MAX (2 * TGL_SCREEN_WIDTH)
// Samples one call of TGL_FE_WEB_fillSamples can make.
#define TGL_FE_WEB_SAMPLE_BUFFER_SIZE 4096

// Where the script writes the arguments before TGL_FE_WEB_start.
char *TGL_FE_WEB_argumentBuffer(void);
// The game's name (TGL_FE_GF_name), NUL-ended: the page's storage key, its
// download names and its lock are named after it.
const char *TGL_FE_WEB_name(void);
// The layer's start-up (TGL_FE_GF_startUp) with the options from the first
// length bytes of the argument buffer, for a page (with touch set, one with
// touch controls): 0 after the help text of -h, else 1.
uint8_t TGL_FE_WEB_start(uint32_t length, uint8_t touch);
// What the layer tells the player over the picture (tgl_gf_notice.h), each
// text "" when not shown: imported from the script, which lays it over the
// canvas (never into the picture). Called at start-up and on every change.
void TGL_FE_WEB_showOverlay(const char *notice, const char *paused, const char *controls,
                            uint8_t recording);
// The layer's pass at time (ms on the script's clock): 1 when the picture
// is to be shown anew (TGL_FE_WEB_present). A rewind runs in slices of
// TGL_FE_WEB_REWIND_SLICE_US: a pass that yields inside it returns 0, and
// the next pass goes on with it. 0 once the run has ended.
uint8_t TGL_FE_WEB_pass(uint32_t time);
// Non-zero while the run goes on (TGL_FE_GF_running).
uint8_t TGL_FE_WEB_running(void);
// The layer's shut-down: a GIF recording ended (and saved), the demo's end
// record, the demo file closed, the line "ending NAME".
void TGL_FE_WEB_end(void);
// Keeps the game now (TGL_FE_GF_keepGame), in a run that keeps it (-H and
// recording): the script calls it when the page is hidden or goes, so that
// the next load continues from this very frame. 1 when the snapshot was
// written.
uint8_t TGL_FE_WEB_keep(void);

// A key character (see TGL_FE_GF_keyPressed) went down (down 1) or up
// (down 0) on the keyboard (source 0), the game controller (source 1) or
// the page's touch controls (source 2). Each source holds its keys on its
// own, so one never releases a key that another holds. A key goes down once
// however long it is held; a tap between two frames is still seen once.
void TGL_FE_WEB_setKey(uint8_t keyChar, uint8_t source, uint8_t down);
#define TGL_FE_WEB_KEY_SOURCES 3

// Writes the screen as RGBA bytes to TGL_FE_WEB_pixels (through Scale2x
// with -u) and returns the side of the picture, 64 or 128.
uint16_t TGL_FE_WEB_present(void);
// The picture that TGL_FE_WEB_present wrote: side x side RGBA pixels.
const uint8_t *TGL_FE_WEB_pixels(void);
// The console screen, 64 x 64 RGB332 bytes.
const uint8_t *TGL_FE_WEB_screen(void);
// Completed frames (the library's frame counter).
uint32_t TGL_FE_WEB_frame(void);
// 1 while the game is paused.
uint8_t TGL_FE_WEB_paused(void);
// 1 while a rewind has frames left to run (the run goes on).
uint8_t TGL_FE_WEB_rewinding(void);
// How far the rewind is, 0..1000 (TGL_FE_GF_rewindProgress).
uint16_t TGL_FE_WEB_rewindProgress(void);
// The 256 colour indices as RGBA bytes (TGL_colorToRGB, opaque), for the
// GIF's palette.
const uint8_t *TGL_FE_WEB_colors(void);
// Frames in the GIF recording so far, or -1 when none is going on.
int32_t TGL_FE_WEB_gifFrames(void);

// The record that would end the recording now (see TGL_FE_GF_demoEndRecord),
// TGL_FE_GF_DEMO_RECORD_SIZE bytes, or null when none is due: the page adds
// it to the demo it hands out, so that the copy replays up to the frame the
// page shows while the recording goes on.
const char *TGL_FE_WEB_demoEndRecord(void);

// Makes count (at most TGL_FE_WEB_SAMPLE_BUFFER_SIZE) samples of the
// layer's sound output (TGL_FE_GF_fillSound) at 8000 per second, signed
// 16-bit at the volume level, and returns where they are.
const int16_t *TGL_FE_WEB_fillSamples(uint32_t count);

#ifdef __cplusplus
}
#endif

#endif
