// ramplet-replay, run as a user runs it, on the committed play demos: its
// pictures, trace, GIF and save file against the same demos replayed
// through the in-memory front-end (whose final screens the play tests hold
// equal to what the real ramplet photographs), and its answers to bad input.
#include <errno.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play.h"
#include "tgl_files.h"
#include "tgl_generic.h"
#include "tgl_memory.h"

namespace {

// The file's bytes, or "" when it cannot be read.
// A file's content, empty when it cannot be read.
std::string TEST_readAll(const std::string &path) {
  std::string bytes;
  return TGL_FILES_read(path.c_str(), &bytes) ? bytes : "";
}

void TEST_writeAll(const std::string &path, const std::string &bytes) {
  ASSERT_TRUE(TGL_FILES_write(path.c_str(), bytes)) << path;
}

struct TEST_Run {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool with args in dir, or in its subdirectory sub; its standard
// output and error are kept in dir. A file-size limit (bytes, -1 for none)
// is set as a shell's ulimit -f sets it, SIGXFSZ at its default.
TEST_Run TEST_runTool(const std::string &dir, const std::vector<std::string> &args,
                      long fileSizeLimit = -1, const std::string &sub = "") {
  std::string out = dir + "/stdout", err = dir + "/stderr";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir((sub.empty() ? dir : dir + "/" + sub).c_str()) != 0) _exit(127);
    if (!freopen(out.c_str(), "wb", stdout) || !freopen(err.c_str(), "wb", stderr)) _exit(127);
    if (fileSizeLimit >= 0) {
      struct rlimit limit = {(rlim_t)fileSizeLimit, (rlim_t)fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
      signal(SIGXFSZ, SIG_DFL);
    }
    std::vector<char *> argv;
    argv.push_back((char *)TEST_REPLAY_EXE);
    for (const std::string &a : args) argv.push_back((char *)a.c_str());
    argv.push_back(nullptr);
    execv(TEST_REPLAY_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TEST_readAll(out), TEST_readAll(err)};
}

// Runs the tool with args in dir with its standard error on a terminal (a
// pseudo-terminal) and its standard output in a file; err is what the
// terminal showed, its line ends back to "\n".
TEST_Run TEST_runToolOnTerminal(const std::string &dir, const std::vector<std::string> &args) {
  std::string out = dir + "/stdout";
  int terminal = -1;
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) return {-1, "", "forkpty failed"};
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (!freopen(out.c_str(), "wb", stdout)) _exit(127);
    std::vector<char *> argv;
    argv.push_back((char *)TEST_REPLAY_EXE);
    for (const std::string &a : args) argv.push_back((char *)a.c_str());
    argv.push_back(nullptr);
    execv(TEST_REPLAY_EXE, argv.data());
    _exit(127);
  }
  // Read until the tool has closed the terminal (EIO on Linux, or the end).
  std::string shown;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n > 0)
      shown.append(buffer, (size_t)n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, "\n");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TEST_readAll(out), shown};
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tgl_replay_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir = buffer.data();
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string dir;
};

const char *const TEST_demos[] = {"map1_guard_cannon_ice", "map4_water_fire",
                                  "map5_electr_sniper_magic"};

std::string TEST_demoPath(const char *name) {
  return std::string(TEST_PLAY_DIR) + "/demos/" + name + ".rec";
}

std::vector<TGL_FILES_DemoRecord> TEST_records(const char *name) {
  std::vector<TGL_FILES_DemoRecord> records;
  EXPECT_TRUE(TGL_FILES_parseDemo(TEST_readAll(TEST_demoPath(name)), &records)) << name;
  return records;
}

// The screens after every frame of a demo, replayed in memory to the frame
// of its last record, as the front-end's replay runs it.
std::vector<std::vector<uint8_t>> TEST_screens(const std::vector<TGL_FILES_DemoRecord> &records) {
  std::vector<std::vector<uint8_t>> screens;
  TEST_replayInMemory(records, records.back().frame + 1, [&] {
    screens.emplace_back(TGL_FE_MEM_screen, TGL_FE_MEM_screen + sizeof TGL_FE_MEM_screen);
  });
  return screens;
}

// An RGB PNG decoded: its side (it must be square) and pixels.
bool TEST_readPng(const std::string &path, uint32_t *side, std::vector<uint8_t> *rgb) {
  uint32_t width = 0, height = 0;
  if (!TGL_FILES_readPng(path.c_str(), &width, &height, rgb) || width != height) return false;
  *side = width;
  return true;
}

// The screen scaled by a whole factor as RGB bytes.
std::vector<uint8_t> TEST_scaledRgb(const std::vector<uint8_t> &screen, uint32_t scale) {
  std::vector<uint8_t> rgb;
  for (uint32_t y = 0; y < 64 * scale; y++)
    for (uint32_t x = 0; x < 64 * scale; x++) {
      uint8_t c[3];
      TGL_colorToRGB(screen[(y / scale) * 64 + x / scale], &c[0], &c[1], &c[2]);
      rgb.insert(rgb.end(), c, c + 3);
    }
  return rgb;
}

TEST_F(Replay, PicturesAndTraceOfTheCommittedDemos) {
  for (const char *name : TEST_demos) {
    SCOPED_TRACE(name);
    std::vector<TGL_FILES_DemoRecord> records = TEST_records(name);
    std::vector<std::vector<uint8_t>> screens = TEST_screens(records);
    TEST_Run run = TEST_runTool(
        dir, {"--ppm", "last.ppm", "--png", "last.png", "--trace", TEST_demoPath(name)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "replaying inputs finished\n");
    // The PPM is the T key's screenshot of the last frame: the play tests'
    // golden picture, which the real ramplet -P -S photographs.
    std::string ppm = TEST_readAll(dir + "/last.ppm");
    EXPECT_EQ(ppm, TGL_FILES_ppmFromScreen(screens.back().data()));
    EXPECT_EQ(ppm, TEST_readAll(std::string(TEST_PLAY_DIR) + "/golden/" + name + ".ppm"));
    uint32_t side = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(TEST_readPng(dir + "/last.png", &side, &rgb));
    EXPECT_EQ(side, 64u);
    EXPECT_TRUE(rgb == TEST_scaledRgb(screens.back(), 1));
    // One trace line per frame: number, the buttons in force, screen hash.
    std::vector<std::string> lines;
    for (size_t start = 0, nl; (nl = run.out.find('\n', start)) != std::string::npos;
         start = nl + 1)
      lines.push_back(run.out.substr(start, nl - start));
    ASSERT_EQ(lines.size(), screens.size());
    size_t next = 0;
    uint8_t held = 0;
    for (uint32_t f = 0; f < lines.size(); f++) {
      if (next < records.size() && records[next].frame <= f) held = records[next++].buttons;
      char expected[32];
      snprintf(expected, sizeof expected, "%08x %02x %08x", f, held,
               TGL_FE_GF_screenHash(screens[f].data()));
      ASSERT_EQ(lines[f], expected) << "frame " << f;
    }
  }
}

TEST_F(Replay, ChosenFrameAndScale) {
  std::vector<TGL_FILES_DemoRecord> records = TEST_records(TEST_demos[0]);
  std::vector<std::vector<uint8_t>> screens = TEST_screens(records);
  const uint32_t frames[] = {0, 1, 777, records.back().frame};
  for (uint32_t frame : frames) {
    SCOPED_TRACE(frame);
    TEST_Run run = TEST_runTool(dir, {"--frame", std::to_string(frame), "--ppm", "f.ppm", "--png",
                                      "f.png", "--scale", "3", TEST_demoPath(TEST_demos[0])});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(TEST_readAll(dir + "/f.ppm"), TGL_FILES_ppmFromScreen(screens[frame].data()));
    uint32_t side = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(TEST_readPng(dir + "/f.png", &side, &rgb));
    EXPECT_EQ(side, 192u);
    EXPECT_TRUE(rgb == TEST_scaledRgb(screens[frame], 3));
  }
}

// The frames of a GIF, decoded with giflib: delays, loop extension, size and
// every frame's colour indices.
TEST_F(Replay, GifOfARangeOfFrames) {
  std::vector<TGL_FILES_DemoRecord> records = TEST_records(TEST_demos[1]);
  std::vector<std::vector<uint8_t>> screens = TEST_screens(records);
  const struct {
    const char *scale;
    uint32_t side;
  } cases[] = {{nullptr, 128}, {"1", 64}, {"3", 192}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.side);
    std::vector<std::string> args = {"--gif", "r.gif", "--from", "300", "--to", "420"};
    if (c.scale) args.insert(args.end(), {"--scale", c.scale});
    args.push_back(TEST_demoPath(TEST_demos[1]));
    TEST_Run run = TEST_runTool(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/r.gif.tmp"));
    int error = 0;
    GifFileType *gif = DGifOpenFileName((dir + "/r.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, (int)c.side);
    EXPECT_EQ(gif->SHeight, (int)c.side);
    ASSERT_NE(gif->SColorMap, nullptr);
    ASSERT_EQ(gif->SColorMap->ColorCount, 256);
    for (int i = 0; i < 256; i++) {
      uint8_t r, g, b;
      TGL_colorToRGB((uint8_t)i, &r, &g, &b);
      ASSERT_EQ(gif->SColorMap->Colors[i].Red, r);
      ASSERT_EQ(gif->SColorMap->Colors[i].Green, g);
      ASSERT_EQ(gif->SColorMap->Colors[i].Blue, b);
    }
    // The loop extension comes before the first frame, so giflib keeps it
    // with that frame's blocks, its data in the following sub-block.
    bool loops = false;
    ASSERT_GT(gif->ImageCount, 0);
    const SavedImage *first = &gif->SavedImages[0];
    for (int i = 0; i + 1 < first->ExtensionBlockCount; i++) {
      const ExtensionBlock *e = &first->ExtensionBlocks[i];
      if (e->Function == APPLICATION_EXT_FUNC_CODE && e->ByteCount == 11 &&
          memcmp(e->Bytes, "NETSCAPE2.0", 11) == 0) {
        const ExtensionBlock *d = &first->ExtensionBlocks[i + 1];
        loops = d->ByteCount == 3 && d->Bytes[0] == 1 && d->Bytes[1] == 0 && d->Bytes[2] == 0;
      }
    }
    EXPECT_TRUE(loops);
    ASSERT_EQ(gif->ImageCount, 121);
    for (int i = 0; i < gif->ImageCount; i++) {
      GraphicsControlBlock control;
      ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
      EXPECT_EQ(control.DelayTime, 4) << i;
      const SavedImage *image = &gif->SavedImages[i];
      ASSERT_EQ(image->ImageDesc.Width, (int)c.side);
      const std::vector<uint8_t> &screen = screens[300 + i];
      uint32_t scale = c.side / 64;
      for (uint32_t p = 0; p < c.side * c.side; p++) {
        uint32_t x = p % c.side, y = p / c.side;
        ASSERT_EQ(image->RasterBits[p], screen[(y / scale) * 64 + x / scale])
            << "frame " << 300 + i << " pixel " << x << "," << y;
      }
    }
    DGifCloseFile(gif, &error);
  }
}

TEST_F(Replay, SaveFileStartsTheReplayAndIsWrittenBack) {
  std::vector<TGL_FILES_DemoRecord> records = TEST_records(TEST_demos[0]);
  TEST_replayInMemory(records, records.back().frame + 1);
  std::string reached((const char *)TGL_FE_MEM_saveMemory, TGL_SAVE_SIZE);
  ASSERT_NE(reached, std::string(TGL_SAVE_SIZE, '\0')) << "the demo saves a best round";
  // No file: the replay starts from zeros and writes what the game saved.
  TEST_Run run = TEST_runTool(dir, {"--save", "s.sav", TEST_demoPath(TEST_demos[0])});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(TEST_readAll(dir + "/s.sav"), reached);
  EXPECT_FALSE(std::filesystem::exists(dir + "/s.sav.tmp"));
  // A better best round in the file stands: the game saves nothing, and the
  // file is left as it was.
  std::string better(TGL_SAVE_SIZE, '\0');
  better[0] = (char)200;
  TEST_writeAll(dir + "/s.sav", better);
  run = TEST_runTool(dir, {"--save", "s.sav", TEST_demoPath(TEST_demos[0])});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(TEST_readAll(dir + "/s.sav"), better);
}

// The save file is written under the lock of its own directory, where a
// game playing with it holds the lock: a game running in game/ stops a
// write to game/ramplet.sav from any directory, and none into other/. The
// line names only the file the tool would write, and a save that is not
// written fails the run.
TEST_F(Replay, SaveFileIsWrittenUnderTheLockOfItsDirectory) {
  std::vector<TGL_FILES_DemoRecord> records = TEST_records(TEST_demos[0]);
  TEST_replayInMemory(records, records.back().frame + 1);
  std::string reached((const char *)TGL_FE_MEM_saveMemory, TGL_SAVE_SIZE);
  std::string demo = TEST_demoPath(TEST_demos[0]);
  for (const char *sub : {"game", "other"}) ASSERT_EQ(mkdir((dir + "/" + sub).c_str(), 0755), 0);
  // The running game: the lock of game/.
  int game = open((dir + "/game").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(game, 0);
  ASSERT_EQ(flock(game, LOCK_EX | LOCK_NB), 0);
  const struct {
    const char *name;
    const char *cwd;
    const char *save;
    bool written;
    std::string line;  // the last line of standard error
  } cases[] = {
      {"from the game's directory into another", "game", "../other/x.sav", true, ""},
      {"from another directory into the game's", "other", "../game/ramplet.sav", false,
       "ramplet-replay: save file ../game/ramplet.sav was not written"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TEST_Run run = TEST_runTool(dir, {"--save", c.save, demo}, -1, c.cwd);
    std::string saved = dir + "/" + c.cwd + "/" + c.save;
    if (c.written) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "replaying inputs finished\n");
      EXPECT_EQ(TEST_readAll(saved), reached);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err,
                "ramplet-replay: another ramplet runs in ../game: not writing "
                "../game/ramplet.sav\nreplaying inputs finished\n" +
                    c.line + "\n");
      EXPECT_FALSE(std::filesystem::exists(saved));
    }
  }
  close(game);
  EXPECT_FALSE(std::filesystem::exists(dir + "/game/ramplet.rec"));
}

// A save file left as it is (read-only) while the game saved: the file
// stays, and the run fails with a line saying so.
TEST_F(Replay, ASaveFileLeftAsItIsFailsTheRun) {
  std::string save = dir + "/s.sav";
  TEST_writeAll(save, std::string(TGL_SAVE_SIZE, '\0'));
  ASSERT_EQ(chmod(save.c_str(), 0444), 0);
  TEST_Run run = TEST_runTool(dir, {"--save", "s.sav", TEST_demoPath(TEST_demos[0])});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "save file s.sav is read-only: it is left as it is and nothing is saved\n"
            "replaying inputs finished\n"
            "ramplet-replay: save file s.sav was not written\n");
  EXPECT_EQ(TEST_readAll(save), std::string(TGL_SAVE_SIZE, '\0'));
}

// Under a file-size limit with SIGXFSZ at its default, a picture that does
// not fit is a failed write: one line and status 1, no file, not even a
// partial one; the tool is not killed.
TEST_F(Replay, AFileSizeLimitIsAFailedWrite) {
  for (const char *option : {"--ppm", "--png", "--gif"}) {
    SCOPED_TRACE(option);
    TEST_Run run = TEST_runTool(dir, {option, "pic", TEST_demoPath(TEST_demos[0])}, 256);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string line = "ramplet-replay: couldn't write pic\n";
    ASSERT_GE(run.err.size(), line.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line);
    for (const auto &entry : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().rfind("pic", 0), std::string::npos)
          << entry.path();
  }
}

// A replay in which the game saves nothing writes no save file.
TEST_F(Replay, SaveFileIsNotWrittenWhenTheGameSavesNothing) {
  TEST_Run run =
      TEST_runTool(dir, {"--save", "s.sav", std::string(TEST_PLAY_DIR) + "/../../docs/menu.rec"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/s.sav"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/s.sav.tmp"));
}

TEST_F(Replay, BadInputGivesOneLineAndAFailingStatus) {
  TEST_writeAll(dir + "/empty.rec", "");
  TEST_writeAll(dir + "/junk.rec", "not a record\nnor this\n");
  std::string demo = TEST_demoPath(TEST_demos[0]);
  std::string last = std::to_string(TEST_records(TEST_demos[0]).back().frame);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{}, 2, "no demo file given (see --help)"},
      {{"--png"}, 2, "missing file name after --png"},
      {{"--gif", "", demo}, 2, "missing file name after --gif"},
      {{"--frame", "x1", demo}, 2, "expected a frame number after --frame"},
      {{"--frame", "-1", demo}, 2, "expected a frame number after --frame"},
      {{"--from", "4294967295", demo}, 2, "expected a frame number after --from"},
      {{"--scale", "9", demo}, 2, "expected a scale from 1 to 8 after --scale"},
      {{"--scale", "0", demo}, 2, "expected a scale from 1 to 8 after --scale"},
      {{"--bogus", demo}, 2, "unknown option --bogus"},
      {{demo, demo}, 2, "more than one demo file: " + demo},
      {{"--gif", "g.gif", "--from", "9", "--to", "5", demo}, 2, "--to comes before --from"},
      {{"missing.rec"}, 1, "couldn't open demo file missing.rec"},
      {{"."}, 1, "couldn't open demo file .: it is a directory"},
      {{"empty.rec"}, 1, "empty.rec holds no demo records"},
      {{"junk.rec"}, 1, "junk.rec holds no demo records"},
      {{"--frame", "99999", "--ppm", "x.ppm", demo},
       1,
       "frame 99999 is beyond the demo's end (its last frame is " + last + ")"},
      {{"--gif", "g.gif", "--to", "99999", demo},
       1,
       "--to 99999 is beyond the demo's end (its last frame is " + last + ")"},
      {{"--gif", "g.gif", "--from", "99999", demo},
       1,
       "--from 99999 is beyond the demo's end (its last frame is " + last + ")"},
      {{"--ppm", "no-such-dir/x.ppm", demo}, 1, "couldn't write no-such-dir/x.ppm"},
  };
  for (const auto &c : cases) {
    std::string shown;
    for (const std::string &a : c.args) shown += "'" + a + "' ";
    SCOPED_TRACE(shown);
    TEST_Run run = TEST_runTool(dir, c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // The reason is the last line of standard error, one line.
    std::string err = run.err;
    ASSERT_FALSE(err.empty());
    ASSERT_EQ(err.back(), '\n');
    err.pop_back();
    std::string lastLine =
        err.substr(err.rfind('\n') == std::string::npos ? 0 : err.rfind('\n') + 1);
    EXPECT_EQ(lastLine, "ramplet-replay: " + c.message);
    EXPECT_FALSE(std::filesystem::exists(dir + "/g.gif"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/g.gif.tmp"));
  }
  // Help goes to standard output with status 0.
  for (const char *help : {"-h", "--help"}) {
    TEST_Run run = TEST_runTool(dir, {help});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: ramplet-replay [options] DEMO\n", 0), 0u) << run.out;
  }
}

TEST_F(Replay, UnreadableLinesAreSkippedAndCounted) {
  std::string text = TEST_readAll(TEST_demoPath(TEST_demos[0]));
  TEST_writeAll(dir + "/noisy.rec", "garbage line\n" + text + "ffffffff 10\n");
  TEST_Run run = TEST_runTool(dir, {"--ppm", "n.ppm", "noisy.rec"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "replaying inputs finished\nskipped 2 unreadable demo lines\n");
  EXPECT_EQ(TEST_readAll(dir + "/n.ppm"),
            TEST_readAll(std::string(TEST_PLAY_DIR) + "/golden/" + TEST_demos[0] + ".ppm"));
}

// A long replay shows how far it is on a terminal: the share of the frames
// up to the one of the demo's last readable record (one applied late or
// skipped counted as the reader counts them), updated in place; standard
// error that is not a terminal gets the reader's lines only.
TEST_F(Replay, LongWorkShowsProgressOnATerminalOnly) {
  const struct {
    const char *demo;
    const char *progress;  // on a terminal, before the reader's lines
    const char *lines;     // the reader's lines
  } cases[] = {
      {"00010000 00\n",
       "\rreplaying: 24.9 % (frame 16384 of 65537)\rreplaying: 49.9 % (frame 32768 of 65537)"
       "\rreplaying: 74.9 % (frame 49152 of 65537)\rreplaying: 99.9 % (frame 65536 of 65537)"
       "\rreplaying: 100.0 % (frame 65537 of 65537)\n",
       "replaying inputs finished\n"},
      // The second record of frame 8000 applies in frame 8001; the last
      // line is not a record: the last is frame ffff, 65536 frames.
      {"00008000 10\n00008000 20\n0000ffff 00\nnot a record\n",
       "\rreplaying: 25.0 % (frame 16384 of 65536)\rreplaying: 50.0 % (frame 32768 of 65536)"
       "\rreplaying: 75.0 % (frame 49152 of 65536)\rreplaying: 100.0 % (frame 65536 of 65536)\n",
       "replaying inputs finished\nskipped 1 unreadable demo lines\n"},
      // Short work shows nothing.
      {"00003fff 00\n", "", "replaying inputs finished\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.demo);
    TEST_writeAll(dir + "/long.rec", c.demo);
    TEST_Run shown = TEST_runToolOnTerminal(dir, {"long.rec"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, std::string(c.progress) + c.lines);
    TEST_Run piped = TEST_runTool(dir, {"long.rec"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, c.lines);
  }
}

}  // namespace
