// Faults around the real executables: a working directory that cannot be
// written, save and demo files that are directories, unreadable, garbage or
// huge, no audio device, no display, SIGKILL while the program writes its
// files, and a long SIGSTOP. The test client (tests/e2e/e2e_client.h) shows
// the frame counter, the button counters and the save memory in its window,
// which tells what the program has done before it is killed.
#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

const char *const CLIENT = TEST_CLIENT_EXE;
const char *const RAMPLET = TEST_RAMPLET_EXE;

// Demo button bits.
const uint8_t DEMO_UP = 0x01;
const uint8_t DEMO_A = 0x10;
const uint8_t DEMO_B = 0x20;

bool hasLine(const std::vector<std::string> &lines, const std::string &line) {
  for (const std::string &l : lines)
    if (l == line) return true;
  return false;
}

// Bytes that look like nothing: a fixed pseudo-random stream with NUL bytes
// and line feeds among them.
std::string garbage(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, 0);
  for (char &c : bytes) c = (char)(random() & 0xFF);
  return bytes;
}

class Faults : public TEST_E2E {
 protected:
  void TearDown() override {
    if (immutable) setImmutable(false);
    chmod(dir.c_str(), 0700);
    TEST_E2E::TearDown();
  }

  // Makes the working directory a place where no file can be created, also
  // for root: as root the directory gets the immutable attribute (root
  // ignores permission bits but not that), otherwise its write bits go.
  // Returns false when this file system offers neither.
  bool makeReadOnly() {
    if (geteuid() == 0)
      immutable = setImmutable(true);
    else
      chmod(dir.c_str(), 0500);
    std::string probe = path("probe");
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return true;
    close(fd);
    unlink(probe.c_str());
    return false;
  }

  bool setImmutable(bool on) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
  }

  // Makes a file that exists but cannot be opened: without permissions, or,
  // for root (who reads any file), a symbolic link that points to itself.
  void makeUnopenable(const std::string &name) {
    if (geteuid() == 0) {
      ASSERT_EQ(symlink(name.c_str(), path(name).c_str()), 0);
    } else {
      TEST_writeFile(path(name), "00000001 10\n");
      ASSERT_EQ(chmod(path(name).c_str(), 0), 0);
    }
    ASSERT_EQ(fopen(path(name).c_str(), "rb"), nullptr);
  }

  // Presses and releases a key, and waits until the client has run frames
  // with it down and frames with it up again.
  void tapKey(const std::string &key) {
    ASSERT_TRUE(TEST_keyDown(key));
    ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
    ASSERT_TRUE(TEST_keyUp(key));
    ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  }

  // Starts a new run in the same working directory, once the window of the
  // last run is gone (so that it cannot be taken for the new one).
  bool relaunch(const std::string &exe, const std::vector<std::string> &args) {
    unsigned long old = program.window;
    TEST_stop(&program);
    program = TEST_Program();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds((int)TEST_DEADLINE);
    int w, h;
    while (old && TEST_windowSize(old, &w, &h) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return launch(exe, args);
  }

  // Empties the working directory.
  void clearDir() {
    for (const std::string &name : TEST_listDir(dir, "")) {
      std::string p = path(name);
      if (unlink(p.c_str()) != 0) rmdir(p.c_str());
    }
  }

  // Waits until a file whose name starts with "ramplet.sav" is created or
  // opened in the working directory; false after the deadline.
  bool waitSaveFileOpened() {
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return false;
    bool seen = inotify_add_watch(fd, dir.c_str(), IN_CREATE | IN_OPEN) >= 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds((int)TEST_DEADLINE);
    alignas(struct inotify_event) char events[4096];
    for (bool found = false; seen && !found;) {
      struct pollfd pfd = {fd, POLLIN, 0};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || poll(&pfd, 1, (int)left.count()) <= 0) seen = false;
      ssize_t n = seen ? read(fd, events, sizeof events) : 0;
      for (ssize_t at = 0; at < n;) {
        const struct inotify_event *e = (const struct inotify_event *)(events + at);
        if (e->len && strncmp(e->name, "ramplet.sav", 11) == 0) found = true;
        at += (ssize_t)(sizeof *e + e->len);
      }
    }
    close(fd);
    return seen;
  }

  // Holds Escape until the program ends; returns its exit status.
  int quit() {
    TEST_keyDown("Escape");
    int status = TEST_waitExit(&program);
    TEST_keyUp("Escape");
    return status;
  }

  bool immutable = false;
};

// Nothing can be created in the working directory: the demo, the screenshot
// and the save file are skipped, each failed write says so (the save once),
// the save memory still changes, and the run goes on to a normal end.
TEST_F(Faults, ReadOnlyWorkingDirectory) {
  if (!makeReadOnly()) GTEST_SKIP() << "no way to make a directory read-only here";
  ASSERT_TRUE(launch(CLIENT, {"-r"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help",
                                          "couldn't open demo file for writing"}));
  tapKey("t");
  tapKey("j");
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &s) { return TEST_e2eSaveByte(s, 0) == 1; }));
  tapKey("j");
  ASSERT_TRUE(TEST_waitScreen(
      program.window, [](const std::vector<uint8_t> &s) { return TEST_e2eSaveByte(s, 0) == 2; }));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 5));
  EXPECT_EQ(quit(), 0);
  std::vector<std::string> rest = TEST_remainingLines(&program);
  EXPECT_FALSE(hasLine(rest, "screenshot taken"));
  EXPECT_EQ(std::count_if(program.lines.begin(), program.lines.end(),
                          [](const std::string &l) {
                            return l.rfind("couldn't write screenshot ramplet_", 0) == 0;
                          }),
            1);
  EXPECT_EQ(std::count(program.lines.begin(), program.lines.end(),
                       "couldn't write save file ramplet.sav"),
            1);
  EXPECT_TRUE(hasLine(rest, "ending ramplet"));
  EXPECT_EQ(TEST_listDir(dir, ""), std::vector<std::string>{});
}

// A save file that may be written, in a directory that takes no new file
// (no write permission; for root, the immutable attribute): no temporary
// file can be made beside it, so each save writes it in place.
TEST_F(Faults, SaveFileInADirectoryThatTakesNoNewFile) {
  std::string save = path("ramplet.sav");
  std::string memory(TGL_SAVE_SIZE, '\0');
  memory[0] = 3;
  TEST_writeFile(save, memory);
  struct stat before, after;
  ASSERT_EQ(stat(save.c_str(), &before), 0);
  if (!makeReadOnly()) GTEST_SKIP() << "no way to make a directory read-only here";
  ASSERT_TRUE(launch(CLIENT, {}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  for (uint8_t value = 4; value <= 5; value++) {
    tapKey("j");
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eSaveByte(s, 0) == value;
    }));
  }
  EXPECT_EQ(quit(), 0);
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
  memory[0] = 5;
  EXPECT_EQ(TEST_readFile(save), memory);
  ASSERT_EQ(stat(save.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(TEST_listDir(dir, ""), std::vector<std::string>{"ramplet.sav"});
}

// ramplet -r under a file-size limit of 4 KiB, as after `ulimit -f 4` in a
// shell, SIGXFSZ at its default: the screenshot (12301 bytes) does not fit,
// so T says it could not write one and leaves no file, not even a partial
// one; the run goes on and ends normally, its recording complete with the
// end record.
TEST_F(Faults, FileSizeLimitWhileRecordingAndTakingAScreenshot) {
  ASSERT_TRUE(launch(RAMPLET, {"-r"}, {}, true, 4096));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  ASSERT_TRUE(TEST_keyDown("t"));
  std::string line;
  ASSERT_TRUE(TEST_nextLine(&program, &line)) << "no line after T";
  ASSERT_TRUE(TEST_keyUp("t"));
  EXPECT_EQ(line.rfind("couldn't write screenshot ramplet_", 0), 0u) << line;
  EXPECT_EQ(quit(), 0);
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
  EXPECT_EQ(TEST_listDir(dir, ""), std::vector<std::string>{"ramplet.rec"});
  std::string demo = TEST_readFile(path("ramplet.rec"));
  ASSERT_GE(demo.size(), 12u);
  ASSERT_EQ(demo.size() % 12, 0u) << demo;
  EXPECT_EQ(demo.substr(demo.size() - 4), " 00\n") << demo;
}

// The same for the game with -l, which first tries to read the demo and
// then to record into a new one.
TEST_F(Faults, ReadOnlyWorkingDirectoryWithLoadOption) {
  if (!makeReadOnly()) GTEST_SKIP() << "no way to make a directory read-only here";
  ASSERT_TRUE(launch(RAMPLET, {"-l"}));
  ASSERT_TRUE(TEST_expectLines(
      &program, {"starting ramplet", "run with -h for help", "couldn't open demo file for reading",
                 "couldn't open demo file for writing"}));
  EXPECT_EQ(quit(), 0);
  EXPECT_TRUE(hasLine(TEST_remainingLines(&program), "ending ramplet"));
  EXPECT_EQ(TEST_listDir(dir, ""), std::vector<std::string>{});
}

// Whatever "ramplet.sav" is, the program starts with its first 32 bytes (0
// beyond them, all 0 when it cannot be read). The first change leaves a
// whole 32-byte file in place of a regular one; a directory or a file that
// cannot be opened is left as it is, with one line saying so, and no
// temporary file stays behind.
TEST_F(Faults, SaveFileOfAnyKind) {
  struct Case {
    const char *name;
    int kind;  // 0 regular file of `bytes`, 1 directory, 2 cannot be opened
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty", 0, ""},
      {"ten bytes", 0, std::string("\x05\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10)},
      {"31 bytes", 0, garbage(31, 1)},
      {"33 bytes", 0, garbage(33, 2)},
      {"a megabyte", 0, garbage(1 << 20, 3)},
      {"a directory", 1, ""},
      {"unopenable", 2, ""},
  };
  const std::string kept =
      "couldn't read save file ramplet.sav: it is left as it is and nothing is saved";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string save = path("ramplet.sav");
    clearDir();
    if (c.kind == 0) TEST_writeFile(save, c.bytes);
    if (c.kind == 1) {
      ASSERT_EQ(mkdir(save.c_str(), 0700), 0);
    }
    if (c.kind == 2) {
      ASSERT_NO_FATAL_FAILURE(makeUnopenable("ramplet.sav"));
    }
    struct stat before;
    ASSERT_EQ(lstat(save.c_str(), &before), 0);
    std::string memory(TGL_SAVE_SIZE, '\0');
    for (size_t i = 0; i < c.bytes.size() && i < TGL_SAVE_SIZE; i++) memory[i] = c.bytes[i];

    ASSERT_TRUE(relaunch(CLIENT, {}));
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      for (uint8_t i = 0; i < TGL_SAVE_SIZE; i++)
        if (TEST_e2eSaveByte(s, i) != (uint8_t)memory[i]) return false;
      return true;
    })) << "the save memory on screen is not the file's first 32 bytes";
    tapKey("j");
    memory[0] = (char)(memory[0] + 1);
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eSaveByte(s, 0) == (uint8_t)memory[0];
    }));
    tapKey("j");
    memory[0] = (char)(memory[0] + 1);
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eSaveByte(s, 0) == (uint8_t)memory[0];
    }));
    EXPECT_EQ(quit(), 0);
    TEST_remainingLines(&program);
    const std::vector<std::string> &lines = program.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kept), c.kind == 0 ? 0 : 1);
    struct stat after;
    ASSERT_EQ(lstat(save.c_str(), &after), 0);
    if (c.kind == 0) {
      EXPECT_EQ(TEST_readFile(save), memory);
    } else {
      EXPECT_EQ(after.st_mode, before.st_mode) << "the save file was replaced";
      EXPECT_EQ(after.st_ino, before.st_ino) << "the save file was replaced";
      EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
    EXPECT_FALSE(TEST_fileExists(path("ramplet.sav.tmp")));
  }
}

// Demo files that cannot be replayed as recorded: the replay ends where the
// file gives out and the run goes on live.
TEST_F(Faults, DemoFileOfAnyKind) {
  std::string malformed;
  for (int i = 0; i < 1000000; i++) malformed += "zzzzzzzz zz\n";
  std::string wellFormed;
  for (uint32_t frame = 0; frame < 1000000; frame++)
    wellFormed += TEST_demoLine(frame, frame % 2 ? DEMO_A : 0);
  struct Case {
    const char *name;
    const std::string *bytes;  // null: a file that cannot be opened
    std::vector<std::string> args;
    std::vector<std::string> lines;  // the lines that follow the start-up
  };
  const std::string binary = garbage(1 << 16, 4);
  const std::string directory = "(a directory)";
  const std::vector<Case> cases = {
      // For root a link to itself: not a regular file.
      {"unopenable",
       nullptr,
       {"-p"},
       {geteuid() == 0 ? "demo file ramplet.rec is not a regular file: it is left as it is and "
                         "nothing is replayed or recorded"
                       : "couldn't open demo file for reading"}},
      // Not a file: left alone, neither replayed nor recorded into.
      {"a directory",
       &directory,
       {"-l"},
       {"demo file ramplet.rec is not a regular file: it is left as it is and nothing is "
        "replayed or recorded"}},
      {"binary garbage", &binary, {"-P"}, {"replaying inputs finished"}},
      {"a million malformed lines",
       &malformed,
       {"-P"},
       {"replaying inputs finished", "skipped 1000000 unreadable demo lines"}},
      // Read a line per frame as the replay goes; the run is ended long
      // before the file.
      {"a million records", &wellFormed, {"-p"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    clearDir();
    if (c.bytes == &directory) {
      ASSERT_EQ(mkdir(path("ramplet.rec").c_str(), 0700), 0);
    } else if (c.bytes) {
      TEST_writeFile(path("ramplet.rec"), *c.bytes);
    } else {
      ASSERT_NO_FATAL_FAILURE(makeUnopenable("ramplet.rec"));
    }
    ASSERT_TRUE(relaunch(CLIENT, c.args));
    ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
    ASSERT_TRUE(TEST_expectLines(&program, c.lines));
    ASSERT_TRUE(TEST_waitFramesPass(program.window, 10)) << "the run does not go on";
    if (c.bytes == &wellFormed) {
      // The replay alternates A every frame.
      ASSERT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
        return TEST_e2eButton(s, TGL_BUTTON_A) == 1;
      }));
    }
    EXPECT_EQ(quit(), 0);
    EXPECT_TRUE(hasLine(TEST_remainingLines(&program), "ending ramplet"));
  }
}

// No audio device: one line, then the game runs silent to a normal end.
TEST_F(Faults, NoAudioDevice) {
  ASSERT_TRUE(launch(RAMPLET, {}, {"SDL_AUDIODRIVER=no-such-driver"}));
  ASSERT_TRUE(TEST_expectLines(
      &program, {"starting ramplet", "run with -h for help", "SDL: could not initialize audio"}));
  // The loop runs: a front-end key is answered.
  ASSERT_TRUE(TEST_keyDown("i"));
  ASSERT_TRUE(TEST_expectLines(&program, {"volume +"}));
  ASSERT_TRUE(TEST_keyUp("i"));
  EXPECT_EQ(quit(), 0);
  EXPECT_TRUE(hasLine(TEST_remainingLines(&program), "ending ramplet"));
}

// No display (and SDL2 left to pick its video driver, as a user would): a
// line saying what could not be set up, and status 1, not an invisible
// window.
TEST_F(Faults, NoDisplay) {
  TEST_Launch settings;
  settings.dir = dir;
  settings.display = false;
  ASSERT_TRUE(TEST_start(&program, RAMPLET, {}, settings));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  std::string line;
  ASSERT_TRUE(TEST_nextLine(&program, &line));
  EXPECT_EQ(line.rfind("SDL: could not ", 0), 0u) << line;
  EXPECT_EQ(TEST_waitExit(&program), 1);
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{});
}

// Killed at random moments while the save file is rewritten 50 times a
// second: "ramplet.sav" is always the whole 32 bytes of a save memory at
// least as new as the one last seen on screen, and the next run goes on
// from it. Every other kill is aimed into a save: it comes the moment the
// program creates or opens a file for it, when a writer that truncated the
// save file in place would have left it empty.
TEST_F(Faults, KilledWhileSaving) {
  // A pressed every other frame, each press one save; the replay runs at
  // speed 5, 100 frames a second.
  std::string demo;
  for (uint32_t frame = 0; frame < 100000; frame++)
    demo += TEST_demoLine(frame, frame % 2 ? 0 : DEMO_A);
  TEST_writeFile(path("ramplet.rec"), demo);
  std::mt19937 random(7);
  uint8_t seen = 0;
  for (int run = 0; run < 12; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The byte counts in 8 bits: start again from 0 long before it wraps.
    if (seen > 200) {
      unlink(path("ramplet.sav").c_str());
      seen = 0;
    }
    ASSERT_TRUE(relaunch(CLIENT, {"-p", "-b5"}));
    uint8_t target = (uint8_t)(seen + 1 + random() % 10);
    std::vector<uint8_t> screen;
    ASSERT_TRUE(TEST_waitScreen(
        program.window,
        [&](const std::vector<uint8_t> &s) { return TEST_e2eSaveByte(s, 0) >= target; }, &screen));
    if (run % 2) {
      ASSERT_TRUE(waitSaveFileOpened()) << "no save after the screen showed one";
    }
    kill(program.pid, SIGKILL);
    EXPECT_EQ(TEST_waitExit(&program), 128 + SIGKILL);
    std::string save = TEST_readFile(path("ramplet.sav"));
    ASSERT_EQ(save.size(), (size_t)TGL_SAVE_SIZE);
    EXPECT_GE((uint8_t)save[0], TEST_e2eSaveByte(screen, 0));
    EXPECT_EQ(save.substr(1), std::string(TGL_SAVE_SIZE - 1, '\0'));
    seen = (uint8_t)save[0];
  }
}

// Killed at random moments while recording: every change of the buttons that
// the program has shown for a frame after it is in the file, in order, as
// whole lines; at most one change more follows.
TEST_F(Faults, KilledWhileRecording) {
  struct Key {
    const char *name;
    uint8_t button;
    uint8_t bit;
  };
  const Key keys[] = {
      {"j", TGL_BUTTON_A, DEMO_A}, {"k", TGL_BUTTON_B, DEMO_B}, {"w", TGL_BUTTON_UP, DEMO_UP}};
  std::mt19937 random(11);
  for (int run = 0; run < 6; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(relaunch(CLIENT, {"-r"}));
    uint8_t held = 0;
    std::vector<uint8_t> shown;     // button bytes of the changes seen
    std::vector<uint32_t> shownAt;  // a frame in which each one was held
    int changes = 1 + (int)(random() % 4);
    for (int i = 0; i <= changes; i++) {
      const Key &key = keys[random() % 3];
      bool down = !(held & key.bit);
      ASSERT_TRUE(down ? TEST_keyDown(key.name) : TEST_keyUp(key.name));
      held = (uint8_t)(held ^ key.bit);
      if (i == changes) break;  // the last change is not waited for
      std::vector<uint8_t> screen;
      ASSERT_TRUE(TEST_waitScreen(
          program.window,
          [&](const std::vector<uint8_t> &s) {
            for (const Key &k : keys)
              if ((TEST_e2eButton(s, k.button) != 0) != ((held & k.bit) != 0)) return false;
            return true;
          },
          &screen));
      uint32_t frame = TEST_e2eFrame(screen);
      // The record of a change is written at the start of the next frame.
      ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
        return TEST_e2eFrame(s) >= frame + 1;
      }));
      shown.push_back(held);
      shownAt.push_back(frame);
    }
    kill(program.pid, SIGKILL);
    EXPECT_EQ(TEST_waitExit(&program), 128 + SIGKILL);
    for (const Key &k : keys) TEST_keyUp(k.name);

    std::string demo = TEST_readFile(path("ramplet.rec"));
    ASSERT_EQ(demo.size() % 12, 0u) << "a line was cut: " << demo;
    size_t lines = demo.size() / 12;
    ASSERT_GE(lines, shown.size()) << demo;
    ASSERT_LE(lines, shown.size() + 1) << demo;
    uint32_t previous = 0;
    for (size_t i = 0; i < lines; i++) {
      std::string line = demo.substr(i * 12, 12);
      unsigned frame = 0, buttons = 0;
      char end = 0;
      ASSERT_EQ(sscanf(line.c_str(), "%8x %2x%c", &frame, &buttons, &end), 3) << line;
      EXPECT_EQ(line, TEST_demoLine(frame, (uint8_t)buttons));
      if (i > 0) {
        EXPECT_GT(frame, previous) << demo;
      }
      previous = frame;
      if (i < shown.size()) {
        EXPECT_EQ(buttons, shown[i]) << demo;
        EXPECT_LE(frame, shownAt[i]) << demo;
      } else {
        EXPECT_EQ(buttons, held) << demo;
      }
    }
  }
}

// A demo whose one record lies minutes of rewind ahead: its loading bar
// shows the share of the frames run, which is small, not how much of the
// (tiny) file has been read; Escape still ends the run.
TEST_F(Faults, LongGapLoadingBarShowsTheFramesRun) {
  TEST_writeFile(path("ramplet.rec"), "0fffffff 00\n");
  ASSERT_TRUE(launch(RAMPLET, {"-P", "-s2"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  int share = -1;
  ASSERT_TRUE(TEST_waitUntil([&]() {
    TEST_Picture p;
    return TEST_grabWindow(program.window, &p) && (share = TEST_loadingBarShare(p)) >= 0;
  })) << "no loading bar";
  // 268 million frames: far less than a tenth of them can have run.
  EXPECT_LT(share, 100);
  EXPECT_EQ(quit(), 0);
  EXPECT_EQ(TEST_remainingLines(&program), std::vector<std::string>{"ending ramplet"});
}

// Stopped for four seconds and resumed: the frames due in the meantime are
// run at once (the debug line says how many), and the program goes on.
TEST_F(Faults, StoppedAndResumed) {
  ASSERT_TRUE(launch(RAMPLET, {"-d"}));
  std::string line;
  // The loop runs: the line of frame 128 comes.
  while (line.rfind("frame 128 ", 0) != 0) ASSERT_TRUE(TEST_nextLine(&program, &line)) << line;
  ASSERT_EQ(kill(program.pid, SIGSTOP), 0);
  // The fault itself: a stop of four seconds by the clock. At the normal 40
  // ms per frame that is 100 frames due; slower machines only add to it.
  usleep(4000 * 1000);
  ASSERT_EQ(kill(program.pid, SIGCONT), 0);
  unsigned skipped = 0;
  while (skipped < 90) {
    ASSERT_TRUE(TEST_nextLine(&program, &line)) << "no skipped-frames line after the stop";
    sscanf(line.c_str(), "skipped %u frames", &skipped);
  }
  RecordProperty("skippedFrames", (int)skipped);
  // Frame-time lines go on after the catch-up.
  do ASSERT_TRUE(TEST_nextLine(&program, &line));
  while (line.rfind("frame ", 0) != 0);
  EXPECT_EQ(quit(), 0);
  EXPECT_TRUE(hasLine(TEST_remainingLines(&program), "ending ramplet"));
}

}  // namespace

// G where nothing can be created: one line, no file, and the game goes on.
TEST_F(Faults, GifWhereNothingCanBeCreated) {
  ASSERT_TRUE(launch(CLIENT, {}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  if (!makeReadOnly()) GTEST_SKIP() << "this file system lets files be created anyway";
  ASSERT_TRUE(TEST_keyDown("g"));
  std::string line;
  ASSERT_TRUE(TEST_nextLine(&program, &line));
  ASSERT_TRUE(TEST_keyUp("g"));
  EXPECT_EQ(line.rfind("couldn't write ramplet_", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 21), ".gif: no GIF recorded") << line;
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 5));
  EXPECT_EQ(quit(), 0);
  EXPECT_TRUE(TEST_listDir(dir, "ramplet_").empty());
}

// SIGKILL while recording a GIF leaves at most its temporary file (the
// final name, a dot, six characters and ".tmp"), never a GIF under the
// final name.
TEST_F(Faults, KilledWhileRecordingAGif) {
  ASSERT_TRUE(launch(CLIENT, {"-b5"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 2));
  ASSERT_TRUE(TEST_keyDown("g"));
  std::string line;
  ASSERT_TRUE(TEST_nextLine(&program, &line));
  ASSERT_TRUE(TEST_keyUp("g"));
  ASSERT_EQ(line.rfind("recording GIF ramplet_", 0), 0u) << line;
  std::string name = line.substr(14, line.find(' ', 14) - 14);
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 30));
  kill(program.pid, SIGKILL);
  EXPECT_EQ(TEST_waitExit(&program), 128 + SIGKILL);
  EXPECT_FALSE(TEST_fileExists(path(name)));
  std::vector<std::string> files = TEST_listDir(dir, "ramplet_");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].size(), name.size() + 11) << files[0];
  EXPECT_EQ(files[0].rfind(name + ".", 0), 0u) << files[0];
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".tmp") << files[0];
}
