// The POSIX building blocks of the file calls: the directory of a path,
// following the player's own links, temporary files of a writer's own,
// claiming a name without replacing anything, replacing one, the lock of a
// given directory, and SIGXFSZ ignored at the start.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "gf_test_platform.h"

namespace {

using Posix = TEST_GF_FileTest;

std::set<std::string> TEST_names(const char *dir) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(PosixPaths, DirectoryOf) {
  const struct {
    const char *path;
    const char *dir;
  } cases[] = {{"ramplet.sav", "."},
               {"a/b.sav", "a"},
               {"../other/x.sav", "../other"},
               {"/x.sav", "/"},
               {"/a/b/c", "/a/b"}};
  for (const auto &c : cases) {
    char dir[64];
    ASSERT_TRUE(TGL_FE_POSIX_directoryOf(c.path, dir, sizeof dir)) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
  }
  char small[4];
  EXPECT_FALSE(TGL_FE_POSIX_directoryOf("../other/x.sav", small, sizeof small));
}

TEST_F(Posix, FollowOwnLinks) {
  ASSERT_TRUE(std::filesystem::create_directory("d"));
  TEST_GF_writeFile("d/file", "x");
  const std::string absolute = dir + "/d/file";
  const struct {
    const char *name;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    uint8_t result;
    std::string file;
  } cases[] = {
      {"no link", {}, TGL_FE_POSIX_LINKS_FOLLOWED, "d/file"},
      {"missing", {}, TGL_FE_POSIX_LINKS_FOLLOWED, "missing"},
      {"relative", {{"l", "d/file"}}, TGL_FE_POSIX_LINKS_FOLLOWED, "./d/file"},
      {"absolute", {{"l", absolute}}, TGL_FE_POSIX_LINKS_FOLLOWED, absolute},
      {"from its own directory",
       {{"l", "d/m"}, {"d/m", "file"}},
       TGL_FE_POSIX_LINKS_FOLLOWED,
       "./d/file"},
      {"dangling", {{"l", "d/new"}}, TGL_FE_POSIX_LINKS_FOLLOWED, "./d/new"},
      {"a loop", {{"l", "l"}}, TGL_FE_POSIX_LINKS_FAILED, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (const char *name : {"l", "d/m"}) unlink(name);
    for (const auto &link : c.links) ASSERT_EQ(symlink(link.second.c_str(), link.first.c_str()), 0);
    const char *name = c.links.empty() ? c.file.c_str() : "l";
    char file[TGL_FE_POSIX_PATH_SIZE];
    EXPECT_EQ(TGL_FE_POSIX_followOwnLinks(name, file, sizeof file), c.result);
    if (c.result == TGL_FE_POSIX_LINKS_FOLLOWED) {
      EXPECT_EQ(std::string(file), c.file);
    }
  }
  if (geteuid() == 0) {
    unlink("l");
    ASSERT_EQ(symlink("d/file", "l"), 0);
    ASSERT_EQ(lchown("l", 65534, 65534), 0);
    char file[TGL_FE_POSIX_PATH_SIZE];
    EXPECT_EQ(TGL_FE_POSIX_followOwnLinks("l", file, sizeof file), TGL_FE_POSIX_LINK_FOREIGN);
  }
}

// Each temporary is new and its writer's alone: exclusive, never through a
// link planted under a likely name, with the mode asked for; it marks its
// final name as taken while it exists.
TEST_F(Posix, TemporariesAreNewAndTheirWritersOwn) {
  mode_t mask = umask(022);
  char first[TGL_FE_POSIX_PATH_SIZE], second[TGL_FE_POSIX_PATH_SIZE];
  int a = TGL_FE_POSIX_createTemporary("shot.gif", 0640, first, sizeof first);
  int b = TGL_FE_POSIX_createTemporary("shot.gif", 0640, second, sizeof second);
  umask(mask);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  close(a);
  close(b);
  EXPECT_STRNE(first, second);
  for (const char *name : {first, second}) {
    std::string n = name;
    EXPECT_EQ(n.size(), strlen("shot.gif.XXXXXX.tmp")) << n;
    EXPECT_EQ(n.rfind("shot.gif.", 0), 0u) << n;
    EXPECT_EQ(n.substr(n.size() - 4), ".tmp") << n;
    struct stat st;
    ASSERT_EQ(lstat(name, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 0);
  }
  EXPECT_TRUE(TGL_FE_GF_nameTaken("shot.gif"));
  EXPECT_FALSE(TGL_FE_GF_nameTaken("shot"));
  EXPECT_FALSE(TGL_FE_GF_nameTaken("shot.gi"));
  unlink(first);
  unlink(second);
  EXPECT_FALSE(TGL_FE_GF_nameTaken("shot.gif"));
  // A dangling link is a name taken.
  ASSERT_EQ(symlink("nowhere", "shot.gif"), 0);
  EXPECT_TRUE(TGL_FE_GF_nameTaken("shot.gif"));
  // Too long a name: no file, and a clear error.
  std::string long_(TGL_FE_POSIX_PATH_SIZE, 'x');
  char temporary[TGL_FE_POSIX_PATH_SIZE];
  EXPECT_EQ(TGL_FE_POSIX_createTemporary(long_.c_str(), 0600, temporary, sizeof temporary), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
}

// Claiming a name takes it only while it is free (also from a dangling
// link); replacing takes it whatever is there, a link included, which is
// replaced itself and not followed.
TEST_F(Posix, ClaimingNeverReplacesReplacingDoes) {
  TEST_GF_writeFile("victim", "the player's");
  const struct {
    const char *name;
    int kind;  // 0 nothing, 1 a file, 2 a link to the victim, 3 a dangling link
    bool replace;
    uint8_t result;
  } cases[] = {
      {"claim a free name", 0, false, TGL_FE_GF_FILE_OK},
      {"claim a file's name", 1, false, TGL_FE_GF_CREATE_EXISTS},
      {"claim a link's name", 2, false, TGL_FE_GF_CREATE_EXISTS},
      {"claim a dangling link's name", 3, false, TGL_FE_GF_CREATE_EXISTS},
      {"replace a file", 1, true, TGL_FE_GF_FILE_OK},
      {"replace a link", 2, true, TGL_FE_GF_FILE_OK},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    unlink("out");
    if (c.kind == 1) TEST_GF_writeFile("out", "older");
    if (c.kind == 2) {
      ASSERT_EQ(symlink("victim", "out"), 0);
    }
    if (c.kind == 3) {
      ASSERT_EQ(symlink("nowhere", "out"), 0);
    }
    char temporary[TGL_FE_POSIX_PATH_SIZE];
    int fd = TGL_FE_POSIX_createTemporary("out", 0644, temporary, sizeof temporary);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "new", 3), 3);
    close(fd);
    uint8_t result = c.replace ? TGL_FE_POSIX_replaceName(temporary, "out")
                               : TGL_FE_POSIX_claimName(temporary, "out");
    EXPECT_EQ(result, c.result);
    if (result == TGL_FE_GF_FILE_OK) {
      EXPECT_FALSE(TEST_GF_exists(temporary));
      struct stat st;
      ASSERT_EQ(lstat("out", &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(TEST_GF_readFile("out"), "new");
    } else {
      EXPECT_EQ(TEST_GF_readFile(temporary), "new");
      unlink(temporary);
      if (c.kind == 1) {
        EXPECT_EQ(TEST_GF_readFile("out"), "older");
      }
    }
    EXPECT_EQ(TEST_GF_readFile("victim"), "the player's");
    EXPECT_FALSE(TEST_GF_exists("nowhere"));
  }
  EXPECT_EQ(TEST_names("."), (std::set<std::string>{"out", "victim"}));
}

// The lock of a given directory: the first call decides, and a directory
// that another process has locked is refused, whatever the working
// directory.
TEST_F(Posix, TheLockOfAGivenDirectory) {
  ASSERT_TRUE(std::filesystem::create_directory("game"));
  ASSERT_TRUE(std::filesystem::create_directory("other"));
  int game = open("game", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(game, 0);
  ASSERT_EQ(flock(game, LOCK_EX | LOCK_NB), 0);
  const struct {
    const char *dir;
    uint8_t held;
  } cases[] = {{"game", 0}, {"other", 1}, {"./game/", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.dir);
    TGL_FE_POSIX_reset();
    // Another process asks: a lock of this process's own would be shared.
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      uint8_t held = TGL_FE_POSIX_lockDirectory(c.dir);
      // The first call decides, also for the working directory.
      _exit(held == c.held && TGL_FE_POSIX_lockDirectory(".") == held ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  close(game);
}

TEST(PosixStart, AWritePastAFileSizeLimitDoesNotKill) {
  struct sigaction before, after;
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &before), 0);
  TGL_FE_POSIX_start();
  ASSERT_EQ(sigaction(SIGXFSZ, &before, &after), 0);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

}  // namespace
