// Keeping the game and coming back to it (-H): the game a run comes back to
// is the one a replay of the demo reaches, frame for frame the game of one
// uninterrupted run, after a quit, an Escape or a kill at any moment; the
// demo says where the game stands at least every second of play; a
// snapshot of another build, of another demo, damaged or planted as a link
// is never used, and the demo is replayed instead; -r keeps the demo it
// would empty.
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gf_test_platform.h"
#include "test_client.h"
#include "tgl_files.h"
#include "tgl_gf_state.h"

// The game of these tests: its state is a frame count, a mix of every
// button and random number it saw, and a best value that it saves; it
// paints the whole screen from its state every frame.
struct TEST_Game {
  uint32_t frames;
  uint32_t mix;
  uint8_t best;
  // Never set by the game: its check refuses a state with it.
  uint8_t poison;
  uint8_t unused[2];
};
static TEST_Game TEST_game;
static const TGL_StateBlock TEST_gameBlocks[] = {{&TEST_game, sizeof TEST_game}};

uint8_t TGL_clientState(const TGL_StateBlock **blocks) {
  *blocks = TEST_gameBlocks;
  return 1;
}

uint8_t TGL_clientStateValid(const uint8_t *const *candidates) {
  TEST_Game g;
  memcpy(&g, candidates[0], sizeof g);
  return g.poison == 0 ? 1 : 0;
}

uint32_t TGL_clientStateLayout(void) {
  return 7;
}

namespace {

void TEST_gameInit(void) {
  TEST_game.best = TGL_load(0);
}

uint8_t TEST_gameLoop(void) {
  TEST_game.frames++;
  uint8_t buttons = 0;
  for (uint8_t b = 0; b < TGL_BUTTON_COUNT; b++)
    if (TGL_buttonPressed(b)) buttons = (uint8_t)(buttons | (1 << b));
  TEST_game.mix = TEST_game.mix * 33 + buttons * 7 + TGL_random();
  if (TEST_game.frames % 50 == 0 && (uint8_t)TEST_game.mix > TEST_game.best) {
    TEST_game.best = (uint8_t)TEST_game.mix;
    TGL_save(0, TEST_game.best);
  }
  for (uint8_t y = 0; y < TGL_SCREEN_HEIGHT; y++)
    for (uint8_t x = 0; x < TGL_SCREEN_WIDTH; x++)
      TGL_drawPixel((int8_t)x, (int8_t)y,
                    (uint8_t)(TEST_game.mix >> ((x + y) % 24)) ^ TEST_game.best);
  return 1;
}

// The keys held while the frame of that number is computed: A, right and B
// in patterns of their own, so that the buttons change often and are
// sometimes held over a long stretch.
// After TEST_keysUntil, no key at all.
uint32_t TEST_keysUntil = 0xFFFFFFFFu;

std::string TEST_scriptKeys(uint32_t frame) {
  std::string keys;
  if (frame >= TEST_keysUntil) return keys;
  if ((frame / 7) % 5 == 0) keys += 'j';
  if ((frame / 13) % 3 == 1) keys += 'd';
  if ((frame / 97) % 4 == 2) keys += 'k';
  return keys;
}

// The platform of these tests: the test platform, with the keys of the
// script for the frame being computed, unless script is off (then the
// test's own TEST_GF_keys), and a snapshot write that a test can make fail.
bool TEST_scripted = true;
bool TEST_failStateWrites;
std::vector<std::string> TEST_calls;

uint8_t TEST_keyPressed(uint8_t keyChar) {
  if (!TEST_scripted) return TEST_GF_keys[keyChar];
  return TEST_scriptKeys(_TGL_frame).find((char)keyChar) != std::string::npos;
}

uint8_t TEST_demoFileSync(void) {
  TEST_calls.push_back("sync");
  return TGL_FE_POSIX_demoFileSync();
}

uint8_t TEST_stateFileWrite(const char *name, const uint8_t *bytes, uint32_t size) {
  TEST_calls.push_back("snapshot");
  if (TEST_failStateWrites) return TGL_FE_GF_FILE_FAILED;
  return TGL_FE_POSIX_stateFileWrite(name, bytes, size);
}

TGL_FE_GF_Platform TEST_table;

const TGL_FE_GF_Platform *TEST_platform(void) {
  TEST_table = *TEST_GF_platform();
  TEST_table.keyPressed = TEST_keyPressed;
  TEST_table.demoFileSync = TEST_demoFileSync;
  TEST_table.stateFileWrite = TEST_stateFileWrite;
  return &TEST_table;
}

// What a frame left: the screen's hash and the game's state.
struct TEST_Frame {
  uint32_t screen;
  TEST_Game game;
  bool operator==(const TEST_Frame &o) const {
    return screen == o.screen && memcmp(&game, &o.game, sizeof game) == 0;
  }
};
// Frame number (the frames run before it) to what it left.
typedef std::map<uint32_t, TEST_Frame> TEST_Frames;

TEST_Frame TEST_now(void) {
  TEST_Frame f;
  f.screen = TGL_FE_GF_screenHash(TGL_FE_GF_screen);
  f.game = TEST_game;
  return f;
}

// The names in the working directory, sorted.
std::vector<std::string> TEST_GF_listNames(void) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The frame of the demo file's last record, or -1.
int64_t TEST_lastRecordFrame(void) {
  std::string demo = TEST_GF_readFile("ramplet.rec");
  if (demo.size() < 12 || demo == "<missing>") return -1;
  return (int64_t)strtoul(demo.substr(demo.size() - 12, 8).c_str(), nullptr, 16);
}

// Program start: the library, the game, the layer, the platform; as a
// killed process leaves it, nothing of the run before is kept but its files.
void TEST_processStart(void) {
  TEST_GF_reset();
  memset(&TEST_game, 0, sizeof TEST_game);
  TEST_clientInit = TEST_gameInit;
  TEST_clientLoop = TEST_gameLoop;
}

enum TEST_End { TEST_QUIT, TEST_ESCAPE, TEST_KILL };

// Where the last run stood before its first live frame: the frames its
// start-up and its first pass's rewind ran.
uint32_t TEST_stood;

// One run of the program with args: passes at each due time until the
// frame counter reaches until (or stands still there while paused for
// pausedPasses passes), then the end. Each pass's last frame goes into seen;
// the status lines go into lines.
void TEST_run(const std::vector<std::string> &args, uint32_t until, TEST_End end, TEST_Frames *seen,
              std::string *lines = nullptr) {
  TEST_processStart();
  std::vector<std::string> words = {"ramplet"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  ASSERT_EQ(TGL_FE_GF_startUp((int)argv.size(), argv.data(), TEST_platform()), TGL_FE_GF_START_RUN);
  uint8_t shown = TGL_FE_GF_resumedPicture();
  if (shown && seen) (*seen)[_TGL_frame] = TEST_now();
  TEST_stood = _TGL_frame;
  while (_TGL_frame < until && TGL_FE_GF_running) {
    // Each pass at its due time runs one frame, the first one also what is
    // left to rewind.
    TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
    if (!shown) TEST_stood = _TGL_frame - 1;
    shown = 1;
    if (seen) (*seen)[_TGL_frame] = TEST_now();
  }
  if (end == TEST_KILL) {
    // The process is gone: no end, its files as they are.
    TGL_FE_POSIX_reset();
  } else {
    if (end == TEST_ESCAPE) {
      TEST_scripted = false;
      TEST_GF_keys['E'] = 1;
      TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime - 1);
      TEST_GF_keys['E'] = 0;
      TEST_scripted = true;
      EXPECT_EQ(TGL_FE_GF_running, 0);
    } else {
      TGL_FE_GF_stop();
    }
    TGL_FE_GF_shutDown();
    TGL_FE_POSIX_reset();
  }
  std::string out = testing::internal::GetCapturedStdout();
  if (lines) *lines = out;
}

// The frames of a replay of the demo file at the frame rate (-p) in a
// directory of its own, from no save file: the game the demo holds.
TEST_Frames TEST_replayOf(const std::string &demo, std::string *save) {
  std::string here = std::filesystem::current_path().string();
  std::string dir = here + "/replay";
  std::filesystem::create_directory(dir);
  EXPECT_EQ(chdir(dir.c_str()), 0);
  TEST_GF_writeFile("ramplet.rec", demo);
  TEST_Frames frames;
  TEST_scripted = false;
  uint32_t last = 0;
  for (size_t at = 0; at + 12 <= demo.size(); at += 12)
    last = (uint32_t)strtoul(demo.substr(at, 8).c_str(), nullptr, 16);
  TEST_run({"-p"}, last + 1, TEST_QUIT, &frames);
  TEST_scripted = true;
  *save = TEST_GF_readFile("ramplet.sav");
  EXPECT_EQ(chdir(here.c_str()), 0);
  std::filesystem::remove_all(dir);
  return frames;
}

// Every frame that both saw is the same.
::testing::AssertionResult TEST_sameFrames(const TEST_Frames &got, const TEST_Frames &expected) {
  uint32_t compared = 0;
  for (const auto &[frame, f] : got) {
    auto e = expected.find(frame);
    if (e == expected.end()) continue;
    compared++;
    if (!(e->second == f))
      return ::testing::AssertionFailure()
             << "frame " << frame << " differs (game frames " << f.game.frames << " and "
             << e->second.game.frames << ")";
  }
  if (compared < got.size() * 9 / 10)
    return ::testing::AssertionFailure()
           << "only " << compared << " of " << got.size() << " frames compared";
  return ::testing::AssertionSuccess();
}

// The frame of a snapshot file's mark, or -1.
int64_t TEST_snapshotFrame(void) {
  std::string bytes = TEST_GF_readFile("ramplet.state");
  if (bytes == "<missing>") return -1;
  // The layer's list comes last: the screen, the sound (3 bytes), the mark
  // (its hash, then its frame), the build, the sum.
  size_t mark = bytes.size() - 8 - 4 - sizeof(TGL_FE_GF_DemoMark);
  uint32_t frame;
  memcpy(&frame, bytes.data() + mark + 8, sizeof frame);
  return frame;
}

class Resume : public TEST_GF_FileTest {
 protected:
  void SetUp() override {
    TEST_GF_FileTest::SetUp();
    TEST_scripted = true;
    TEST_failStateWrites = false;
    TEST_keysUntil = 0xFFFFFFFFu;
    TEST_calls.clear();
  }
};

// Sessions of play interrupted in every way, each resumed: every frame
// shown is the frame of a replay of the demo file they leave, and, where no
// key was held when a run ended, of one uninterrupted run of the same keys;
// and so is the save file. A run that ends while a key is held ends its
// demo with that key's release in the next frame, as the end of a -r run
// does: the next run comes back after that frame.
TEST_F(Resume, InterruptedPlayIsOneUninterruptedGame) {
  const struct {
    const char *name;
    std::vector<std::pair<uint32_t, TEST_End>> sessions;
    bool uninterrupted;  // no run ends while a key is held
  } cases[] = {
      {"quits", {{150, TEST_QUIT}, {151, TEST_QUIT}, {400, TEST_QUIT}, {700, TEST_QUIT}}, true},
      {"Escapes", {{90, TEST_ESCAPE}, {340, TEST_ESCAPE}, {700, TEST_ESCAPE}}, true},
      {"kills",
       {{37, TEST_KILL}, {260, TEST_KILL}, {261, TEST_KILL}, {612, TEST_KILL}, {700, TEST_QUIT}},
       true},
      {"all of them",
       {{55, TEST_KILL},
        {190, TEST_ESCAPE},
        {380, TEST_KILL},
        {505, TEST_QUIT},
        {506, TEST_KILL},
        {700, TEST_ESCAPE}},
       true},
      {"quits while a key is held",
       {{140, TEST_QUIT}, {333, TEST_ESCAPE}, {700, TEST_QUIT}},
       false},
  };
  TEST_Frames uninterrupted;
  TEST_run({"-H"}, 700, TEST_QUIT, &uninterrupted);
  std::string uninterruptedSave = TEST_GF_readFile("ramplet.sav");
  ASSERT_NE(uninterruptedSave, "<missing>") << "the game saved";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("ramplet.rec");
    std::filesystem::remove("ramplet.state");
    std::filesystem::remove("ramplet.sav");
    TEST_Frames seen;
    TEST_End before = TEST_QUIT;
    for (const auto &[until, end] : c.sessions) {
      SCOPED_TRACE(until);
      TEST_Frames session;
      std::string lines;
      TEST_run({"-H"}, until, end, &session, &lines);
      if (!seen.empty()) {
        // A run comes back where the one before it left; after a kill, at
        // most a second of play (25 frames) before; after a key's release,
        // one frame on.
        uint32_t left = seen.rbegin()->first;
        bool held = !TEST_scriptKeys(left - 1).empty();
        if (before == TEST_KILL) {
          EXPECT_LE(TEST_stood, left) << lines;
          EXPECT_LE(left - TEST_stood, 25u) << lines;
        } else {
          EXPECT_EQ(TEST_stood, held ? left + 1 : left) << lines;
        }
        EXPECT_NE(lines.find("continuing the game of ramplet.rec (ramplet.state at frame "),
                  std::string::npos)
            << lines;
      }
      for (const auto &f : session) seen[f.first] = f.second;
      before = end;
    }
    EXPECT_EQ(seen.rbegin()->first, 700u);
    std::string save;
    TEST_Frames replayed = TEST_replayOf(TEST_GF_readFile("ramplet.rec"), &save);
    EXPECT_TRUE(TEST_sameFrames(seen, replayed));
    EXPECT_EQ(replayed.rbegin()->first, 700u) << "the demo says where the game stands";
    EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), save);
    if (c.uninterrupted) {
      EXPECT_TRUE(TEST_sameFrames(seen, uninterrupted));
      EXPECT_EQ(save, uninterruptedSave);
    }
  }
}

TEST_F(Resume, ASnapshotThatDoesNotFitIsNotUsed) {
  // The game of the keys, uninterrupted, in a place of its own.
  TEST_Frames uninterrupted;
  std::filesystem::create_directory("uninterrupted");
  ASSERT_EQ(chdir("uninterrupted"), 0);
  TEST_run({"-H"}, 400, TEST_QUIT, &uninterrupted);
  ASSERT_EQ(chdir(".."), 0);
  // Another game's snapshot: the same keys, and up held in frame 0.
  std::string other;
  std::filesystem::create_directory("other");
  ASSERT_EQ(chdir("other"), 0);
  TEST_run({"-H"}, 300, TEST_QUIT, nullptr);
  TEST_GF_writeFile("ramplet.rec", "00000000 01\n" + TEST_GF_readFile("ramplet.rec"));
  TEST_run({"-H"}, 301, TEST_QUIT, nullptr);
  other = TEST_GF_readFile("ramplet.state");
  ASSERT_EQ(chdir(".."), 0);

  TEST_run({"-H"}, 300, TEST_QUIT, nullptr);
  const std::string demo = TEST_GF_readFile("ramplet.rec");
  const std::string snapshot = TEST_GF_readFile("ramplet.state");
  const std::string save = TEST_GF_readFile("ramplet.sav");
  ASSERT_EQ(TEST_snapshotFrame(), 300);
  // Offsets in the snapshot: the library's list (frame 4, buttons 7,
  // random 1, save cache 32, its flag 1), the game's (12), the layer's
  // (screen 4096, sound 1 and 2, the mark, the build 4, the sum 8).
  const size_t library = TGL_FE_GF_STATE_HEADER_SIZE, game = library + 45,
               layer = game + sizeof(TEST_Game),
               mark = snapshot.size() - 8 - 4 - sizeof(TGL_FE_GF_DemoMark),
               sum = snapshot.size() - 8;
  ASSERT_EQ(layer + 4096 + 3 + sizeof(TGL_FE_GF_DemoMark) + 4 + 8, snapshot.size());
  // The snapshot with one byte changed, and its sum made to hold again (the
  // sum is FNV-1a over every other byte): only the check named is left to
  // refuse it.
  auto changed = [&](size_t at, uint8_t value) {
    std::string s = snapshot;
    s[at] = (char)value;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < sum; i++) hash = (hash ^ (uint8_t)s[i]) * 1099511628211ull;
    memcpy(&s[sum], &hash, sizeof hash);
    return s;
  };
  // One byte changed, the sum left as it was: damage.
  auto damaged = [&](size_t at) {
    std::string s = snapshot;
    s[at] = (char)(s[at] ^ 0x10);
    return s;
  };
  const struct {
    const char *name;
    std::string snapshot;  // "" for none
    std::string demo;
    uint32_t identity;
    bool link;  // the snapshot is a link to a file holding it
    const char *said;
  } cases[] = {
      {"none", "", demo, 1, false, "(no readable ramplet.state)"},
      {"planted as a link", snapshot, demo, 1, true, "(no readable ramplet.state)"},
      {"another build", snapshot, demo, 2, false, "(ramplet.state does not fit it or this build)"},
      {"another format version", changed(4, 2), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"a damaged fingerprint", changed(9, (uint8_t)(snapshot[9] ^ 1)), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"one byte short", snapshot.substr(0, snapshot.size() - 1), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"one byte more", snapshot + "x", demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"refused by the library (save cache flag 2)", changed(library + 44, 2), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"refused by the game", changed(game + 9, 1), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"refused by the layer (a sound past the four)", changed(layer + 4096, 9), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"a mark's frame not the library's", changed(mark + 8, (uint8_t)(snapshot[mark + 8] + 1)),
       demo, 1, false, "(ramplet.state does not fit it or this build)"},
      {"a mark with a byte it never sets", changed(mark + 26, 1), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"a demo that differs before the mark", snapshot, "00000000 02\n" + demo.substr(12), 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"a demo shorter than the mark", snapshot, demo.substr(0, demo.size() - 12), 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"another demo's snapshot", other, demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      // Values every list accepts, so that only the sum tells.
      {"damaged: the random state", damaged(library + 11), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"damaged: the game's state", damaged(game + 4), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"damaged: a pixel", damaged(layer + 100), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
      {"damaged: the sum", damaged(sum + 7), demo, 1, false,
       "(ramplet.state does not fit it or this build)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TEST_GF_writeFile("ramplet.rec", c.demo);
    TEST_GF_writeFile("ramplet.sav", save);
    std::filesystem::remove("ramplet.state");
    std::filesystem::remove("kept.state");
    if (c.link) {
      TEST_GF_writeFile("kept.state", c.snapshot);
      ASSERT_EQ(symlink("kept.state", "ramplet.state"), 0);
    } else if (!c.snapshot.empty()) {
      TEST_GF_writeFile("ramplet.state", c.snapshot);
    }
    // The identity stands for the build that reads the snapshot.
    TEST_processStart();
    TEST_GF_identity = c.identity;
    std::vector<std::string> words = {"ramplet", "-H"};
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    testing::internal::CaptureStdout();
    ASSERT_EQ(TGL_FE_GF_startUp(2, argv.data(), TEST_platform()), TGL_FE_GF_START_RUN);
    EXPECT_EQ(_TGL_frame, 0u) << "nothing of the snapshot is used";
    EXPECT_EQ(TEST_game.frames, 0u);
    // The replay runs in the first pass, with one frame after it.
    TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
    TEST_Frames session;
    session[_TGL_frame] = TEST_now();
    std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        lines.find(std::string("continuing the game of ramplet.rec by replaying it ") + c.said),
        std::string::npos)
        << lines;
    if (c.demo == demo) {
      EXPECT_EQ(session.begin()->first, 301u);
      EXPECT_TRUE(TEST_sameFrames(session, uninterrupted));
    }
    // The game as it stands is kept at once, so the next start is instant.
    EXPECT_EQ(TEST_snapshotFrame(), (int64_t)_TGL_frame);
    TGL_FE_GF_stop();
    TGL_FE_GF_shutDown();
    TGL_FE_POSIX_reset();
    if (c.link) {
      EXPECT_EQ(TEST_GF_readFile("kept.state"), c.snapshot) << "the link's file is as it was";
      struct stat st;
      ASSERT_EQ(lstat("ramplet.state", &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is replaced by the program's snapshot";
    }
  }
}

// While a -H run records, the game is kept at least every second of play at
// every speed: the demo says where the game stands (its last record names
// the last frame kept) and the snapshot holds it, the demo synced first.
// Paused time is no play: within a second of the pause the paused game is
// kept, and then nothing is written.
TEST_F(Resume, TheGameIsKeptEverySecondOfPlay) {
  const struct {
    char speed;
    uint32_t period;
  } cases[] = {{'1', 160}, {'3', 40}, {'5', 10}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.speed);
    std::filesystem::remove("ramplet.rec");
    std::filesystem::remove("ramplet.state");
    TEST_processStart();
    TEST_calls.clear();
    std::string speed = std::string("-b") + c.speed;
    std::vector<std::string> words = {"ramplet", "-H", speed};
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    ASSERT_EQ(TGL_FE_GF_startUp(3, argv.data(), TEST_platform()), TGL_FE_GF_START_RUN);
    uint32_t limit = 1000 / c.period;
    uint32_t keeps = 0;
    while (_TGL_frame < 40 * limit) {
      TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
      // The start, frame 0, is the demo's before any snapshot.
      int64_t kept = std::max(TEST_snapshotFrame(), (int64_t)0);
      ASSERT_LE(_TGL_frame - kept, limit) << "frame " << _TGL_frame;
      if (kept == _TGL_frame) {
        keeps++;
        EXPECT_EQ(TEST_lastRecordFrame(), kept - 1) << "the demo says where the game stands";
      }
    }
    EXPECT_GE(keeps, 30u);
    EXPECT_LE(keeps, 45u) << "not much more often than once a second";
    // Paused: kept within a second, then nothing is written.
    TEST_scripted = false;
    TEST_GF_keys['p'] = 1;
    uint32_t pausedAt = TGL_FE_GF_nextFrameTime;
    TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
    TEST_GF_keys['p'] = 0;
    ASSERT_EQ(TGL_FE_GF_paused, 1);
    uint32_t frame = _TGL_frame;
    while (TGL_FE_GF_nextFrameTime - pausedAt < 1000) TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
    TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
    EXPECT_EQ(TEST_snapshotFrame(), (int64_t)frame);
    size_t writes = TEST_calls.size();
    while (TGL_FE_GF_nextFrameTime - pausedAt < 10000) TGL_FE_GF_pass(TGL_FE_GF_nextFrameTime);
    EXPECT_EQ(TEST_calls.size(), writes) << "nothing written while paused";
    TEST_scripted = true;
    TGL_FE_GF_stop();
    TGL_FE_GF_shutDown();
    TGL_FE_POSIX_reset();
    // The demo is synced before every snapshot.
    for (size_t i = 0; i < TEST_calls.size(); i++)
      if (TEST_calls[i] == "snapshot") {
        ASSERT_GT(i, 0u);
        EXPECT_EQ(TEST_calls[i - 1], "sync") << i;
      }
  }
}

// Without its snapshot (lost, or of another build), a killed run's game is
// the demo's, which says where the game stood at most a second before the
// kill, also after a long stretch with no key.
TEST_F(Resume, AKilledRunsDemoAloneLosesAtMostASecond) {
  TEST_keysUntil = 100;
  const uint32_t kills[] = {30, 99, 101, 299, 530};
  for (uint32_t kill : kills) {
    SCOPED_TRACE(kill);
    std::filesystem::remove("ramplet.rec");
    std::filesystem::remove("ramplet.state");
    TEST_run({"-H"}, kill, TEST_KILL, nullptr);
    std::filesystem::remove("ramplet.state");
    std::string lines;
    TEST_run({"-H"}, kill + 1, TEST_QUIT, nullptr, &lines);
    EXPECT_NE(lines.find("by replaying it (no readable ramplet.state)"), std::string::npos)
        << lines;
    EXPECT_LE(TEST_stood, kill);
    EXPECT_LE(kill - TEST_stood, 25u);
  }
}

// A snapshot followed by records written after it (a run killed between
// two keepings, or after one that failed): the snapshot is used and the
// records after its mark are replayed.
TEST_F(Resume, RecordsAfterTheSnapshotAreReplayed) {
  TEST_Frames uninterrupted;
  std::filesystem::create_directory("uninterrupted");
  ASSERT_EQ(chdir("uninterrupted"), 0);
  TEST_run({"-H"}, 200, TEST_QUIT, &uninterrupted);
  ASSERT_EQ(chdir(".."), 0);
  TEST_run({"-H"}, 67, TEST_QUIT, nullptr);
  // The next run keeps nothing: its records go after the snapshot's mark.
  TEST_failStateWrites = true;
  std::string lines;
  TEST_run({"-H"}, 150, TEST_KILL, nullptr, &lines);
  EXPECT_NE(lines.find("couldn't write ramplet.state: the next start replays ramplet.rec"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find("couldn't write ramplet.state"), lines.rfind("couldn't write ramplet.state"))
      << "said once";
  TEST_failStateWrites = false;
  EXPECT_EQ(TEST_snapshotFrame(), 67);
  TEST_Frames session;
  TEST_run({"-H"}, 200, TEST_QUIT, &session, &lines);
  EXPECT_NE(lines.find("continuing the game of ramplet.rec (ramplet.state at frame 67)"),
            std::string::npos)
      << lines;
  EXPECT_GE(TEST_stood, 125u);
  EXPECT_TRUE(TEST_sameFrames(session, uninterrupted));
}

// -r over a demo keeps it: the last three as NAME.1.rec (the last) to
// NAME.3.rec, each run's line saying where; an empty demo is nothing to
// keep; a kept name that cannot be taken leaves the demo as it is and
// nothing is recorded; another copy that holds the place renames nothing.
TEST_F(Resume, RecordingKeepsThePreviousDemo) {
  TEST_scripted = false;
  auto record = [&](const std::vector<std::string> &args, uint32_t frames) {
    std::string lines;
    TEST_GF_keys['j'] = 1;
    TEST_run(args, frames, TEST_QUIT, nullptr, &lines);
    TEST_GF_keys['j'] = 0;
    return lines;
  };
  // An empty demo is simply recorded over.
  TEST_GF_writeFile("ramplet.rec", "");
  EXPECT_EQ(record({"-r"}, 2).find("kept"), std::string::npos);
  EXPECT_FALSE(TEST_GF_exists("ramplet.1.rec"));
  std::vector<std::string> demos = {TEST_GF_readFile("ramplet.rec")};
  for (uint32_t run = 1; run <= 4; run++) {
    SCOPED_TRACE(run);
    std::string lines = record({run == 3 ? "-H" : "-r", run == 3 ? "-r" : "-d"}, 2 + run);
    EXPECT_NE(lines.find("kept the previous ramplet.rec as ramplet.1.rec\n"), std::string::npos)
        << lines;
    demos.insert(demos.begin(), TEST_GF_readFile("ramplet.rec"));
    EXPECT_NE(demos[0], demos[1]);
    for (uint32_t n = 1; n <= 3; n++) {
      std::string name = "ramplet." + std::to_string(n) + ".rec";
      EXPECT_EQ(TEST_GF_readFile(name.c_str()), n < demos.size() ? demos[n] : "<missing>") << name;
    }
  }
  EXPECT_FALSE(TEST_GF_exists("ramplet.4.rec")) << "three are kept";

  // A link planted under a kept name is replaced, never written through.
  std::filesystem::remove("ramplet.1.rec");
  TEST_GF_writeFile("target", "the player's");
  ASSERT_EQ(symlink("target", "ramplet.1.rec"), 0);
  std::string before = TEST_GF_readFile("ramplet.rec");
  record({"-r"}, 3);
  EXPECT_EQ(TEST_GF_readFile("target"), "the player's");
  EXPECT_EQ(TEST_GF_readFile("ramplet.1.rec"), before);
  EXPECT_EQ(TEST_GF_readFile("ramplet.2.rec"), "the player's") << "the link moved up a number";

  // A directory under the oldest kept name, where the one before it must
  // go: nothing is renamed or recorded.
  std::filesystem::remove("ramplet.3.rec");
  std::filesystem::create_directory("ramplet.3.rec");
  TEST_GF_writeFile("ramplet.3.rec/inside", "x");
  before = TEST_GF_readFile("ramplet.rec");
  std::string kept1 = TEST_GF_readFile("ramplet.1.rec"), kept2 = TEST_GF_readFile("ramplet.2.rec");
  std::string lines = record({"-r"}, 3);
  EXPECT_NE(lines.find("couldn't keep the previous ramplet.rec: it is left as it is and nothing "
                       "is recorded\n"),
            std::string::npos)
      << lines;
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), before);
  EXPECT_EQ(TEST_GF_readFile("ramplet.1.rec"), kept1);
  EXPECT_EQ(TEST_GF_readFile("ramplet.2.rec"), kept2);
  EXPECT_EQ(TEST_GF_readFile("ramplet.3.rec/inside"), "x");
  std::filesystem::remove_all("ramplet.3.rec");

  // Another copy holds the place: it keeps its files.
  int held = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  std::vector<std::string> names = TEST_GF_listNames();
  lines = record({"-r"}, 3);
  EXPECT_NE(lines.find("another ramplet runs in this directory"), std::string::npos) << lines;
  EXPECT_EQ(TEST_GF_listNames(), names);
  EXPECT_EQ(TEST_GF_readFile("ramplet.rec"), before);
  close(held);
}

}  // namespace
