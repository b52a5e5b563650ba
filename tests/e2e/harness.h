// End-to-end test harness: runs the real executables in a real window on a
// private Xvfb display, feeds them keys with xdotool, reads their standard
// output line by line, grabs their window and reads the files they write.
//
// Every wait has a generous deadline and ends as soon as its evidence (an
// output line, a file, a picture) is there; nothing sleeps a fixed time.
#ifndef E2E_HARNESS_H
#define E2E_HARNESS_H

#include <gtest/gtest.h>
#include <stdint.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Seconds any single wait may take before the test fails.
#define TEST_DEADLINE 30.0

// The display ":N" of this process's Xvfb (1024 x 768, 24 bits, unless
// TEST_setScreenSize chose another size), started on first use and stopped
// at exit.
const char *TEST_display(void);
// Chooses the display's screen size; false once the display is up (several
// tests run in one process), which then keeps its size.
bool TEST_setScreenSize(int width, int height);
// Width and height of that display's screen.
void TEST_screenSize(int *width, int *height);
// Starts openbox on the display (once); full screen needs a window manager.
void TEST_startWindowManager(void);

// A running executable.
struct TEST_Program {
  pid_t pid = -1;
  int outFd = -1;                  // read end of its standard output
  std::string pending;             // output read but not yet a complete line
  std::vector<std::string> lines;  // complete lines read so far
  size_t nextLine = 0;             // next line TEST_nextLine hands out
  int status = -1;                 // exit status once it ended, else -1
  unsigned long window = 0;        // its window, once found
  std::string game = "ramplet";    // the game's name: its window's title
};

// Settings for a start: the working directory, extra environment variables
// ("NAME=value"), whether DISPLAY points at the private display, and a limit
// on the size of any file the program writes (RLIMIT_FSIZE, with SIGXFSZ at
// its default as after a shell's ulimit -f: the program itself must ignore
// it for a write past the limit to fail as on a full disk; -1: none).
struct TEST_Launch {
  std::string dir;
  std::vector<std::string> env;
  bool display = true;
  long fileSizeLimit = -1;
};

// A fresh, empty working directory, removed when the process ends unless a
// test failed (then its path is printed).
std::string TEST_makeDir(void);
// Starts exe with args in launch.dir. SDL2's audio driver defaults to the
// silent "dummy" one unless launch.env names SDL_AUDIODRIVER.
bool TEST_start(TEST_Program *p, const std::string &exe, const std::vector<std::string> &args,
                const TEST_Launch &launch);
// The next output line not yet handed out; false when none came before the
// deadline or the program closed its output.
bool TEST_nextLine(TEST_Program *p, std::string *line, double seconds = TEST_DEADLINE);
// Checks that the next output lines are exactly these.
::testing::AssertionResult TEST_expectLines(TEST_Program *p,
                                            const std::vector<std::string> &expected);
// Waits for the end of the program and returns its exit status, or -1 after
// the deadline (the program is then killed).
int TEST_waitExit(TEST_Program *p, double seconds = TEST_DEADLINE);
// Reads the rest of the output after the program ended.
std::vector<std::string> TEST_remainingLines(TEST_Program *p);
// Kills the program if it still runs and reaps it.
void TEST_stop(TEST_Program *p);

// Finds the program's window (titled after its game, p->game: "ramplet", or
// "ramplet (paused)", owned by its process), focuses it and waits until it
// is mapped; turns keyboard auto-repeat off on the display.
bool TEST_findWindow(TEST_Program *p);
// Gives a window the keyboard focus; false after the deadline.
bool TEST_focusWindow(unsigned long window);
// Width and height of a window.
bool TEST_windowSize(unsigned long window, int *width, int *height);
// Presses or releases a key by its X keysym name ("j", "Escape", "Up").
bool TEST_keyDown(const std::string &key);
bool TEST_keyUp(const std::string &key);
// Presses and releases a key in one go, with no delay in between: a tap far
// shorter than a frame.
bool TEST_tapKey(const std::string &key);
// The window's icon (_NET_WM_ICON) as colour indices, row-major, and its
// width and height; false when the window has none, or not one opaque
// picture.
bool TEST_windowIcon(unsigned long window, int *width, int *height, std::vector<uint8_t> *icon);
// Sends the window manager's close request (WM_DELETE_WINDOW), as the close
// button of a title bar does.
bool TEST_closeWindow(unsigned long window);

// An RGB picture, 3 bytes per pixel in row order.
struct TEST_Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};
// The window's current content.
bool TEST_grabWindow(unsigned long window, TEST_Picture *picture);
// The desktop's loading bar in a picture: its bottom sixteenth (at least 2
// rows) is white from the left edge and dark grey (36, 36, 36) after it, in
// every row alike, with at most one column between of another colour where
// the edge falls inside a window pixel. Returns the white part's share of
// the width in thousandths, or -1 when there is no such bar (a full bar
// counts only over a picture that is not white at its centre).
int TEST_loadingBarShare(const TEST_Picture &picture);
// The colour index whose RGB332 bits are the top bits of r, g, b. SDL2 and
// the screenshot expand the 3- and 2-bit channels differently (e.g. 109 and
// 108 for red 3), but the top bits always give the index back.
uint8_t TEST_indexFromRgb(uint8_t r, uint8_t g, uint8_t b);
// The 64 x 64 console screen shown in a picture that stretches it over its
// whole area, read at the centre of each console pixel.
std::vector<uint8_t> TEST_consoleScreen(const TEST_Picture &picture);
// Console rows that a window 128 pixels or more on a side shows as the
// game's own while paused: the paused mark and a notice of a line or two
// lie in a band over the bottom rows, below these.
#define TEST_UNCOVERED_ROWS 40
// The first rows of a console screen (64 pixels a row).
std::vector<uint8_t> TEST_topRows(const std::vector<uint8_t> &screen,
                                  int rows = TEST_UNCOVERED_ROWS);
// Calls check until it holds; false after the deadline.
bool TEST_waitUntil(const std::function<bool()> &check, double seconds = TEST_DEADLINE);
// Grabs the window until check accepts its console screen; false after the
// deadline.
bool TEST_waitScreen(unsigned long window,
                     const std::function<bool(const std::vector<uint8_t> &)> &check,
                     std::vector<uint8_t> *screen = nullptr, double seconds = TEST_DEADLINE);

// The test client's picture, read from a console screen.
uint32_t TEST_e2eFrame(const std::vector<uint8_t> &screen);
uint8_t TEST_e2eButton(const std::vector<uint8_t> &screen, uint8_t button);
uint8_t TEST_e2eSaveByte(const std::vector<uint8_t> &screen, uint8_t index);
// Waits until the client shows a frame at least this far past the first one
// seen; proves that a due main-loop pass has run since the call.
bool TEST_waitFramesPass(unsigned long window, uint32_t frames);

// Files.
std::string TEST_readFile(const std::string &path, bool *exists = nullptr);
void TEST_writeFile(const std::string &path, const std::string &bytes);
bool TEST_fileExists(const std::string &path);
bool TEST_waitFile(const std::string &path, double seconds = TEST_DEADLINE);
// Names in dir that start with prefix, sorted.
std::vector<std::string> TEST_listDir(const std::string &dir, const std::string &prefix);
// Parses a binary PPM (P6, channel maximum 255). Like the screenshot name
// and demo line below, written here again on purpose: the harness is the
// oracle of the files the real executable writes, so it shares no code with
// the front-end or the tools' file module (tgl_files.h).
bool TEST_readPpm(const std::string &path, TEST_Picture *picture);

// The TGL screenshot file name for a frame counter: "ramplet_XXXX.ppm".
std::string TEST_screenshotName(uint32_t frame);
// One demo record line: 8 hex digits of frame, a space, 2 of buttons, "\n".
std::string TEST_demoLine(uint32_t frame, uint8_t buttons);

// A fixture for every end-to-end test: a fresh working directory, the
// program stopped at the end.
class TEST_E2E : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts exe in the fixture's directory and, unless it is not expected to
  // open one, finds its window.
  bool launch(const std::string &exe, const std::vector<std::string> &args,
              const std::vector<std::string> &env = {}, bool window = true,
              long fileSizeLimit = -1);
  std::string path(const std::string &name) const { return dir + "/" + name; }
  // Ends the run with Escape: status 0, and "ending GAME" as the only
  // remaining output line (with onlyLine false: as the last one).
  void quit(bool onlyLine = true);
  // Stops the program and forgets it, for another run in the same directory.
  void reset();

  std::string dir;
  TEST_Program program;
  // The name of the game the programs launched play: ramplet, and the test
  // client, which plays under ramplet's name.
  std::string game = "ramplet";
};

// A run of the real game, whose picture cannot be read as the test client's:
// a pass of its main loop is proven by a volume step, whose line shows that a
// due pass saw the keys pressed before it; a due pass runs at least one frame
// when the game is not paused.
class TEST_E2E_Game : public TEST_E2E {
 protected:
  // One due pass (a volume step, alternately up and down, so the level
  // stays at 4 or 5).
  void pass();
  // A game button held for at least one frame, then released for at least
  // one.
  void press(const char *key);
  // P, and the line it must print.
  void pause(const char *message);

  bool up = true;
};

#endif
