// What the window tells the player over the picture: the paused mark from
// the start with -S and at a replay's end, the notices of the front-end keys
// (there, then gone), the first start's hint, the controls screen of F1
// (shown, closed by any key, which does nothing else), at the default size
// and at scale 1; and that none of it reaches the game's screen: a
// screenshot taken while paused is the game's picture, and a demo recorded
// while notices and the controls screen showed replays to the same screen.
//
// The expected text is laid out by the layer's drawing helper
// (TGL_FE_GF_drawOverlay) from the test's own strings: the window's pixels
// under every lit font pixel must be exactly the text's colour, and where
// nothing is said every console pixel must be one uniform block.
#include <png.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"
#include "tgl_gf_notice.h"

// The test links the library for its font (through the in-memory
// front-end's hooks) and never runs a client of its own.
void TGL_init(void) {}
uint8_t TGL_loop(void) {
  return 0;
}

namespace {

const uint32_t TEST_OPAQUE = 0xFF000000u;

// What the overlay paints on a width x height window: the colour of every
// opaque fill (the text, the controls screen's plate), 1 under a
// see-through plate, 0 where it paints nothing.
struct TEST_Mask {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

void TEST_maskFill(void *context, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
  TEST_Mask *m = (TEST_Mask *)context;
  for (int32_t j = y; j < y + h; j++)
    for (int32_t i = x; i < x + w; i++) {
      if (i < 0 || j < 0 || i >= m->width || j >= m->height) continue;
      uint32_t &at = m->argb[(size_t)j * (size_t)m->width + (size_t)i];
      at = (argb & TEST_OPAQUE) == TEST_OPAQUE ? argb : (at > 1 ? at : 1);
    }
}

TEST_Mask TEST_mask(const TGL_FE_GF_Overlay &overlay, int width, int height) {
  TEST_Mask m;
  m.width = width;
  m.height = height;
  m.argb.assign((size_t)width * (size_t)height, 0);
  TGL_FE_GF_drawOverlay(&overlay, width, height, TEST_maskFill, &m);
  return m;
}

TGL_FE_GF_Overlay TEST_overlay(const char *notice, const char *paused = "",
                               const char *controls = "", uint8_t recording = 0) {
  TGL_FE_GF_Overlay o = {notice, paused, controls, recording};
  return o;
}

// The window shows exactly the overlay's opaque pixels (at least one), and
// no pixel of the text's white under its plates, nor in the lower half
// where it paints none.
bool TEST_showsOverlay(const TEST_Picture &p, const TGL_FE_GF_Overlay &overlay) {
  TEST_Mask m = TEST_mask(overlay, p.width, p.height);
  size_t lit = 0;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      size_t i = (size_t)y * (size_t)p.width + (size_t)x;
      const uint8_t *c = &p.rgb[i * 3];
      uint32_t rgb = ((uint32_t)c[0] << 16) | ((uint32_t)c[1] << 8) | c[2];
      uint32_t want = m.argb[i];
      if (want > 1) {
        if (rgb != (want & 0xFFFFFFu)) return false;
        lit++;
      } else if (rgb == 0xFFFFFFu && (want == 1 || y >= p.height / 2)) {
        // White, the text's colour, where no text is (the test client
        // draws none in the lower half).
        return false;
      }
    }
  return lit > 0;
}

// Nothing over the picture: every console pixel a uniform block of the
// window's scale (text is drawn at half of it).
bool TEST_onlyPicture(const TEST_Picture &p) {
  int scale = (p.width < p.height ? p.width : p.height) / 64;
  int left = (p.width - 64 * scale) / 2, top = (p.height - 64 * scale) / 2;
  if (scale < 2) return false;
  for (int y = 0; y < 64 * scale; y++)
    for (int x = 0; x < 64 * scale; x++) {
      const uint8_t *c = &p.rgb[((size_t)(top + y) * (size_t)p.width + (size_t)(left + x)) * 3];
      const uint8_t *first =
          &p.rgb[((size_t)(top + y / scale * scale) * (size_t)p.width +
                  (size_t)(left + x / scale * scale)) *
                 3];
      if (c[0] != first[0] || c[1] != first[1] || c[2] != first[2]) return false;
    }
  return true;
}

bool TEST_waitPicture(unsigned long window, const std::function<bool(const TEST_Picture &)> &check,
                      TEST_Picture *shown = nullptr) {
  TEST_Picture p;
  bool ok = TEST_waitUntil([&] { return TEST_grabWindow(window, &p) && check(p); });
  if (shown) *shown = p;
  return ok;
}

bool TEST_waitOverlay(unsigned long window, const TGL_FE_GF_Overlay &overlay) {
  return TEST_waitPicture(window, [&](const TEST_Picture &p) { return TEST_showsOverlay(p, overlay); });
}

bool TEST_waitOnlyPicture(unsigned long window) {
  return TEST_waitPicture(window, TEST_onlyPicture);
}

// Writes an RGB picture as a PNG file.
bool TEST_writePng(const char *name, const TEST_Picture &p) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)p.width;
  image.height = (png_uint_32)p.height;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, name, 0, p.rgb.data(), 0, nullptr) != 0;
}

const char TEST_PAUSED[] = "paused\nP to play";
const char TEST_HINT[] = "F1 shows the controls";
// The test client's controls screen: its buttons have no words of their
// own, the directions the default "move".
const char TEST_CONTROLS[] =
    "controls\n"
    "move: WSAD, arrows, pad\n"
    "A: J Y Z, pad X\n"
    "B: K X, pad Y B\n"
    "C: L C, pad A START\n"
    "P pause, T screenshot\n"
    "G GIF, U I volume -+\n"
    "N M speed -+, Esc quit\n"
    "F1 this screen\n"
    "any key closes it";

class Overlay : public TEST_E2E {
 protected:
  // A save file, so that the first start's hint does not show.
  void withSave() { TEST_writeFile(path("ramplet.sav"), std::string(32, '\0')); }
  // The next status line that starts with start (all of it).
  std::string status(const std::string &start) {
    std::string got;
    while (TEST_nextLine(&program, &got))
      if (got.rfind(start, 0) == 0) return got;
    return "<no line " + start + ">";
  }
  // The one screenshot this run wrote, once it is there.
  std::string screenshot() {
    std::vector<std::string> names;
    TEST_waitUntil([&] {
      names = TEST_listDir(dir, "ramplet_");
      return names.size() == 1 && names[0].size() > 4 &&
             names[0].compare(names[0].size() - 4, 4, ".ppm") == 0;
    });
    return names.size() == 1 ? path(names[0]) : "";
  }
};

// -S: from the very first picture the paused mark shows over the black
// screen, with the first start's hint above it; the hint goes, the mark
// stays; P takes the mark away, and the picture is the game's alone.
TEST_F(Overlay, PausedFromTheStartWithTheFirstStartHint) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-S"}));
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay(TEST_HINT, TEST_PAUSED)));
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", TEST_PAUSED)));
  // No frame ran: the game's screen is black above the band.
  TEST_Picture p;
  ASSERT_TRUE(TEST_grabWindow(program.window, &p));
  std::vector<uint8_t> screen = TEST_consoleScreen(p);
  for (int i = 0; i < 32 * 64; i++) ASSERT_EQ(screen[(size_t)i], 0) << i;
  ASSERT_TRUE(TEST_tapKey("p"));
  EXPECT_TRUE(TEST_waitOnlyPicture(program.window));
  quit(false);
}

// With a save file there is no hint: the first picture that shows the mark
// shows nothing else.
TEST_F(Overlay, NoHintWithASaveFile) {
  withSave();
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-S"}));
  TEST_Picture p;
  ASSERT_TRUE(TEST_waitPicture(program.window, [&](const TEST_Picture &q) {
    return TEST_showsOverlay(q, TEST_overlay("", TEST_PAUSED)) ||
           TEST_showsOverlay(q, TEST_overlay(TEST_HINT, TEST_PAUSED));
  }, &p));
  EXPECT_TRUE(TEST_showsOverlay(p, TEST_overlay("", TEST_PAUSED)));
  quit(false);
}

// Each front-end key's notice: its status line on standard output, and on
// the window the line and its detail, then gone.
TEST_F(Overlay, NoticesOfTheKeysShowThenGo) {
  withSave();
  struct Case {
    const char *key, *line, *notice;
  } cases[] = {
      {"i", "volume +", "volume +\nvolume 5 of 8"},
      {"u", "volume -", "volume -\nvolume 4 of 8"},
      {"m", "speed +", "speed +\nspeed 4 of 5"},
      {"n", "speed -", "speed -\nspeed 3 of 5"},
      {"t", "screenshot taken", ""},
  };
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-S"}));
  ASSERT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", TEST_PAUSED)));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(TEST_tapKey(c.key));
    EXPECT_EQ(status(c.line), c.line);
    // No frame ran (paused from the start): the screenshot is of frame 0.
    std::string notice = *c.notice ? c.notice : "screenshot taken\n" + TEST_screenshotName(0);
    EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay(notice.c_str(), TEST_PAUSED)));
    EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", TEST_PAUSED)));
  }
  quit(false);
}

// A GIF recording shows its mark for as long as it records, its notices at
// start and end.
TEST_F(Overlay, GifRecordingMark) {
  withSave();
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
  ASSERT_TRUE(TEST_tapKey("g"));
  std::string line = status("recording GIF ");
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay(line.c_str(), "", "", 1)));
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", "", "", 1)));
  ASSERT_TRUE(TEST_tapKey("g"));
  line = status("GIF saved: ");
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay(line.c_str())));
  EXPECT_TRUE(TEST_waitOnlyPicture(program.window));
  quit(false);
}

// F1 shows the controls screen over the whole picture; any key closes it
// and does nothing else: no screenshot, no pause, no quit, no button.
TEST_F(Overlay, ControlsScreenClosedByAnyKey) {
  withSave();
  struct Case {
    const char *key;
  } cases[] = {{"t"}, {"p"}, {"Escape"}, {"j"}, {"F1"}, {"Up"}};
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(TEST_tapKey("F1"));
    ASSERT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", "", TEST_CONTROLS)));
    ASSERT_TRUE(TEST_tapKey(c.key));
    EXPECT_TRUE(TEST_waitOnlyPicture(program.window));
  }
  // Still running, never paused, no file written, save byte 0 still 0.
  std::vector<uint8_t> screen;
  EXPECT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
    return TEST_e2eSaveByte(s, 0) == 0 && TEST_e2eFrame(s) > 0;
  }));
  EXPECT_EQ(TEST_listDir(dir, "ramplet_"), std::vector<std::string>{});
  quit(false);
}

// Scale 1, a 64 x 64 window: the hint, wrapped, and the mark in single
// window pixels; the controls screen cut at the bottom.
TEST_F(Overlay, ReadableAtScaleOne) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-s1", "-S"}));
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay(TEST_HINT, TEST_PAUSED)));
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", TEST_PAUSED)));
  ASSERT_TRUE(TEST_tapKey("F1"));
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", TEST_PAUSED, TEST_CONTROLS)));
  // Escape closes the controls screen; the next one quits.
  ASSERT_TRUE(TEST_tapKey("Escape"));
  EXPECT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", TEST_PAUSED)));
  quit(false);
}

// A replay's end pauses with -S: the mark shows there, and a screenshot
// taken then is the game's picture of the replay's last frame, as the
// window shows it above the band.
TEST_F(Overlay, ScreenshotWhilePausedIsTheGamesPicture) {
  withSave();
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(3, 0x10) + TEST_demoLine(40, 0));
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-p", "-S"}));
  EXPECT_TRUE(TEST_waitOverlay(program.window,
                               TEST_overlay("replaying inputs finished", TEST_PAUSED)));
  // Paused: the frame stands.
  TEST_Picture window;
  ASSERT_TRUE(TEST_grabWindow(program.window, &window));
  std::vector<uint8_t> shown = TEST_consoleScreen(window);
  uint32_t frame = TEST_e2eFrame(shown);
  EXPECT_GE(frame, 40u);
  ASSERT_TRUE(TEST_tapKey("t"));
  std::string name = screenshot();
  EXPECT_EQ(status("screenshot taken"), "screenshot taken");
  TEST_Picture shot;
  ASSERT_TRUE(TEST_readPpm(name, &shot));
  std::vector<uint8_t> file = TEST_consoleScreen(shot);
  EXPECT_EQ(TEST_e2eFrame(file), frame);
  // Above the band (the bottom quarter) the window is the screenshot.
  for (int i = 0; i < 48 * 64; i++) ASSERT_EQ(shown[(size_t)i], file[(size_t)i]) << i;
  // Nothing of the overlay in the file: the band's rows are the game's.
  for (int x = 0; x < 64; x++) EXPECT_NE(file[(size_t)(63 * 64 + x)], 0xFF) << x;
  quit(false);
}

// A demo recorded while notices and the controls screen showed replays to
// the same screen: the screenshot at the end of the recording and the one
// at the end of its replay are the same bytes.
TEST_F(Overlay, DemoRecordedUnderTheOverlayReplaysTheSame) {
  withSave();
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-r"}));
  ASSERT_TRUE(TEST_tapKey("i"));
  ASSERT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("volume +\nvolume 5 of 8")));
  ASSERT_TRUE(TEST_tapKey("j"));
  ASSERT_TRUE(TEST_tapKey("F1"));
  ASSERT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", "", TEST_CONTROLS)));
  ASSERT_TRUE(TEST_tapKey("k"));
  ASSERT_TRUE(TEST_waitOnlyPicture(program.window));
  ASSERT_TRUE(TEST_tapKey("j"));
  // Paused with no button held, the recording ends in the frame shown.
  ASSERT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
    return TEST_e2eSaveByte(s, 0) == 2 && TEST_e2eButton(s, TGL_BUTTON_A) == 0;
  }));
  ASSERT_TRUE(TEST_tapKey("p"));
  ASSERT_TRUE(TEST_waitOverlay(program.window, TEST_overlay("", TEST_PAUSED)));
  // Paused: the frame stands.
  TEST_Picture paused;
  ASSERT_TRUE(TEST_grabWindow(program.window, &paused));
  uint32_t frame = TEST_e2eFrame(TEST_consoleScreen(paused));
  ASSERT_TRUE(TEST_tapKey("t"));
  std::string recorded = TEST_readFile(screenshot());
  ASSERT_EQ(recorded.size(), 12301u);
  quit(false);

  reset();
  std::string replayDir = dir;
  dir = TEST_makeDir();
  TEST_writeFile(path("ramplet.rec"), TEST_readFile(replayDir + "/ramplet.rec"));
  withSave();
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-P", "-S"}));
  std::vector<uint8_t> replayed;
  ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
    return TEST_e2eFrame(s) == frame;
  }, &replayed)) << TEST_e2eFrame(replayed) << " " << frame;
  ASSERT_TRUE(TEST_tapKey("t"));
  EXPECT_EQ(TEST_readFile(screenshot()), recorded);
  quit(false);
}

// The picture of the README: ramplet paused at the end of docs/round.rec,
// in its default window. Run by the docs_desktop_paused_picture target with
// TEST_PICTURE naming the PNG to write.
TEST_F(Overlay, DISABLED_DesktopPausedPicture) {
  const char *out = getenv("TEST_PICTURE");
  ASSERT_TRUE(out && *out);
  withSave();
  TEST_writeFile(path("ramplet.rec"),
                 TEST_readFile(std::string(TEST_SOURCE_DIR) + "/docs/round.rec"));
  ASSERT_TRUE(launch(TEST_RAMPLET_EXE, {"-P", "-S"}));
  TEST_Picture p;
  // The mark alone, once the replay's notice has gone (the game's own
  // picture may hold white in its lower half).
  ASSERT_TRUE(TEST_waitPicture(program.window, [](const TEST_Picture &q) {
    return TEST_showsOverlay(q, TEST_overlay("", TEST_PAUSED)) &&
           !TEST_showsOverlay(q, TEST_overlay("replaying inputs finished", TEST_PAUSED));
  }, &p));
  ASSERT_TRUE(TEST_writePng(out, p));
  quit(false);
}

}  // namespace
