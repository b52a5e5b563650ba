// Continuing where the last run left off: the real game started as the
// desktop entry starts it (-H), in a fresh data directory, left again and
// again by the window's close, Escape, SIGTERM and SIGKILL and started
// again each time, plays one game: every picture any of the runs showed
// (their screenshots, which carry the frame counter in their names) is the
// picture of that frame in a replay of the final demo from frame 0, and the
// save bytes are that replay's. A run left by close, Escape or SIGTERM comes
// back to the very picture it left; a killed one loses at most the last
// second of play. A snapshot that is not this build's, or is damaged, is not
// used: the demo is replayed to the same game. With -r, -p, -P or -l, -H
// does what those say, and without -H nothing of this happens.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace {

const std::vector<std::string> TEST_startLines = {"starting ramplet", "run with -h for help"};
const std::string TEST_replayedLine =
    "continuing the game of ramplet.rec by replaying it (no readable ramplet.state)";
const std::string TEST_unfitLine =
    "continuing the game of ramplet.rec by replaying it (ramplet.state does not fit it or this "
    "build)";
const std::string TEST_snapshotLine = "continuing the game of ramplet.rec (ramplet.state at frame ";

// Frames of play a killed run may lose: one second at -b5 (10 ms a frame).
const uint32_t TEST_SECOND_AT_B5 = 100;

// A screenshot: the frame counter it was taken at (its name's four digits)
// and the console screen it holds.
struct TEST_Shot {
  uint32_t counter = 0;
  std::vector<uint8_t> screen;
  std::string bytes;
};

// FNV-1a of the 4096 screen bytes, as ramplet-replay --trace prints it.
uint32_t TEST_screenHash(const std::vector<uint8_t> &screen) {
  uint32_t hash = 2166136261u;
  for (uint8_t b : screen) hash = (hash ^ b) * 16777619u;
  return hash;
}

// The frame of a demo's last record; false when it holds none or a line
// that is not a record.
bool TEST_lastRecordFrame(const std::string &demo, uint32_t *frame) {
  if (demo.empty() || demo.size() % 12 != 0) return false;
  *frame = (uint32_t)strtoul(demo.substr(demo.size() - 12, 8).c_str(), nullptr, 16);
  return true;
}

// Every line a record of 12 bytes, frames never going back.
::testing::AssertionResult TEST_wellFormedDemo(const std::string &demo) {
  if (demo.size() % 12 != 0)
    return ::testing::AssertionFailure() << "demo of " << demo.size() << " bytes";
  uint32_t before = 0;
  for (size_t at = 0; at < demo.size(); at += 12) {
    std::string line = demo.substr(at, 12);
    for (size_t i = 0; i < 11; i++) {
      bool hex = (line[i] >= '0' && line[i] <= '9') || (line[i] >= 'a' && line[i] <= 'f');
      if (i == 8 ? line[i] != ' ' : !hex)
        return ::testing::AssertionFailure() << "bad line \"" << line << "\" at " << at;
    }
    if (line[11] != '\n') return ::testing::AssertionFailure() << "no line feed at " << at;
    uint32_t frame = (uint32_t)strtoul(line.substr(0, 8).c_str(), nullptr, 16);
    if (frame < before) return ::testing::AssertionFailure() << "frame goes back at " << at;
    before = frame;
  }
  return ::testing::AssertionSuccess();
}

// Standard output of a command run by the shell (paths quoted).
std::string TEST_run(const std::string &command, int *status) {
  FILE *pipe = popen(command.c_str(), "r");
  std::string out;
  if (!pipe) {
    *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  *status = pclose(pipe);
  return out;
}

std::string TEST_quoted(const std::string &path) {
  return "'" + path + "'";
}

// ramplet-replay --trace of a demo: frame number to screen hash.
std::map<uint32_t, uint32_t> TEST_trace(const std::string &demo) {
  int status = 0;
  std::string out = TEST_run(
      TEST_quoted(TEST_REPLAY_EXE) + " --trace " + TEST_quoted(demo) + " 2>/dev/null", &status);
  EXPECT_EQ(status, 0) << "ramplet-replay --trace " << demo;
  std::map<uint32_t, uint32_t> trace;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    if (line.size() == 20)
      trace[(uint32_t)strtoul(line.substr(0, 8).c_str(), nullptr, 16)] =
          (uint32_t)strtoul(line.substr(12, 8).c_str(), nullptr, 16);
    at = end + 1;
  }
  return trace;
}

class Resume : public TEST_E2E_Game {
 protected:
  void SetUp() override {
    TEST_E2E::SetUp();
    const char *x = getenv("XDG_DATA_HOME");
    hadXdg = x != nullptr;
    if (x) xdg = x;
    // The program inherits this process's environment.
    setenv("XDG_DATA_HOME", path("data").c_str(), 1);
    data = path("data/ramplet");
  }
  void TearDown() override {
    TEST_E2E::TearDown();
    if (hadXdg) {
      setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  std::string inData(const std::string &name) const { return data + "/" + name; }
  // A data directory that already holds a game in progress: the recording
  // of the README's round (a round under way on MAP 1, towers firing).
  void seedRound() {
    mkdir(path("data").c_str(), 0700);
    mkdir(data.c_str(), 0700);
    TEST_writeFile(inData("ramplet.rec"), TEST_readFile(TEST_ROUND_DEMO));
    ASSERT_FALSE(TEST_readFile(inData("ramplet.rec")).empty());
  }
  void start(const std::vector<std::string> &args, const std::string &exe = TEST_RAMPLET_EXE) {
    ASSERT_TRUE(launch(exe, args));
    ASSERT_TRUE(TEST_expectLines(&program, TEST_startLines));
  }
  // The next line, which must begin with prefix: the rest of it.
  std::string lineAfter(const std::string &prefix) {
    std::string line;
    EXPECT_TRUE(TEST_nextLine(&program, &line)) << "no line " << prefix;
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    return line.size() >= prefix.size() ? line.substr(prefix.size()) : "";
  }
  // A resume's lines: from the snapshot (its frame returned) or by a replay
  // of the whole demo (expected: that line; returns 0), then the replay's end.
  uint32_t resumed(const std::string &expected = "") {
    uint32_t frame = 0;
    if (expected.empty()) {
      std::string rest = lineAfter(TEST_snapshotLine);
      frame = (uint32_t)strtoul(rest.c_str(), nullptr, 10);
      EXPECT_EQ(rest, std::to_string(frame) + ")");
    } else {
      EXPECT_TRUE(TEST_expectLines(&program, {expected}));
    }
    EXPECT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
    return frame;
  }
  // T: the new screenshot in the data directory, read and removed (so the
  // next one of the same frame takes the plain name again).
  TEST_Shot screenshot() {
    TEST_Shot shot;
    std::vector<std::string> before = TEST_listDir(data, "ramplet_");
    EXPECT_TRUE(TEST_keyDown("t"));
    EXPECT_TRUE(TEST_expectLines(&program, {"screenshot taken"}));
    EXPECT_TRUE(TEST_keyUp("t"));
    std::string name;
    for (const std::string &n : TEST_listDir(data, "ramplet_"))
      if (std::find(before.begin(), before.end(), n) == before.end()) name = n;
    EXPECT_FALSE(name.empty()) << "no screenshot";
    if (name.empty()) return shot;
    shot.counter = (uint32_t)strtoul(name.substr(8, 4).c_str(), nullptr, 16);
    shot.bytes = TEST_readFile(inData(name));
    TEST_Picture ppm;
    EXPECT_TRUE(TEST_readPpm(inData(name), &ppm)) << name;
    for (size_t i = 0; i + 2 < ppm.rgb.size(); i += 3)
      shot.screen.push_back(TEST_indexFromRgb(ppm.rgb[i], ppm.rgb[i + 1], ppm.rgb[i + 2]));
    remove(inData(name).c_str());
    return shot;
  }
  // Each shot is the picture of its frame in the trace (the frame run last
  // before the counter).
  void expectShotsInTrace(const std::vector<TEST_Shot> &shots,
                          const std::map<uint32_t, uint32_t> &trace) {
    for (size_t i = 0; i < shots.size(); i++) {
      const TEST_Shot &s = shots[i];
      auto at = trace.find(s.counter - 1);
      ASSERT_NE(at, trace.end()) << "shot " << i << " of frame " << s.counter - 1
                                 << " is past the demo";
      EXPECT_EQ(at->second, TEST_screenHash(s.screen))
          << "shot " << i << " at counter " << s.counter << " differs from the replay";
    }
  }
  // The run ended on its own (close, Escape, SIGTERM): status 0, last line
  // "ending ramplet".
  void expectEnd() {
    EXPECT_EQ(TEST_waitExit(&program), 0);
    std::vector<std::string> rest = TEST_remainingLines(&program);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), "ending ramplet");
  }
  // The save file of a replay of demo from no save file.
  std::string replaySave(const std::string &demo, bool *exists) {
    std::string scratch = TEST_makeDir();
    int status = 0;
    TEST_run(TEST_quoted(TEST_REPLAY_EXE) + " --save " + TEST_quoted(scratch + "/ramplet.sav") +
                 " " + TEST_quoted(demo) + " 2>/dev/null",
             &status);
    EXPECT_EQ(status, 0);
    return TEST_readFile(scratch + "/ramplet.sav", exists);
  }

  bool hadXdg = false;
  std::string xdg;
  std::string data;
};

enum TEST_How { TEST_CLOSE, TEST_ESCAPE, TEST_TERM, TEST_KILL };
const char *const TEST_howNames[] = {"window closed", "Escape", "SIGTERM", "SIGKILL"};

// A game in progress (the README's round) played on with -H and left twelve
// times, three times in each way, while paused or while running, and
// started again each time; then every picture any run showed is checked
// against one replay of the final demo from frame 0, and the save bytes
// against that replay's and a -P run's.
TEST_F(Resume, InterruptedPlayIsOneGame) {
  seedRound();
  const std::string seed = TEST_readFile(inData("ramplet.rec"));
  struct Step {
    TEST_How how;
    bool paused;  // paused (and photographed) before leaving
  };
  const Step steps[] = {
      {TEST_CLOSE, true},  {TEST_ESCAPE, true},  {TEST_TERM, true},    {TEST_KILL, false},
      {TEST_CLOSE, false}, {TEST_ESCAPE, false}, {TEST_TERM, false},   {TEST_KILL, false},
      {TEST_TERM, true},   {TEST_CLOSE, true},   {TEST_ESCAPE, false}, {TEST_KILL, false},
  };
  const char *const keys[] = {"d", "j", "k", "s", "Right", "j", "Down", "k", "a", "w"};
  const size_t stepCount = sizeof steps / sizeof steps[0];
  std::vector<TEST_Shot> shots;
  std::vector<std::string> demos;
  TEST_Shot left, beforeKill;
  for (size_t i = 0; i <= stepCount; i++) {
    const Step *previous = i > 0 ? &steps[i - 1] : nullptr;
    SCOPED_TRACE(i < stepCount ? std::string("run ") + std::to_string(i) + ", then " +
                                     TEST_howNames[steps[i].how] +
                                     (steps[i].paused ? " while paused" : " while running")
                               : std::string("the last run"));
    std::string demo = TEST_readFile(inData("ramplet.rec"));
    demos.push_back(demo);
    uint32_t lastFrame = 0;
    ASSERT_TRUE(TEST_lastRecordFrame(demo, &lastFrame));

    // Paused at the end of the resume: the picture the game comes back to.
    start({"-H", "-S", "-b5"});
    uint32_t snapshotFrame = resumed(i == 0 ? TEST_replayedLine : "");
    TEST_Shot first = screenshot();
    shots.push_back(first);
    // A resume stands after the frame of the demo's last record.
    EXPECT_EQ(first.counter, (lastFrame + 1) & 0xFFFF);
    if (previous && previous->how != TEST_KILL) {
      // Kept at the end of the run: the snapshot is of its last frame.
      EXPECT_EQ(snapshotFrame, lastFrame + 1);
    }
    if (previous && previous->paused) {
      EXPECT_EQ(first.counter, left.counter);
      EXPECT_TRUE(first.bytes == left.bytes) << "not the picture the run left";
    }
    if (previous && previous->how == TEST_KILL) {
      EXPECT_GE(first.counter + TEST_SECOND_AT_B5, beforeKill.counter)
          << "more than a second of play lost";
      EXPECT_LE(snapshotFrame, first.counter);
    }
    if (i == stepCount) {
      // Played on a little and left paused: the last picture.
      pause("resumed");
      for (int k = 0; k < 4; k++) pass();
      pause("paused");
      shots.push_back(screenshot());
      quit(false);
      break;
    }

    pause("resumed");
    for (size_t k = 0; k < 4; k++) press(keys[(i + k) % (sizeof keys / sizeof keys[0])]);
    shots.push_back(screenshot());
    for (int k = 0; k < 6; k++) pass();
    const Step &step = steps[i];
    if (step.paused) {
      pause("paused");
      left = screenshot();
      shots.push_back(left);
    }
    switch (step.how) {
      case TEST_CLOSE:
        ASSERT_TRUE(TEST_closeWindow(program.window));
        expectEnd();
        break;
      case TEST_ESCAPE:
        quit(false);
        break;
      case TEST_TERM:
        ASSERT_EQ(kill(program.pid, SIGTERM), 0);
        expectEnd();
        break;
      case TEST_KILL: {
        // Killed while a button has been held for three seconds of play and
        // the game runs: the demo's last change is that far back, so only
        // the keeping says where the game stands. The frames after the last
        // keeping are the ones a kill may lose: the last picture is of one
        // of them, and is not checked against the final game.
        ASSERT_TRUE(TEST_keyDown("Right"));
        pass();
        const uint32_t held = screenshot().counter;
        do {
          beforeKill = screenshot();
        } while (!HasFatalFailure() && beforeKill.counter < held + 3 * TEST_SECOND_AT_B5);
        ASSERT_EQ(kill(program.pid, SIGKILL), 0);
        EXPECT_EQ(TEST_waitExit(&program), 128 + SIGKILL);
        ASSERT_TRUE(TEST_keyUp("Right"));
        break;
      }
    }
    reset();
  }
  if (HasFatalFailure()) return;

  // The final demo holds the seed and every run's records after it, never
  // rewritten.
  const std::string final = TEST_readFile(inData("ramplet.rec"));
  EXPECT_TRUE(TEST_wellFormedDemo(final));
  for (size_t i = 0; i < demos.size(); i++)
    EXPECT_EQ(final.substr(0, demos[i].size()), demos[i]) << "the demo before run " << i;
  EXPECT_EQ(final.substr(0, seed.size()), seed);
  uint32_t lastFrame = 0;
  ASSERT_TRUE(TEST_lastRecordFrame(final, &lastFrame));
  // The screenshot names hold 16 bits of the counter.
  ASSERT_LT(lastFrame, 0xFFFFu);

  // Frame for frame the game of one run: the replay's pictures.
  std::map<uint32_t, uint32_t> trace = TEST_trace(inData("ramplet.rec"));
  ASSERT_EQ(trace.size(), (size_t)lastFrame + 1);
  expectShotsInTrace(shots, trace);
  bool saved = false, replayed = false;
  std::string save = TEST_readFile(inData("ramplet.sav"), &saved);
  EXPECT_EQ(replaySave(inData("ramplet.rec"), &replayed), save);
  EXPECT_EQ(replayed, saved);

  // One uninterrupted run of the final demo's buttons (-P in a directory of
  // its own): the last picture and the save bytes.
  const std::string runData = data;
  dir = TEST_makeDir();
  TEST_writeFile(path("ramplet.rec"), final);
  data = dir;
  start({"-P", "-S"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  TEST_Shot uninterrupted = screenshot();
  quit();
  EXPECT_EQ(uninterrupted.counter, shots.back().counter);
  EXPECT_TRUE(uninterrupted.bytes == shots.back().bytes) << "the last pictures differ";
  bool uninterruptedSaved = false;
  EXPECT_EQ(TEST_readFile(path("ramplet.sav"), &uninterruptedSaved), save);
  EXPECT_EQ(uninterruptedSaved, saved);
  data = runData;
}

// The executable with one byte of its help text changed: another build.
std::string TEST_otherBuild(const std::string &where) {
  std::string bytes = TEST_readFile(TEST_RAMPLET_EXE);
  size_t at = bytes.find("print help and quit");
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) bytes[at] = 'P';
  std::string exe = where + "/ramplet";
  TEST_writeFile(exe, bytes);
  chmod(exe.c_str(), 0755);
  return exe;
}

// A snapshot that is not this build's, or is damaged, is never used: the
// demo is replayed instead and the game is the same. A resume that had to
// replay keeps the game at once, so the next start uses its snapshot.
TEST_F(Resume, ASnapshotThatDoesNotFitIsNotUsed) {
  seedRound();
  // The reference: the demo replayed, and kept.
  start({"-H", "-S"});
  resumed(TEST_replayedLine);
  TEST_Shot reference = screenshot();
  quit();
  reset();
  bool saved = false;
  const std::string save = TEST_readFile(inData("ramplet.sav"), &saved);
  const std::string demo = TEST_readFile(inData("ramplet.rec"));
  const std::string snapshot = TEST_readFile(inData("ramplet.state"));
  ASSERT_GT(snapshot.size(), 16u);
  const std::string otherDir = TEST_makeDir();
  const std::string other = TEST_otherBuild(otherDir);

  struct Case {
    const char *name;
    std::string state;  // written as ramplet.state before the start
    bool otherBuild;    // started as the other build
  };
  std::string header = snapshot, shortened = snapshot.substr(0, snapshot.size() / 2),
              longer = snapshot + '\0';
  header[0] ^= 0x20;
  // A byte in the middle: in the screen's block, where any value is a
  // colour.
  std::string body = snapshot;
  body[body.size() / 2] ^= 0x01;
  const Case cases[] = {
      {"a header byte changed", header, false},
      {"a byte of the body changed", body, false},
      {"cut short", shortened, false},
      {"a byte too many", longer, false},
      {"another build", snapshot, true},
      // The other build's snapshot, written by the case before.
      {"the other build's snapshot", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.state.empty()) TEST_writeFile(inData("ramplet.state"), c.state);
    start({"-H", "-S"}, c.otherBuild ? other : TEST_RAMPLET_EXE);
    resumed(TEST_unfitLine);
    TEST_Shot shown = screenshot();
    EXPECT_EQ(shown.counter, reference.counter);
    EXPECT_TRUE(shown.bytes == reference.bytes) << "not the same game";
    // Kept as soon as it stands: a snapshot of this build.
    ASSERT_TRUE(TEST_waitUntil([&]() {
      std::string now = TEST_readFile(inData("ramplet.state"));
      return now.size() == snapshot.size() && now != c.state;
    })) << "the game was not kept";
    quit();
    reset();
    EXPECT_EQ(TEST_readFile(inData("ramplet.rec")), demo) << "the demo changed";
    bool savedNow = false;
    EXPECT_EQ(TEST_readFile(inData("ramplet.sav"), &savedNow), save);
    EXPECT_EQ(savedNow, saved);
  }
  // This build's snapshot again: used.
  start({"-H", "-S"});
  EXPECT_EQ(resumed(), reference.counter);
  TEST_Shot shown = screenshot();
  EXPECT_TRUE(shown.bytes == reference.bytes) << "not the same game";
  quit();
}

// -H with a demo option does what that option says in the data directory:
// -P and -p replay from frame 0 and keep nothing, -l loads and goes on
// recording (and keeps the game), -r keeps the previous demo and records a
// new game. Without -H the working directory's demo and snapshot are not
// touched by a plain start.
TEST_F(Resume, DemoOptionsKeepTheirMeaningWithH) {
  seedRound();
  start({"-H", "-S"});
  resumed(TEST_replayedLine);
  TEST_Shot reference = screenshot();
  quit();
  reset();
  const std::string demo = TEST_readFile(inData("ramplet.rec"));
  const std::string snapshot = TEST_readFile(inData("ramplet.state"));
  ASSERT_FALSE(snapshot.empty());

  // -P: the whole demo from frame 0 (no resume line), nothing written.
  start({"-H", "-P", "-S"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  TEST_Shot shown = screenshot();
  EXPECT_TRUE(shown.bytes == reference.bytes);
  pause("resumed");
  for (int k = 0; k < 4; k++) press("d");
  quit();
  reset();
  EXPECT_EQ(TEST_readFile(inData("ramplet.rec")), demo);
  EXPECT_EQ(TEST_readFile(inData("ramplet.state")), snapshot);

  // -p: from frame 0 at the frame rate; nothing written.
  start({"-H", "-p"});
  shown = screenshot();
  EXPECT_LT(shown.counter, reference.counter);
  for (int k = 0; k < 4; k++) pass();
  quit();
  reset();
  EXPECT_EQ(TEST_readFile(inData("ramplet.rec")), demo);
  EXPECT_EQ(TEST_readFile(inData("ramplet.state")), snapshot);

  // -l: loaded from frame 0 (no resume line), then recorded on and kept.
  start({"-H", "-l", "-S"});
  ASSERT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
  shown = screenshot();
  EXPECT_TRUE(shown.bytes == reference.bytes);
  pause("resumed");
  press("d");
  for (int k = 0; k < 4; k++) pass();
  quit();
  reset();
  std::string loaded = TEST_readFile(inData("ramplet.rec"));
  EXPECT_EQ(loaded.substr(0, demo.size()), demo);
  EXPECT_GT(loaded.size(), demo.size());
  EXPECT_NE(TEST_readFile(inData("ramplet.state")), snapshot);
  start({"-H", "-S"});
  uint32_t lastFrame = 0;
  ASSERT_TRUE(TEST_lastRecordFrame(loaded, &lastFrame));
  EXPECT_EQ(resumed(), lastFrame + 1);
  quit();
  reset();

  // -r: the previous game kept as ramplet.1.rec, a new one from frame 0.
  start({"-H", "-r"});
  ASSERT_TRUE(TEST_expectLines(&program, {"kept the previous ramplet.rec as ramplet.1.rec"}));
  shown = screenshot();
  EXPECT_LT(shown.counter, reference.counter);
  quit();
  reset();
  EXPECT_EQ(TEST_readFile(inData("ramplet.1.rec")), loaded);
  std::string fresh = TEST_readFile(inData("ramplet.rec"));
  ASSERT_TRUE(TEST_lastRecordFrame(fresh, &lastFrame));
  EXPECT_LT(lastFrame, reference.counter);
  // Its game is kept: the next start comes back to it.
  start({"-H", "-S"});
  EXPECT_EQ(resumed(), lastFrame + 1);
  quit();
  reset();

  // Without -H, in a working directory holding a demo and a snapshot: a
  // plain start plays from the title and writes neither.
  TEST_writeFile(path("ramplet.rec"), demo);
  TEST_writeFile(path("ramplet.state"), snapshot);
  unsetenv("XDG_DATA_HOME");
  const std::string runData = data;
  data = dir;
  start({"-S"});
  shown = screenshot();
  EXPECT_EQ(shown.counter, 0u);
  pause("resumed");
  for (int k = 0; k < 4; k++) press("d");
  quit();
  EXPECT_EQ(TEST_readFile(path("ramplet.rec")), demo);
  EXPECT_EQ(TEST_readFile(path("ramplet.state")), snapshot);
  EXPECT_EQ(TEST_listDir(dir, "ramplet.state.tmp"), std::vector<std::string>{});
  data = runData;
}

}  // namespace
