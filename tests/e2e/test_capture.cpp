// GIF recording with the G key in the real window: the file's frames are
// exactly the frames that ran (the test client draws its frame number and
// buttons into every frame), at 4/100 s each, looping, scaled 2 x, also
// when a catch-up runs frames it never shows and during a replay; two
// copies recording in one directory, and a file made under the name while
// recording, each keep their own file and say its name.
#include <gif_lib.h>
#include <string.h>

#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

// A decoded GIF: its console screens (every 2 x 2 block read at its
// top-left pixel, after checking the block is one colour), delays, loop.
struct TEST_Gif {
  int side = 0;
  bool loops = false;
  std::vector<int> delays;
  std::vector<std::vector<uint8_t>> screens;
};

bool TEST_readGif(const std::string &path, TEST_Gif *out) {
  int error = 0;
  GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return false;
  bool ok = DGifSlurp(gif) == GIF_OK && gif->SWidth == gif->SHeight && gif->ImageCount > 0;
  out->side = gif->SWidth;
  for (int i = 0; ok && i < gif->ImageCount; i++) {
    const SavedImage *image = &gif->SavedImages[i];
    for (int b = 0; i == 0 && b + 1 < image->ExtensionBlockCount; b++) {
      const ExtensionBlock *e = &image->ExtensionBlocks[b];
      if (e->Function == APPLICATION_EXT_FUNC_CODE && e->ByteCount == 11 &&
          memcmp(e->Bytes, "NETSCAPE2.0", 11) == 0)
        out->loops = image->ExtensionBlocks[b + 1].ByteCount == 3 &&
                     image->ExtensionBlocks[b + 1].Bytes[1] == 0 &&
                     image->ExtensionBlocks[b + 1].Bytes[2] == 0;
    }
    GraphicsControlBlock control;
    ok = DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK && image->ImageDesc.Width == 128 &&
         image->ImageDesc.Height == 128;
    out->delays.push_back(control.DelayTime);
    std::vector<uint8_t> screen(64 * 64);
    for (int y = 0; ok && y < 64; y++)
      for (int x = 0; ok && x < 64; x++) {
        const GifByteType *p = image->RasterBits + (2 * y) * 128 + 2 * x;
        ok = p[1] == p[0] && p[128] == p[0] && p[129] == p[0];
        screen[(size_t)(y * 64 + x)] = p[0];
      }
    out->screens.push_back(screen);
  }
  DGifCloseFile(gif, &error);
  return ok;
}

class Capture : public TEST_E2E {
 protected:
  // Presses G and releases it once a frame has seen it; returns the line
  // the program printed.
  std::string pressG() {
    std::string line;
    EXPECT_TRUE(TEST_keyDown("g"));
    EXPECT_TRUE(TEST_nextLine(&program, &line));
    EXPECT_TRUE(TEST_keyUp("g"));
    EXPECT_TRUE(TEST_waitFramesPass(program.window, 2));
    return line;
  }
  // Records from one G to the next, with frames in between; checks both
  // lines and returns the file's name and frame count.
  void record(std::string *name, uint32_t *frames, uint32_t between) {
    std::string started = pressG();
    const std::string prefix = "recording GIF ";
    ASSERT_EQ(started.rfind(prefix, 0), 0u) << started;
    *name = started.substr(prefix.size(), started.find(' ', prefix.size()) - prefix.size());
    EXPECT_EQ(started, prefix + *name + " (G again to stop)");
    EXPECT_TRUE(TEST_waitFramesPass(program.window, between));
    std::string saved = pressG();
    const std::string savedPrefix = "GIF saved: " + *name + ", ";
    ASSERT_EQ(saved.rfind(savedPrefix, 0), 0u) << saved;
    *frames = (uint32_t)std::stoul(saved.substr(savedPrefix.size()));
    EXPECT_EQ(saved, savedPrefix + std::to_string(*frames) + " frames");
  }
  // The GIF holds frames first, first + 1, ... (the number drawn by the
  // client), each 4/100 s, looping, 128 x 128.
  void checkFrames(const std::string &name, uint32_t count, TEST_Gif *gif) {
    ASSERT_TRUE(TEST_readGif(path(name), gif)) << name;
    EXPECT_EQ(gif->side, 128);
    EXPECT_TRUE(gif->loops);
    ASSERT_EQ(gif->screens.size(), count);
    uint32_t first = TEST_e2eFrame(gif->screens[0]);
    // The name carries the frame at which the recording started.
    EXPECT_EQ(name, TEST_screenshotName(first).substr(0, 12) + ".gif");
    for (uint32_t i = 0; i < count; i++) {
      EXPECT_EQ(gif->delays[i], 4) << i;
      ASSERT_EQ(TEST_e2eFrame(gif->screens[i]), first + i) << "GIF frame " << i;
    }
    EXPECT_FALSE(TEST_fileExists(path(name + ".tmp")));
  }
};

// Live play at speed 5 (10 ms a frame): every frame that ran is in the file,
// also those that passes ran back to back without showing them.
TEST_F(Capture, TwoPressesDuringLivePlay) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-b5"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 3));
  std::string name;
  uint32_t frames = 0;
  record(&name, &frames, 40);
  EXPECT_GE(frames, 40u);
  TEST_Gif gif;
  checkFrames(name, frames, &gif);
  // A second recording starts where the first left off, under its own name.
  std::string second;
  uint32_t secondFrames = 0;
  record(&second, &secondFrames, 10);
  EXPECT_NE(second, name);
  TEST_Gif more;
  checkFrames(second, secondFrames, &more);
  EXPECT_GT(TEST_e2eFrame(more.screens[0]), TEST_e2eFrame(gif.screens.back()));
  quit();
}

// During a -p replay the file shows the replay's buttons in the frames the
// demo gives them.
TEST_F(Capture, TwoPressesDuringAReplay) {
  // A from frame 40 to 199, B from 120 to 159.
  TEST_writeFile(path("ramplet.rec"), TEST_demoLine(40, 0x10) + TEST_demoLine(120, 0x30) +
                                          TEST_demoLine(160, 0x10) + TEST_demoLine(200, 0x00) +
                                          TEST_demoLine(5000, 0x00));
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-p", "-b4"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  std::string name;
  uint32_t frames = 0;
  record(&name, &frames, 120);
  TEST_Gif gif;
  checkFrames(name, frames, &gif);
  for (const std::vector<uint8_t> &screen : gif.screens) {
    uint32_t f = TEST_e2eFrame(screen);
    uint8_t a = TEST_e2eButton(screen, TGL_BUTTON_A), b = TEST_e2eButton(screen, TGL_BUTTON_B);
    EXPECT_EQ(a, f >= 40 && f < 200 ? std::min<uint32_t>(f - 39, 255) : 0) << "frame " << f;
    EXPECT_EQ(b, f >= 120 && f < 160 ? f - 119 : 0) << "frame " << f;
  }
  quit();
}

// Presses key in p's window and returns the line p printed.
std::string TEST_pressIn(TEST_Program *p, const char *key) {
  std::string line;
  EXPECT_TRUE(TEST_focusWindow(p->window));
  EXPECT_TRUE(TEST_keyDown(key));
  EXPECT_TRUE(TEST_nextLine(p, &line));
  EXPECT_TRUE(TEST_keyUp(key));
  return line;
}

// The frame count in a "GIF saved: NAME, N frames" line for name, or -1.
long TEST_savedFrames(const std::string &line, const std::string &name) {
  const std::string prefix = "GIF saved: " + name + ", ";
  if (line.rfind(prefix, 0) != 0) return -1;
  long frames = std::stol(line.substr(prefix.size()));
  return line == prefix + std::to_string(frames) + " frames" ? frames : -1;
}

// The GIF holds frames 0, 1, ... count - 1 of the client.
void TEST_expectFramesFromZero(const std::string &path, long count) {
  TEST_Gif gif;
  ASSERT_TRUE(TEST_readGif(path, &gif)) << path;
  ASSERT_EQ((long)gif.screens.size(), count) << path;
  for (long i = 0; i < count; i++)
    ASSERT_EQ(TEST_e2eFrame(gif.screens[(size_t)i]), (uint32_t)i) << path << " frame " << i;
}

// Two copies in one directory, both started paused at frame 0, start
// recording: the second takes the next name, since the first one's
// recording is under way. Each file holds only its own copy's frames, and
// every line names the file as it is.
TEST_F(Capture, TwoCopiesRecordingInOneDirectory) {
  TEST_Program &first = program;
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-S"}));
  ASSERT_TRUE(TEST_expectLines(&first, {"starting ramplet", "run with -h for help"}));
  EXPECT_EQ(TEST_pressIn(&first, "g"), "recording GIF ramplet_0000.gif (G again to stop)");
  EXPECT_EQ(TEST_pressIn(&first, "p"), "resumed");
  ASSERT_TRUE(TEST_waitFramesPass(first.window, 10));
  // The second window covers the first, which is not read again.
  TEST_Program second;
  TEST_Launch settings;
  settings.dir = dir;
  ASSERT_TRUE(TEST_start(&second, TEST_CLIENT_EXE, {"-S"}, settings));
  ASSERT_TRUE(TEST_findWindow(&second));
  // The second copy's start-up reads the save memory (is it the first
  // start?): the lock line.
  ASSERT_TRUE(TEST_expectLines(&second, {"starting ramplet", "run with -h for help",
                                         "another ramplet runs in this directory: not writing "
                                         "ramplet.sav or ramplet.rec"}));
  EXPECT_EQ(TEST_pressIn(&second, "g"), "recording GIF ramplet_0000-2.gif (G again to stop)");
  EXPECT_EQ(TEST_pressIn(&second, "p"), "resumed");
  ASSERT_TRUE(TEST_waitFramesPass(second.window, 10));
  long firstFrames = TEST_savedFrames(TEST_pressIn(&first, "g"), "ramplet_0000.gif");
  long secondFrames = TEST_savedFrames(TEST_pressIn(&second, "g"), "ramplet_0000-2.gif");
  ASSERT_GE(firstFrames, 10);
  ASSERT_GE(secondFrames, 10);
  TEST_expectFramesFromZero(path("ramplet_0000.gif"), firstFrames);
  TEST_expectFramesFromZero(path("ramplet_0000-2.gif"), secondFrames);
  EXPECT_EQ(TEST_listDir(dir, "ramplet_"),
            (std::vector<std::string>{"ramplet_0000-2.gif", "ramplet_0000.gif"}));
  TEST_stop(&second);
}

// A file made under the recording's name while it runs is kept: the GIF
// takes the next free name, and its line says which.
TEST_F(Capture, AFileMadeUnderTheNameWhileRecordingIsKept) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {"-S"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  EXPECT_EQ(TEST_pressIn(&program, "g"), "recording GIF ramplet_0000.gif (G again to stop)");
  const std::string players = "a file of the player's";
  TEST_writeFile(path("ramplet_0000.gif"), players);
  EXPECT_EQ(TEST_pressIn(&program, "p"), "resumed");
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 10));
  long frames = TEST_savedFrames(TEST_pressIn(&program, "g"), "ramplet_0000-2.gif");
  ASSERT_GE(frames, 10);
  EXPECT_EQ(TEST_readFile(path("ramplet_0000.gif")), players);
  TEST_expectFramesFromZero(path("ramplet_0000-2.gif"), frames);
  EXPECT_EQ(TEST_listDir(dir, "ramplet_"),
            (std::vector<std::string>{"ramplet_0000-2.gif", "ramplet_0000.gif"}));
  quit();
}

// Escape while recording saves the GIF before the run ends.
TEST_F(Capture, EscapeWhileRecordingSavesIt) {
  ASSERT_TRUE(launch(TEST_CLIENT_EXE, {}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  std::string started = pressG();
  ASSERT_EQ(started.rfind("recording GIF ", 0), 0u) << started;
  std::string name = started.substr(14, started.find(' ', 14) - 14);
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 10));
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  std::vector<std::string> rest = TEST_remainingLines(&program);
  ASSERT_EQ(rest.size(), 2u);
  const std::string saved = "GIF saved: " + name + ", ";
  ASSERT_EQ(rest[0].rfind(saved, 0), 0u) << rest[0];
  EXPECT_EQ(rest[1], "ending ramplet");
  TEST_Gif gif;
  checkFrames(name, (uint32_t)std::stoul(rest[0].substr(saved.size())), &gif);
}

}  // namespace
