// The window as a desktop user meets it: square pixels at the largest whole
// scale at any window size and in full screen, a window that the window
// manager may resize and maximise, the icon, the title while paused, and
// the messages about the command line.
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"
// After the test headers: Xlib's macros (None, Bool) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// An odd size on both axes: the scale is 10 (701 / 64) and neither border
// pair can be equal.
const int TEST_ODD_WIDTH = 1001, TEST_ODD_HEIGHT = 701;

// Our own connection to the test display, for properties and the root.
Display *TEST_desktopX(void) {
  static Display *x = nullptr;
  if (!x) x = XOpenDisplay(TEST_display());
  return x;
}

// A window property of 8- or 32-bit items; false when it is not set.
bool TEST_property(unsigned long window, const char *name, std::vector<unsigned long> *items,
                   std::string *text) {
  Display *x = TEST_desktopX();
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 1 << 20, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) != Success ||
      !data)
    return false;
  if (text && format == 8) text->assign((const char *)data, count);
  // Xlib hands 32-bit items out as longs, sign-extended: cut back to 32 bits.
  if (items && format == 32) {
    items->clear();
    for (unsigned long i = 0; i < count; i++)
      items->push_back(((const unsigned long *)data)[i] & 0xFFFFFFFFul);
  }
  XFree(data);
  return type != None;
}

std::string TEST_title(unsigned long window) {
  std::string title;
  if (!TEST_property(window, "_NET_WM_NAME", nullptr, &title)) return "<none>";
  return title;
}

// Where the console picture lies in a picture of a window or the screen.
struct TEST_Placement {
  int scale, left, top;
};

// The placement square pixels must have in a width x height area: the
// largest whole scale that fits, centred (an odd remainder puts the extra
// pixel right or below).
TEST_Placement TEST_expectedPlacement(int width, int height) {
  int scale = (width < height ? width : height) / 64;
  return {scale, (width - 64 * scale) / 2, (height - 64 * scale) / 2};
}

// Checks that the picture shows the console at exactly this placement: each
// console pixel made of uniform blocks of block x block pixels (the scale,
// or half of it for the Scale2x picture), black everywhere around it, and
// the client's blue pixel in the picture's top-right corner. The console
// screen read from the blocks' top-left pixels goes to *screen.
::testing::AssertionResult TEST_checkPlacement(const TEST_Picture &p, TEST_Placement at, int block,
                                               std::vector<uint8_t> *screen) {
  auto index = [&](int x, int y) {
    const uint8_t *c = &p.rgb[((size_t)y * (size_t)p.width + (size_t)x) * 3];
    return TEST_indexFromRgb(c[0], c[1], c[2]);
  };
  int side = 64 * at.scale;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      bool inside = x >= at.left && x < at.left + side && y >= at.top && y < at.top + side;
      if (!inside && index(x, y) != 0)
        return ::testing::AssertionFailure() << "border pixel " << x << "," << y << " not black";
    }
  int blocks = side / block;
  for (int by = 0; by < blocks; by++)
    for (int bx = 0; bx < blocks; bx++) {
      int x0 = at.left + bx * block, y0 = at.top + by * block;
      uint8_t c = index(x0, y0);
      for (int dy = 0; dy < block; dy++)
        for (int dx = 0; dx < block; dx++)
          if (index(x0 + dx, y0 + dy) != c)
            return ::testing::AssertionFailure()
                   << "block " << bx << "," << by << " of " << block << " pixels is not one colour";
    }
  screen->assign(64 * 64, 0);
  for (int cy = 0; cy < 64; cy++)
    for (int cx = 0; cx < 64; cx++)
      (*screen)[(size_t)(cy * 64 + cx)] = index(at.left + cx * at.scale, at.top + cy * at.scale);
  if ((*screen)[TEST_E2E_EXTENSION_Y * 64 + TEST_E2E_EXTENSION_X] != TEST_E2E_EXTENSION_COLOR)
    return ::testing::AssertionFailure() << "no blue pixel in the picture's top-right corner";
  return ::testing::AssertionSuccess();
}

// Grabs window (or the root) until it shows the console at the placement
// and its frame counter has moved on by two, so the picture is live.
::testing::AssertionResult TEST_waitPlacement(unsigned long window, TEST_Placement at, int block) {
  ::testing::AssertionResult last = ::testing::AssertionFailure() << "nothing grabbed";
  uint32_t first = 0;
  bool seen = false;
  bool live = TEST_waitUntil([&]() {
    TEST_Picture picture;
    std::vector<uint8_t> screen;
    if (!TEST_grabWindow(window, &picture)) return false;
    last = TEST_checkPlacement(picture, at, block, &screen);
    if (!last) return false;
    uint32_t frame = TEST_e2eFrame(screen);
    if (!seen) first = frame;
    seen = true;
    return frame >= first + 2;
  });
  if (!live && last) return ::testing::AssertionFailure() << "the picture did not move on";
  return last;
}

class Desktop : public TEST_E2E {};

// -s0 on a screen of odd width and height: the picture is 640 x 640 (scale
// 10), centred, the rest of the screen black; read from the root window.
TEST_F(Desktop, FullScreenKeepsSquarePixelsOnAnOddScreen) {
  TEST_setScreenSize(TEST_ODD_WIDTH, TEST_ODD_HEIGHT);
  TEST_startWindowManager();
  int width, height;
  TEST_screenSize(&width, &height);
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-s0"}));
  int w = 0, h = 0;
  ASSERT_TRUE(TEST_waitUntil([&]() {
    return TEST_windowSize(program.window, &w, &h) && w == width && h == height;
  })) << w
      << " x " << h;
  TEST_Placement at = TEST_expectedPlacement(width, height);
  if (width == TEST_ODD_WIDTH && height == TEST_ODD_HEIGHT) {
    EXPECT_EQ(at.scale, 10);
    EXPECT_EQ(at.left, 180);
    EXPECT_EQ(at.top, 30);
  }
  EXPECT_TRUE(TEST_waitPlacement(DefaultRootWindow(TEST_desktopX()), at, at.scale));
  quit(false);
}

// The window manager may resize the window (and offers to maximise it):
// at 600 x 300 the picture is 256 x 256 (scale 4), centred, on black; with
// Scale2x too, each of its pixels then 2 x 2. Given back its size of -s3 it
// fills it again (Scale2x's half pixels cannot all be whole there: only
// the placement is checked).
TEST_F(Desktop, ResizedWindowKeepsSquarePixels) {
  TEST_startWindowManager();
  for (bool upscale : {false, true}) {
    SCOPED_TRACE(upscale ? "with -u" : "without -u");
    std::vector<std::string> args = {"-s3"};
    if (upscale) args.push_back("-u");
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, args));
    Display *x = TEST_desktopX();
    std::vector<unsigned long> actions;
    ASSERT_TRUE(TEST_waitUntil([&]() {
      return TEST_property(program.window, "_NET_WM_ALLOWED_ACTIONS", &actions, nullptr);
    }));
    bool maximise = false;
    for (unsigned long a : actions)
      maximise = maximise || a == XInternAtom(x, "_NET_WM_ACTION_MAXIMIZE_HORZ", False);
    EXPECT_TRUE(maximise) << "the window manager offers no maximising";

    const int sizes[][2] = {{600, 300}, {192, 192}};
    for (const auto &size : sizes) {
      SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
      XResizeWindow(x, program.window, (unsigned)size[0], (unsigned)size[1]);
      XSync(x, False);
      int w = 0, h = 0;
      ASSERT_TRUE(TEST_waitUntil([&]() {
        return TEST_windowSize(program.window, &w, &h) && w == size[0] && h == size[1];
      })) << w
          << " x " << h;
      TEST_Placement at = TEST_expectedPlacement(size[0], size[1]);
      int block = !upscale ? at.scale : at.scale % 2 == 0 ? at.scale / 2 : 1;
      EXPECT_TRUE(TEST_waitPlacement(program.window, at, block));
    }
    quit(false);
    reset();
  }
}

// The window's icon is the client's own drawing: the test client's 24 x 24
// pattern pixel for pixel, and for ramplet a 32 x 32 FIRE tower in its two
// colours.
TEST_F(Desktop, IconIsTheClientsDrawing) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
  std::vector<unsigned long> icon;
  ASSERT_TRUE(TEST_property(program.window, "_NET_WM_ICON", &icon, nullptr));
  ASSERT_EQ(icon.size(), 2u + TEST_E2E_ICON_SIDE * TEST_E2E_ICON_SIDE);
  EXPECT_EQ(icon[0], (unsigned long)TEST_E2E_ICON_SIDE);
  EXPECT_EQ(icon[1], (unsigned long)TEST_E2E_ICON_SIDE);
  size_t differ = 0;
  for (int y = 0; y < TEST_E2E_ICON_SIDE; y++)
    for (int x = 0; x < TEST_E2E_ICON_SIDE; x++) {
      unsigned long argb = icon[2 + (size_t)(y * TEST_E2E_ICON_SIDE + x)];
      uint8_t index = TEST_indexFromRgb((uint8_t)(argb >> 16), (uint8_t)(argb >> 8), (uint8_t)argb);
      differ += (argb >> 24) != 0xFF || index != TEST_e2eIconColor(x, y);
    }
  EXPECT_EQ(differ, 0u);
  quit(false);
  reset();

#ifdef TEST_RAMPLET_EXE
  ASSERT_TRUE(launch(TEST_RAMPLET_EXE, {}));
  ASSERT_TRUE(TEST_property(program.window, "_NET_WM_ICON", &icon, nullptr));
  ASSERT_EQ(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  size_t white = 0, red = 0;
  for (size_t i = 2; i < icon.size(); i++) {
    uint8_t index =
        TEST_indexFromRgb((uint8_t)(icon[i] >> 16), (uint8_t)(icon[i] >> 8), (uint8_t)icon[i]);
    white += index == 255;
    red += index == 64;  // the FIRE tower's colour
  }
  EXPECT_EQ(white + red, 32u * 32u);
  EXPECT_GT(red, 100u);
  EXPECT_GT(white, 100u);
  quit(false);
#endif
}

// The title says "ramplet (paused)" while the game is paused: from the very
// start with -S, after the pause key, and when a replay's end pauses with -S.
TEST_F(Desktop, TitleShowsThePause) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-S"}));
  EXPECT_EQ(TEST_title(program.window), "ramplet (paused)");
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  for (const char *state : {"resumed", "paused"}) {
    ASSERT_TRUE(TEST_keyDown("p"));
    ASSERT_TRUE(TEST_expectLines(&program, {state}));
    ASSERT_TRUE(TEST_keyUp("p"));
    std::string want = std::string("ramplet") + (*state == 'p' ? " (paused)" : "");
    EXPECT_TRUE(TEST_waitUntil([&]() { return TEST_title(program.window) == want; }))
        << TEST_title(program.window);
  }
  quit();
  reset();

  // A replay of 30 frames with -S: running (and so titled "ramplet") until
  // it ends, paused from then on.
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(30, 0));
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-p", "-S"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  EXPECT_TRUE(TEST_waitUntil([&]() { return TEST_title(program.window) == "ramplet (paused)"; }))
      << TEST_title(program.window);
  quit(false);
}

// Each unknown option and each bad value is named on one line after the
// start lines; the run goes on with the defaults (a 256 x 256 window).
TEST_F(Desktop, BadArgumentsAreNamedAndTheDefaultsHold) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-q", "-s9", "--scale", "-v", "-bx", "-Sx", "s2", "-sv4"}));
  EXPECT_TRUE(TEST_expectLines(&program, {
                                             "starting ramplet",
                                             "run with -h for help",
                                             "unknown option -q, ignored",
                                             "bad value -s9: -s takes 0 to 8, default 4",
                                             "unknown option --scale, ignored",
                                             "bad value -v: -v takes 0 to 8, default 4",
                                             "bad value -bx: -b takes 1 to 5, default 3",
                                             "bad value -Sx: -S takes no value, read as -S",
                                             "unknown option s2, ignored",
                                             "unknown option -sv4, ignored",
                                         }));
  int w = 0, h = 0;
  ASSERT_TRUE(TEST_windowSize(program.window, &w, &h));
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  // -Sx counts as -S: the run starts paused.
  EXPECT_EQ(TEST_title(program.window), "ramplet (paused)");
  quit();
}

// --help prints the help text like -h, without a window or a start line.
TEST_F(Desktop, LongHelpPrintsTheHelpText) {
  TEST_Launch settings;
  settings.dir = dir;
  settings.display = false;
  ASSERT_TRUE(TEST_start(&program, TEST_CLIENT_EXE, {"-h"}, settings));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  std::vector<std::string> help = TEST_remainingLines(&program);
  reset();
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help[0], "ramplet");
  for (const char *exe : {TEST_CLIENT_EXE
#ifdef TEST_RAMPLET_EXE
                          ,
                          TEST_RAMPLET_EXE
#endif
       }) {
    SCOPED_TRACE(exe);
    ASSERT_TRUE(TEST_start(&program, exe, {"--help", "-s2"}, settings));
    EXPECT_EQ(TEST_waitExit(&program), 0);
    EXPECT_EQ(TEST_remainingLines(&program), help);
    reset();
  }
  EXPECT_TRUE(TEST_listDir(dir, "").empty());
}

}  // namespace
