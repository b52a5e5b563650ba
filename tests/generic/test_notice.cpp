// What the layer tells the player over the picture, on the test platform
// with a set clock: each front-end key's notice with its detail, shown for
// TGL_FE_GF_NOTICE_MS from the pass that raised it; the first start's hint
// from the first pass; the overlay handed to the platform only when it
// changes, and the picture shown again with it; the paused mark; the
// controls screen of F1, under which no frame runs however long it shows,
// closed by any key that goes down, which is held back from the game and
// the front-end keys; its text for each key set; and that none of it
// touches the game's screen. Then the drawing helper's layout.
#include <string.h>

#include <string>
#include <vector>

#include "gf_test_platform.h"
#include "test_client.h"

namespace {

// What the platform was handed: each overlay as its texts, and presents.
std::vector<std::string> TEST_shown;
uint32_t TEST_presents;

std::string TEST_describe(const TGL_FE_GF_Overlay *o) {
  return std::string("notice=") + o->notice + "|paused=" + o->paused +
         "|controls=" + (*o->controls ? "shown" : "") + "|gif=" + (o->recording ? "1" : "0");
}

void TEST_overlayCall(const TGL_FE_GF_Overlay *o) {
  TEST_shown.push_back(TEST_describe(o));
}

void TEST_presentCall(const uint8_t *screen) {
  (void)screen;
  TEST_presents++;
}

TGL_FE_GF_Platform TEST_table;

class Notice : public ::testing::Test {
 protected:
  void SetUp() override {
    TEST_GF_reset();
    TEST_table = *TEST_GF_platform();
    TEST_table.overlay = TEST_overlayCall;
    TEST_table.present = TEST_presentCall;
    // No save file: the first start.
    TEST_table.saveFileRead = [](const char *, uint8_t *, uint8_t) -> uint8_t {
      return TGL_FE_GF_SAVE_MISSING;
    };
    TEST_shown.clear();
    TEST_presents = 0;
  }
  void TearDown() override { TEST_GF_reset(); }
  // Starts a run without a command line on the table.
  void start() {
    ASSERT_EQ(TGL_FE_GF_startUp(0, nullptr, &TEST_table), TGL_FE_GF_START_RUN);
  }
  // A key that goes down and up between two passes.
  void tap(uint8_t keyChar) { TGL_FE_GF_keyWentDown(keyChar); }
  std::string last() { return TEST_shown.empty() ? "<none>" : TEST_shown.back(); }
};

const char TEST_NOTHING[] = "notice=|paused=|controls=|gif=0";

TEST_F(Notice, EachKeysNoticeShowsForTwoSecondsFromItsPass) {
  const struct {
    uint8_t key;
    const char *notice;
  } cases[] = {
      {'i', "volume +\nvolume 5 of 8"},
      {'u', "volume -\nvolume 4 of 8"},
      {'u', "volume -\nvolume 3 of 8"},
      {'m', "speed +\nspeed 4 of 5"},
      {'n', "speed -\nspeed 3 of 5"},
      {'t', "screenshot taken\n"},
  };
  TEST_table.fileCreate = [](const char *, const uint8_t *, uint32_t, uint8_t) -> uint8_t {
    return TGL_FE_GF_FILE_OK;
  };
  start();
  uint32_t time = 0;
  ASSERT_EQ(TGL_FE_GF_pass(time), 1);
  EXPECT_EQ(TEST_shown.size(), 1u) << "the start-up's overlay";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.notice);
    time = TGL_FE_GF_nextFrameTime;
    // The screenshot is named after the frame at the key, before the
    // pass's frames.
    std::string notice = c.notice;
    if (c.key == 't') {
      char name[TGL_FE_GF_SCREENSHOT_NAME_SIZE];
      TGL_FE_GF_screenshotName("ramplet", _TGL_frame, 1, name);
      notice += name;
    }
    tap(c.key);
    TEST_shown.clear();
    TGL_FE_GF_pass(time);
    ASSERT_EQ(TEST_shown.size(), 1u);
    EXPECT_EQ(last(), "notice=" + notice + "|paused=|controls=|gif=0");
    // Still there just before its time is up, gone at it.
    TEST_shown.clear();
    TGL_FE_GF_pass(time + TGL_FE_GF_NOTICE_MS - 1);
    EXPECT_EQ(TEST_shown.size(), 0u);
    uint32_t gone = time + TGL_FE_GF_NOTICE_MS;
    TGL_FE_GF_pass(gone);
    EXPECT_EQ(last(), TEST_NOTHING);
    time = gone;
    // The frames due meanwhile: the next key is read in a due pass.
    while (TGL_FE_GF_frameDue(time)) TGL_FE_GF_pass(time);
  }
}

// A notice whose time is up in a pass that runs no frame: the picture is
// shown again, without it (at speed 1 the frames fall at 160 ms steps).
TEST_F(Notice, ItsEndShowsThePictureAgainInAPassWithoutFrames) {
  TGL_FE_GF_setOption('b', '1');
  start();
  TGL_FE_GF_pass(0);
  tap('i');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  uint32_t raised = TGL_FE_GF_nextFrameTime - 160;
  TGL_FE_GF_pass(raised + TGL_FE_GF_NOTICE_MS - 1);
  uint32_t gone = raised + TGL_FE_GF_NOTICE_MS;
  ASSERT_FALSE(TGL_FE_GF_frameDue(gone));
  uint32_t presents = TEST_presents;
  TEST_shown.clear();
  EXPECT_EQ(TGL_FE_GF_pass(gone), 0) << "no frame ran";
  ASSERT_EQ(TEST_shown.size(), 1u);
  EXPECT_EQ(TEST_presents, presents + 1);
  EXPECT_EQ(TEST_shown[0].find("notice=|"), 0u) << TEST_shown[0];
}

// A key at its limit prints nothing and shows nothing.
TEST_F(Notice, NoNoticeAtALimit) {
  TGL_FE_GF_setOption('v', '8');
  start();
  TGL_FE_GF_pass(0);
  TEST_shown.clear();
  tap('i');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  EXPECT_EQ(TEST_shown.size(), 0u);
}

// Without a save file the first start shows the hint of F1 from the first
// pass for TGL_FE_GF_HINT_MS; with one (a platform whose read finds it) no
// hint.
TEST_F(Notice, FirstStartHintFromTheFirstPass) {
  start();
  EXPECT_EQ(last(), "notice=F1 shows the controls|paused=|controls=|gif=0");
  TGL_FE_GF_pass(5000);
  TGL_FE_GF_pass(5000 + TGL_FE_GF_HINT_MS - 1);
  EXPECT_EQ(last(), "notice=F1 shows the controls|paused=|controls=|gif=0");
  TGL_FE_GF_pass(5000 + TGL_FE_GF_HINT_MS);
  EXPECT_EQ(last(), TEST_NOTHING);

  TEST_GF_reset();
  TEST_shown.clear();
  TEST_table.saveFileRead = [](const char *, uint8_t *, uint8_t) -> uint8_t {
    return TGL_FE_GF_SAVE_READ;
  };
  start();
  EXPECT_EQ(last(), TEST_NOTHING);
}

// The page's and the touch screen's hint and paused mark name their keys.
TEST_F(Notice, KeySetsNameTheirKeys) {
  const struct {
    uint8_t keys;
    const char *shown;
  } cases[] = {
      {TGL_FE_GF_KEYS_DESKTOP, "notice=F1 shows the controls|paused=paused\nP to play"},
      {TGL_FE_GF_KEYS_PAGE, "notice=F1 shows the controls|paused=paused\nP to play"},
      {TGL_FE_GF_KEYS_PAGE | TGL_FE_GF_KEYS_TOUCH,
       "notice=tap controls below for help|paused=paused\nP or || to play"},
  };
  for (const auto &c : cases) {
    TEST_GF_reset();
    TGL_FE_GF_setKeySet(c.keys);
    TGL_FE_GF_setOption('S', 1);
    start();
    EXPECT_EQ(last(), std::string(c.shown) + "|controls=|gif=0");
  }
}

// The paused mark follows the pause: the key, and -S at a replay's end.
TEST_F(Notice, PausedMarkFollowsThePause) {
  start();
  TGL_FE_GF_pass(0);
  tap('p');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  EXPECT_EQ(last(), "notice=F1 shows the controls|paused=paused\nP to play|controls=|gif=0");
  tap('p');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  EXPECT_EQ(last(), "notice=F1 shows the controls|paused=|controls=|gif=0");
}

// F1 opens the controls screen. However long it shows, no frame runs (the
// due time moves on as when paused); a key that goes down closes it, and
// is held back while it stays held: no button, no front-end key; released
// and pressed again it counts.
TEST_F(Notice, ControlsScreenRunsNoFrameAndItsClosingKeyIsHeldBack) {
  start();
  TGL_FE_GF_pass(0);
  uint32_t frames = TEST_clientLoopCalls;
  tap('F');
  TEST_GF_keys['F'] = 1;
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  EXPECT_TRUE(TGL_FE_GF_controlsShown());
  EXPECT_NE(last().find("|controls=shown|"), std::string::npos) << last();
  TEST_GF_keys['F'] = 0;
  uint32_t time = TGL_FE_GF_nextFrameTime;
  for (uint32_t t = time; t < time + 10000; t += 40) TGL_FE_GF_pass(t);
  EXPECT_EQ(TEST_clientLoopCalls, frames);
  EXPECT_EQ(_TGL_frame, frames);
  // P and A go down together and stay held: the screen closes, nothing else.
  tap('p');
  tap('j');
  TEST_GF_keys['p'] = 1;
  TEST_GF_keys['j'] = 1;
  time = TGL_FE_GF_nextFrameTime;
  TGL_FE_GF_pass(time);
  EXPECT_FALSE(TGL_FE_GF_controlsShown());
  EXPECT_EQ(TGL_FE_GF_paused, 0);
  for (int i = 0; i < 3; i++) TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  EXPECT_EQ(TGL_FE_GF_paused, 0);
  EXPECT_EQ(_TGL_buttonStates[TGL_BUTTON_A], 0) << "held back";
  EXPECT_GT(TEST_clientLoopCalls, frames) << "frames run again";
  // Released, then pressed: A counts, P pauses.
  TEST_GF_keys['p'] = 0;
  TEST_GF_keys['j'] = 0;
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  TEST_GF_keys['j'] = 1;
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  EXPECT_EQ(_TGL_buttonStates[TGL_BUTTON_A], 1);
  TEST_GF_keys['p'] = 1;
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  EXPECT_EQ(TGL_FE_GF_paused, 1);
}

// Escape closes the controls screen instead of quitting, also in a pass
// that is not due; the next Escape quits.
TEST_F(Notice, EscapeClosesTheControlsScreen) {
  start();
  TGL_FE_GF_pass(0);
  tap('F');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  ASSERT_TRUE(TGL_FE_GF_controlsShown());
  tap('E');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime - 1);
  EXPECT_FALSE(TGL_FE_GF_controlsShown());
  EXPECT_EQ(TGL_FE_GF_running, 1);
  tap('E');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime - 1);
  EXPECT_EQ(TGL_FE_GF_running, 0);
}

// The controls screen's text for each key set, from the key table and the
// client's meanings (the test client's are the defaults: "move" for the
// directions, none for A, B and C).
TEST_F(Notice, ControlsTextForEachKeySet) {
  const char *buttons =
      "controls\n"
      "move: WSAD, arrows, pad\n"
      "A: J Y Z, pad X\n"
      "B: K X, pad Y B\n"
      "C: L C, pad A START\n";
  const struct {
    uint8_t keys;
    std::string text;
  } cases[] = {
      {TGL_FE_GF_KEYS_DESKTOP, std::string(buttons) +
                                   "P pause, T screenshot\nG GIF, U I volume -+\n"
                                   "N M speed -+, Esc quit\nF1 this screen\nany key closes it"},
      {TGL_FE_GF_KEYS_PAGE, std::string(buttons) +
                                "P pause, T screenshot\nG GIF, U I volume -+\n"
                                "N M speed -+\nF1 this screen\nany key closes it"},
      {TGL_FE_GF_KEYS_PAGE | TGL_FE_GF_KEYS_TOUCH,
       "controls\n"
       "move: WSAD, arrows, pad, touch pad\n"
       "A: J Y Z, pad X, touch A\n"
       "B: K X, pad Y B, touch B\n"
       "C: L C, pad A START, touch C\n"
       "P or || pause, T screenshot\nG GIF, U I volume -+\n"
       "N M speed -+\nF1 this screen\nany key or button closes it"},
  };
  for (const auto &c : cases) {
    TGL_FE_GF_setKeySet(c.keys);
    EXPECT_EQ(TGL_FE_GF_controlsText(), c.text);
  }
}

// Nothing of it reaches the game's screen: notices, the mark and the
// controls screen leave TGL_FE_GF_screen as the frames left it.
TEST_F(Notice, TheScreenStaysTheGames) {
  TEST_clientLoop = [] {
    TGL_drawRect(0, 0, 64, 64, (uint8_t)(TGL_frame() * 7), 1);
    return (uint8_t)1;
  };
  start();
  TGL_FE_GF_pass(0);
  tap('p');
  TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
  uint32_t hash = TGL_FE_GF_screenHash(TGL_FE_GF_screen);
  for (uint8_t key : {'i', 'm', 'F', 'k', 'g', 'g'}) {
    tap(key);
    TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
    EXPECT_EQ(TGL_FE_GF_screenHash(TGL_FE_GF_screen), hash) << key;
  }
}

// The drawing helper ---------------------------------------------------------------

struct TEST_Surface {
  int32_t width, height;
  std::vector<uint32_t> argb;
  // Fills outside the surface, and the bounds of the text's fills.
  uint32_t outside;
  int32_t textTop, textBottom;
};

void TEST_fill(void *context, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
  TEST_Surface *s = (TEST_Surface *)context;
  if (x < 0 || y < 0 || x + w > s->width || y + h > s->height) s->outside++;
  if (argb == 0xFFFFFFFFu || argb == 0xFFFFDD44u) {
    if (y < s->textTop) s->textTop = y;
    if (y + h > s->textBottom) s->textBottom = y + h;
  }
  for (int32_t j = y; j < y + h; j++)
    for (int32_t i = x; i < x + w; i++)
      if (i >= 0 && j >= 0 && i < s->width && j < s->height)
        s->argb[(size_t)j * (size_t)s->width + (size_t)i] = argb;
}

TEST_Surface TEST_draw(const TGL_FE_GF_Overlay &o, int32_t width, int32_t height) {
  TEST_Surface s = {width, height, std::vector<uint32_t>((size_t)width * (size_t)height, 0), 0,
                    height, 0};
  TGL_FE_GF_drawOverlay(&o, width, height, TEST_fill, &s);
  return s;
}

// The picture's side and the text's scale: half the picture's scale, at
// least 1.
TEST(OverlayDraw, SideAndScale) {
  const struct {
    int32_t width, height, side, scale;
  } cases[] = {{64, 64, 64, 1},     {100, 64, 64, 1},  {128, 128, 128, 1}, {192, 200, 192, 1},
               {256, 256, 256, 2},  {512, 300, 256, 2}, {384, 384, 384, 3}, {1280, 1024, 1024, 8},
               {40, 40, 64, 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(TGL_FE_GF_pictureSide(c.width, c.height), c.side) << c.width << "x" << c.height;
    EXPECT_EQ(TGL_FE_GF_overlayScale(c.side), c.scale) << c.side;
  }
}

// Everything stays inside the picture; the band lies at its bottom, the
// controls screen covers it; nothing is drawn without anything to say.
TEST(OverlayDraw, BandAtTheBottomControlsOverAll) {
  const TGL_FE_GF_Overlay nothing = {"", "", "", 0};
  const TGL_FE_GF_Overlay notice = {"volume +\nvolume 5 of 8", "", "", 0};
  const TGL_FE_GF_Overlay paused = {"", "paused\nP to play", "", 1};
  const TGL_FE_GF_Overlay controls = {"", "", "controls\nline two", 0};
  for (int32_t side : {64, 128, 256, 512}) {
    SCOPED_TRACE(side);
    TEST_Surface s = TEST_draw(nothing, side, side);
    EXPECT_EQ(s.textBottom, 0);
    for (uint32_t p : s.argb) ASSERT_EQ(p, 0u);
    s = TEST_draw(notice, side, side);
    EXPECT_EQ(s.outside, 0u);
    EXPECT_GT(s.textTop, side / 2);
    EXPECT_LE(s.textBottom, side);
    EXPECT_EQ(s.argb[0], 0u) << "the top is the picture's";
    s = TEST_draw(paused, side, side);
    EXPECT_EQ(s.outside, 0u);
    EXPECT_GT(s.textTop, side / 2);
    s = TEST_draw(controls, side, side);
    EXPECT_EQ(s.outside, 0u);
    EXPECT_EQ(s.argb[0], 0xFF101830u) << "the screen's plate";
    EXPECT_EQ(s.argb[(size_t)side * (size_t)side - 1], 0xFF101830u);
  }
}

// A window wider than the picture: the overlay stays over the picture,
// centred, the borders untouched.
TEST(OverlayDraw, StaysOverThePictureInAWideWindow) {
  const TGL_FE_GF_Overlay o = {"screenshot taken\nramplet_0001.ppm", "paused\nP to play", "", 0};
  TEST_Surface s = TEST_draw(o, 600, 256);
  for (int32_t y = 0; y < 256; y++)
    for (int32_t x = 0; x < 600; x++)
      if (x < 172 || x >= 428) {
        ASSERT_EQ(s.argb[(size_t)y * 600 + (size_t)x], 0u) << x << "," << y;
      }
}

// Lines wrap at spaces to the picture's width, a word too long for a line
// is broken, and a notice that cannot fit above the mark loses its first
// lines: at 64 x 64 (12 characters a line) "F1 shows the controls" is two
// lines; the long name three.
TEST(OverlayDraw, WrapsToThePicture) {
  const struct {
    const char *notice;
    int32_t lines;
  } cases[] = {{"F1 shows", 1},
               {"F1 shows the controls", 2},
               {"abcdefghijklmnopqrstuvwxyz0123", 3},
               {"a b c d e f g h i j k l m n", 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.notice);
    const TGL_FE_GF_Overlay o = {c.notice, "", "", 0};
    TEST_Surface s = TEST_draw(o, 64, 64);
    EXPECT_EQ(s.outside, 0u);
    // Lines 6 pixels apart, each 1 to 4 pixels of lit rows.
    EXPECT_EQ((s.textBottom - s.textTop + 5) / 6, c.lines);
  }
}

}  // namespace
