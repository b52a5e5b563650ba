// The files a run writes, when writing is not simple: a full disk (a file
// size limit) while recording, saving or taking a screenshot; a demo that
// does not end in a line feed; a demo name that is not a regular file; save
// files that must be left as they are; a save file behind a link;
// screenshots of the same frame from several runs; links planted under the
// names the program creates; two copies in one directory.
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_client.h"
#include "harness.h"
#include "tgl.h"

namespace {

const std::vector<std::string> TEST_startLines = {"starting ramplet", "run with -h for help"};

class Files : public TEST_E2E {
 protected:
  void start(const std::vector<std::string> &args, long fileSizeLimit = -1) {
    ASSERT_TRUE(launch(TEST_CLIENT_EXE, args, {}, true, fileSizeLimit));
    ASSERT_TRUE(TEST_expectLines(&program, TEST_startLines));
  }
  // Holds a button's key until the client has counted it, then releases it
  // until the client shows it released.
  void press(TEST_Program *p, const char *key, uint8_t button) {
    ASSERT_TRUE(TEST_keyDown(key));
    ASSERT_TRUE(TEST_waitScreen(
        p->window, [&](const std::vector<uint8_t> &s) { return TEST_e2eButton(s, button) >= 1; }));
    ASSERT_TRUE(TEST_keyUp(key));
    ASSERT_TRUE(TEST_waitScreen(
        p->window, [&](const std::vector<uint8_t> &s) { return TEST_e2eButton(s, button) == 0; }));
  }
  // Presses A (which adds 1 to save byte 0) until the client shows byte 0
  // at value.
  void pressA(TEST_Program *p, uint8_t value) {
    press(p, "j", TGL_BUTTON_A);
    ASSERT_TRUE(TEST_waitScreen(
        p->window, [&](const std::vector<uint8_t> &s) { return TEST_e2eSaveByte(s, 0) == value; }))
        << "save byte 0 is not " << (int)value;
  }
  // T, and the line it prints.
  std::string screenshot() {
    EXPECT_TRUE(TEST_keyDown("t"));
    std::string line;
    EXPECT_TRUE(TEST_nextLine(&program, &line));
    EXPECT_TRUE(TEST_keyUp("t"));
    return line;
  }
  // Ends the run with Escape; every output line after the start-up.
  std::vector<std::string> end() {
    EXPECT_TRUE(TEST_keyDown("Escape"));
    EXPECT_EQ(TEST_waitExit(&program), 0);
    TEST_keyUp("Escape");
    TEST_remainingLines(&program);
    std::vector<std::string> lines(program.lines.begin() + 2, program.lines.end());
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
      EXPECT_EQ(lines.back(), "ending ramplet");
    }
    return lines;
  }
  // Empties the working directory.
  void clearDir() {
    for (const std::string &name : TEST_listDir(dir, "")) remove(path(name).c_str());
  }
  std::string memory(uint8_t byte0) {
    std::string bytes(TGL_SAVE_SIZE, '\0');
    bytes[0] = (char)byte0;
    return bytes;
  }
};

size_t TEST_count(const std::vector<std::string> &lines, const std::string &line) {
  return (size_t)std::count(lines.begin(), lines.end(), line);
}

// Every file written past a size limit fails as on a full disk. The demo
// stops with one line, whole up to its last complete record, and the run
// plays on (its save file still written); a save that cannot be written
// says so once and leaves no file; a screenshot that cannot be written says
// so each time and leaves no file.
TEST_F(Files, WritesOnAFullDisk) {
  {
    SCOPED_TRACE("recording");
    // Room for eight records and a part of the ninth.
    start({"-r"}, 100);
    for (uint8_t i = 1; i <= 6; i++) pressA(&program, i);
    std::vector<std::string> lines = end();
    EXPECT_EQ(TEST_count(lines, "couldn't write demo file: recording stopped"), 1u);
    std::string demo = TEST_readFile(path("ramplet.rec"));
    ASSERT_EQ(demo.size(), 96u);
    for (size_t i = 0; i < 8; i++)
      EXPECT_EQ(demo.substr(i * 12 + 8, 4), i % 2 ? " 00\n" : " 10\n") << "record " << i;
    EXPECT_EQ(TEST_readFile(path("ramplet.sav")), memory(6));
    reset();
  }
  {
    SCOPED_TRACE("saving");
    clearDir();
    start({}, 0);
    for (uint8_t i = 1; i <= 3; i++) pressA(&program, i);
    std::vector<std::string> lines = end();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"couldn't write save file ramplet.sav", "ending ramplet"}));
    EXPECT_EQ(TEST_listDir(dir, ""), std::vector<std::string>{});
    reset();
  }
  {
    SCOPED_TRACE("screenshots");
    clearDir();
    start({"-S"}, 4096);
    std::string failed = "couldn't write screenshot " + TEST_screenshotName(0);
    EXPECT_EQ(screenshot(), failed);
    EXPECT_EQ(screenshot(), failed);
    end();
    EXPECT_EQ(TEST_listDir(dir, ""), std::vector<std::string>{});
  }
}

// A full disk while A is held: the recording stops, and its file does not
// end on the press, so a replay of it does not hold A for ever.
TEST_F(Files, ARecordingStoppedByAFullDiskEndsWithNoButtonHeld) {
  // Room for three records: A, its release, A again; its release does not
  // fit.
  start({"-r"}, 36);
  pressA(&program, 1);
  pressA(&program, 2);
  std::vector<std::string> lines = end();
  EXPECT_EQ(TEST_count(lines, "couldn't write demo file: recording stopped"), 1u);
  reset();
  std::string demo = TEST_readFile(path("ramplet.rec"));
  ASSERT_EQ(demo.size(), 24u) << demo;
  EXPECT_EQ(demo.substr(8, 4), " 10\n");
  EXPECT_EQ(demo.substr(20, 4), " 00\n");

  remove(path("ramplet.sav").c_str());
  start({"-p"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  ASSERT_TRUE(TEST_waitFramesPass(program.window, 5));
  ASSERT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
    return TEST_e2eSaveByte(s, 0) == 1 && TEST_e2eButton(s, TGL_BUTTON_A) == 0;
  })) << "the replay holds A";
  end();
}

// A demo file name that is not a regular file (a link to a file of the
// player's, a dangling link, a named pipe, a directory) is left exactly as
// it is: one line, neither replay nor recording, and the run plays on live
// to a normal end, Escape answered also where the name is a pipe.
TEST_F(Files, ADemoNameThatIsNotARegularFileIsLeftAlone) {
  const std::string line =
      "demo file ramplet.rec is not a regular file: it is left as it is and nothing is replayed "
      "or recorded";
  const std::string target = dir + "/../players-file.txt";
  // A file of the player's that reads as a demo, A held from frame 3.
  const std::string players = TEST_demoLine(3, 0x10);
  enum Kind { LINK, DANGLING, PIPE, DIRECTORY };
  const struct {
    const char *name;
    Kind kind;
    std::vector<std::string> args;
  } cases[] = {
      {"link, recording", LINK, {"-r"}},      {"link, replay", LINK, {"-p"}},
      {"link, load", LINK, {"-l"}},           {"dangling link, recording", DANGLING, {"-r"}},
      {"named pipe, rewind", PIPE, {"-P"}},   {"named pipe, recording", PIPE, {"-r"}},
      {"directory, load", DIRECTORY, {"-l"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    clearDir();
    remove(target.c_str());
    std::string demo = path("ramplet.rec");
    if (c.kind != DANGLING) TEST_writeFile(target, players);
    if (c.kind == LINK || c.kind == DANGLING) {
      ASSERT_EQ(symlink(target.c_str(), demo.c_str()), 0);
    }
    if (c.kind == PIPE) {
      ASSERT_EQ(mkfifo(demo.c_str(), 0644), 0);
    }
    if (c.kind == DIRECTORY) {
      ASSERT_EQ(mkdir(demo.c_str(), 0755), 0);
    }
    struct stat before, after;
    ASSERT_EQ(lstat(demo.c_str(), &before), 0);
    start(c.args);
    ASSERT_TRUE(TEST_expectLines(&program, {line}));
    // Live play: A counts as the player presses it, not from the file.
    pressA(&program, 1);
    EXPECT_EQ(end(), (std::vector<std::string>{line, "ending ramplet"}));
    reset();
    ASSERT_EQ(lstat(demo.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (c.kind == DANGLING) {
      EXPECT_FALSE(TEST_fileExists(target)) << "the link's target was created";
    } else if (c.kind != PIPE && c.kind != DIRECTORY) {
      EXPECT_EQ(TEST_readFile(target), players);
    }
    remove(path("ramplet.sav").c_str());
  }
  remove(target.c_str());
}

// A demo whose last line has no line feed (a run cut short while writing
// it): -l skips that line, and the recording that follows starts on a new
// line, so its records stay whole and a second load reads them all.
TEST_F(Files, LoadAppendsOnANewLine) {
  const std::string cut = TEST_demoLine(5, 0x10) + "0000000";
  TEST_writeFile(path("ramplet.rec"), cut);
  start({"-l"});
  ASSERT_TRUE(
      TEST_expectLines(&program, {"replaying inputs finished", "skipped 1 unreadable demo lines"}));
  pressA(&program, 2);
  end();
  std::string first = TEST_readFile(path("ramplet.rec"));
  ASSERT_EQ(first.substr(0, cut.size() + 1), cut + "\n");
  std::string added = first.substr(cut.size() + 1);
  ASSERT_EQ(added.size() % 12, 0u) << added;
  // The release of the file's A, the live press and release, and the end
  // record unless the run ended in the frame of the release.
  ASSERT_GE(added.size(), 36u) << first;
  ASSERT_LE(added.size(), 48u) << first;
  EXPECT_EQ(added.substr(0, 12), TEST_demoLine(6, 0));
  EXPECT_EQ(added.substr(32, 4), " 00\n");
  reset();

  // The save file would add its count to the replayed presses.
  remove(path("ramplet.sav").c_str());
  start({"-l", "-S"});
  ASSERT_TRUE(
      TEST_expectLines(&program, {"replaying inputs finished", "skipped 1 unreadable demo lines"}));
  // Paused after the last record: A was pressed twice.
  ASSERT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &s) {
    return TEST_e2eFrame(s) >= 1 && TEST_e2eSaveByte(s, 0) == 2;
  }));
  end();
  EXPECT_EQ(TEST_readFile(path("ramplet.rec")), first);
}

// A save file that exists but must not be replaced (no permission bits, or
// read-only) is read if it can be, left exactly as it is, and said once; a
// file that may be replaced keeps its permission bits.
TEST_F(Files, SaveFilePermissions) {
  const std::string readOnly =
      "save file ramplet.sav is read-only: it is left as it is and nothing is saved";
  const std::string unreadable =
      "couldn't read save file ramplet.sav: it is left as it is and nothing is saved";
  // Root reads a file of mode 0000.
  bool root = geteuid() == 0;
  struct Case {
    mode_t mode;
    bool kept;
    std::string line;
  };
  const Case cases[] = {
      {0000, true, root ? readOnly : unreadable},
      {0444, true, readOnly},
      {0400, true, readOnly},
      {0604, false, ""},
      {0660, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    clearDir();
    std::string save = path("ramplet.sav");
    TEST_writeFile(save, memory(7));
    ASSERT_EQ(chmod(save.c_str(), c.mode), 0);
    struct stat before, after;
    ASSERT_EQ(stat(save.c_str(), &before), 0);
    start({});
    uint8_t shown = c.line == unreadable ? 0 : 7;
    pressA(&program, (uint8_t)(shown + 1));
    pressA(&program, (uint8_t)(shown + 2));
    std::vector<std::string> lines = end();
    EXPECT_EQ(TEST_count(lines, c.line), c.kept ? 1u : 0u);
    EXPECT_EQ(lines.size(), c.kept ? 2u : 1u);
    ASSERT_EQ(stat(save.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    if (c.kept) {
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mtime, before.st_mtime);
      chmod(save.c_str(), 0600);
      EXPECT_EQ(TEST_readFile(save), memory(7));
    } else {
      EXPECT_EQ(TEST_readFile(save), memory(9));
    }
    EXPECT_FALSE(TEST_fileExists(path("ramplet.sav.tmp")));
    reset();
  }
}

// A save file that is the player's own link (into a synced folder, say) is
// read through it, and each save replaces the file it names in that file's
// own directory, with its permission bits; the link stays. A link owned by
// another user is not followed (as the kernel's protected links are not in
// shared directories): one line, nothing read, nothing saved, the link and
// its target left as they are.
TEST_F(Files, SaveFileBehindALink) {
  const std::string foreign =
      "save file ramplet.sav is a link owned by another user: it is left as it is and nothing is "
      "saved";
  const struct {
    const char *name;
    bool foreign;
  } cases[] = {{"the player's link", false}, {"another user's link", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Only root can make a link that another user owns.
    if (c.foreign && geteuid() != 0) continue;
    clearDir();
    std::string synced = dir + "/../synced";
    mkdir(synced.c_str(), 0755);
    std::string file = synced + "/ramplet.sav";
    TEST_writeFile(file, memory(7));
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    std::string link = path("ramplet.sav");
    ASSERT_EQ(symlink("../synced/ramplet.sav", link.c_str()), 0);
    if (c.foreign) {
      ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    }
    start({});
    if (c.foreign) {
      ASSERT_TRUE(TEST_expectLines(&program, {foreign}));
    }
    uint8_t shown = c.foreign ? 0 : 7;
    ASSERT_TRUE(TEST_waitScreen(program.window, [&](const std::vector<uint8_t> &s) {
      return TEST_e2eSaveByte(s, 0) == shown;
    })) << "the save memory is not what the link leads to";
    pressA(&program, (uint8_t)(shown + 1));
    pressA(&program, (uint8_t)(shown + 2));
    std::vector<std::string> lines = end();
    reset();
    EXPECT_EQ(lines.size(), c.foreign ? 2u : 1u);
    char target[256] = {0};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0) << "the link is gone";
    EXPECT_STREQ(target, "../synced/ramplet.sav");
    EXPECT_EQ(TEST_readFile(file), memory(c.foreign ? 7 : 9));
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(TEST_listDir(dir, ""), std::vector<std::string>{"ramplet.sav"});
    EXPECT_EQ(TEST_listDir(synced, ""), std::vector<std::string>{"ramplet.sav"});
    unlink(file.c_str());
    rmdir(synced.c_str());
  }
}

// Screenshots of the same frame from several runs (T at once after -S is
// frame 0 in every run) never replace a file this run did not write: each
// run takes the next free name. Within a run a second shot of the frame
// replaces the run's own file.
TEST_F(Files, ScreenshotsOfTheSameFrameInSeveralRuns) {
  const std::string planted = "a file of the player's";
  TEST_writeFile(path(TEST_screenshotName(0)), planted);
  for (const char *name : {"ramplet_0000-2.ppm", "ramplet_0000-3.ppm"}) {
    SCOPED_TRACE(name);
    start({"-S"});
    EXPECT_EQ(screenshot(), "screenshot taken");
    EXPECT_EQ(screenshot(), "screenshot taken");
    end();
    reset();
    std::vector<std::string> shots = TEST_listDir(dir, "ramplet_");
    EXPECT_TRUE(std::find(shots.begin(), shots.end(), name) != shots.end());
    EXPECT_EQ(TEST_readFile(path(name)).size(), 12301u);
  }
  EXPECT_EQ(
      TEST_listDir(dir, "ramplet_"),
      (std::vector<std::string>{"ramplet_0000-2.ppm", "ramplet_0000-3.ppm", "ramplet_0000.ppm"}));
  EXPECT_EQ(TEST_readFile(path(TEST_screenshotName(0))), planted);
}

// A symbolic link planted under a name the program creates (the save's
// temporary file, a screenshot's name) is never followed: the file it
// points at keeps its content.
TEST_F(Files, PlantedLinksAreNotFollowed) {
  std::string target = dir + "/../precious.txt";
  const std::string precious = "the player's own text\n";
  {
    SCOPED_TRACE("ramplet.sav.tmp");
    TEST_writeFile(target, precious);
    ASSERT_EQ(symlink(target.c_str(), path("ramplet.sav.tmp").c_str()), 0);
    start({});
    pressA(&program, 1);
    pressA(&program, 2);
    end();
    reset();
    EXPECT_EQ(TEST_readFile(target), precious);
    EXPECT_EQ(TEST_readFile(path("ramplet.sav")), memory(2));
    struct stat st;
    EXPECT_NE(lstat(path("ramplet.sav.tmp").c_str(), &st), 0) << "the link is still there";
  }
  {
    SCOPED_TRACE("screenshot");
    clearDir();
    ASSERT_EQ(symlink(target.c_str(), path(TEST_screenshotName(0)).c_str()), 0);
    start({"-S"});
    EXPECT_EQ(screenshot(), "screenshot taken");
    end();
    EXPECT_EQ(TEST_readFile(target), precious);
    EXPECT_EQ(TEST_readFile(path("ramplet_0000-2.ppm")).size(), 12301u);
  }
}

// Two copies in one directory: the second says that it writes neither file
// and plays on with its own save memory; the first keeps writing both.
TEST_F(Files, SecondCopyWritesNeitherFile) {
  TEST_Program &first = program;
  start({"-r"});
  pressA(&first, 1);
  TEST_Program second;
  TEST_Launch settings;
  settings.dir = dir;
  ASSERT_TRUE(TEST_start(&second, TEST_CLIENT_EXE, {"-r"}, settings));
  ASSERT_TRUE(TEST_findWindow(&second));
  ASSERT_TRUE(TEST_expectLines(&second, {"starting ramplet", "run with -h for help",
                                         "another ramplet runs in this directory: not writing "
                                         "ramplet.sav or ramplet.rec"}));
  // The second copy reads the save file and counts on in its memory only.
  pressA(&second, 2);
  pressA(&second, 3);
  EXPECT_EQ(TEST_readFile(path("ramplet.sav")), memory(1));
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&second), 0);
  TEST_keyUp("Escape");
  EXPECT_EQ(TEST_remainingLines(&second), std::vector<std::string>{"ending ramplet"});
  TEST_stop(&second);

  ASSERT_TRUE(TEST_focusWindow(first.window));
  pressA(&first, 2);
  EXPECT_EQ(TEST_readFile(path("ramplet.sav")), memory(2));
  std::vector<std::string> lines = end();
  EXPECT_EQ(lines, std::vector<std::string>{"ending ramplet"});
  // The first copy's two presses (and its end record unless it ended in the
  // frame of the last release), nothing of the second.
  std::string demo = TEST_readFile(path("ramplet.rec"));
  ASSERT_GE(demo.size(), 12u * 4) << demo;
  ASSERT_LE(demo.size(), 12u * 5) << demo;
  for (size_t i = 0; i < 4; i++)
    EXPECT_EQ(demo.substr(i * 12 + 8, 4), i % 2 ? " 00\n" : " 10\n") << "record " << i;
}

}  // namespace
