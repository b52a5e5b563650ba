// The data directory of a desktop start (-H): which directory the two
// environment variables give, the directories made on the way, and the
// one-line failures that leave the working directory as it was.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tgl_posix_data_home.h"

namespace {

// Gives each test its own root directory and puts the working directory and both variables back
// afterwards, since they belong to the whole process and would leak into later tests.
class DataHome : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tgl-data-home-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    saveVariable("HOME", &home, &hadHome);
    saveVariable("XDG_DATA_HOME", &xdg, &hadXdg);
  }
  void TearDown() override {
    // Leaves whatever directory below root the test entered before root is deleted.
    ASSERT_EQ(chdir(start), 0);
    restoreVariable("HOME", home, hadHome);
    restoreVariable("XDG_DATA_HOME", xdg, hadXdg);
    std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  static void saveVariable(const char *name, std::string *value, bool *had) {
    // The text is copied because a later setenv or unsetenv may invalidate getenv's pointer. The
    // flag keeps an unset variable apart from one set to an empty string.
    const char *v = getenv(name);
    *had = v != nullptr;
    if (v) *value = v;
  }
  static void restoreVariable(const char *name, const std::string &value, bool had) {
    if (had) {
      setenv(name, value.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Sets a variable, or unsets it for nullptr.
  static void set(const char *name, const char *value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  static std::string cwd() {
    char buffer[PATH_MAX];
    // A failed getcwd gives an empty string, which equals no expected path.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
  }
  // Runs TGL_FE_POSIX_enterDataHome("ramplet") and returns what it printed.
  static std::string enter(uint8_t *result) {
    testing::internal::CaptureStdout();
    *result = TGL_FE_POSIX_enterDataHome("ramplet");
    return testing::internal::GetCapturedStdout();
  }

  std::string root;
  char start[PATH_MAX];
  std::string home, xdg;
  bool hadHome = false, hadXdg = false;
};

TEST_F(DataHome, TheVariablesChooseTheDirectory) {
  struct Case {
    const char *name;
    const char *home;  // below root, or nullptr: unset
    const char *xdg;   // below root when absolute; as given otherwise
    const char *expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", "/h", "/data", "/data/ramplet"},
      {"XDG_DATA_HOME with a trailing slash", "/h", "/data/", "/data/ramplet"},
      {"XDG_DATA_HOME without HOME", nullptr, "/data", "/data/ramplet"},
      {"XDG_DATA_HOME unset", "/h", nullptr, "/h/.local/share/ramplet"},
      {"XDG_DATA_HOME empty", "/h", "", "/h/.local/share/ramplet"},
      {"XDG_DATA_HOME relative", "/h", "data", "/h/.local/share/ramplet"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same place, not from the directory the previous case entered.
    ASSERT_EQ(chdir(start), 0);
    // The case's index names its directory, so the third case works in root/2 and can't find
    // directories made by an earlier case.
    std::string base = root + "/" + std::to_string(&c - cases);
    // Only base is made here; the h and data directories below it don't exist yet.
    ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
    set("HOME", c.home ? (base + c.home).c_str() : nullptr);
    // An absolute value is moved below base: "/data" in the first case becomes root/0/data. "data"
    // stays relative as given. Null and "" both give "" here, and the call below tells them apart
    // by testing c.xdg itself.
    std::string xdgValue = c.xdg && c.xdg[0] == '/' ? base + c.xdg : c.xdg ? c.xdg : "";
    set("XDG_DATA_HOME", c.xdg ? xdgValue.c_str() : nullptr);

    // Starts at the opposite of the expected value, so the check shows that the call wrote it.
    uint8_t result = 0;
    EXPECT_EQ(enter(&result), "");
    EXPECT_EQ(result, 1);
    char expected[PATH_MAX];
    // realpath fails on a path that doesn't exist, which proves the directory was made. It also
    // resolves symbolic links, as getcwd's answer does, so the two strings can be compared.
    ASSERT_NE(realpath((base + c.expected).c_str(), expected), nullptr) << "not made";
    EXPECT_EQ(cwd(), expected);
  }
}

TEST_F(DataHome, MissingDirectoriesAreMadeForTheOwnerOnlyAndExistingOnesKept) {
  // Neither deep nor er exists yet, so with ramplet three levels have to be made.
  std::string base = root + "/deep/er";
  setenv("XDG_DATA_HOME", base.c_str(), 1);
  uint8_t result = 0;
  EXPECT_EQ(enter(&result), "");
  ASSERT_EQ(result, 1);
  for (const std::string &dir : {root + "/deep", base, base + "/ramplet"}) {
    struct stat info;
    ASSERT_EQ(stat(dir.c_str(), &info), 0) << dir;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << dir;
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
  }

  // A second start finds the directory and what the first left there.
  FILE *file = fopen("ramplet.sav", "wb");
  ASSERT_NE(file, nullptr);
  fclose(file);
  // Back at the start, the relative name checked below is found only if the second call enters the
  // same directory again.
  ASSERT_EQ(chdir(start), 0);
  EXPECT_EQ(enter(&result), "");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(access("ramplet.sav", F_OK), 0);
}

TEST_F(DataHome, FailuresPrintOneLineAndStayInTheWorkingDirectory) {
  std::string file = root + "/file";
  FILE *f = fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  // Longer by itself than the 4095 bytes named in the expected message.
  const std::string longName(5000, 'x');
  struct Case {
    const char *name;
    const char *home;
    // Unlike in the table of the first test, an empty string here can't stand for a variable set
    // to nothing.
    std::string xdg;  // empty: unset
    std::string line;
  };
  // In the third case the parent of ramplet is a regular file, so the system's error text for that
  // ends the expected line.
  const Case cases[] = {
      {"no variable", nullptr, "",
       "couldn't find the data directory: set HOME or XDG_DATA_HOME to an absolute path\n"},
      {"HOME relative", "home", "",
       "couldn't find the data directory: set HOME or XDG_DATA_HOME to an absolute path\n"},
      {"a file in the way", nullptr, file,
       "couldn't use the data directory " + file + "/ramplet: Not a directory\n"},
      {"too long", nullptr, "/" + longName,
       "couldn't use the data directory: its path is longer than 4095 bytes\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    set("HOME", c.home);
    set("XDG_DATA_HOME", c.xdg.empty() ? nullptr : c.xdg.c_str());
    uint8_t result = 1;
    EXPECT_EQ(enter(&result), c.line);
    EXPECT_EQ(result, 0);
    // This also lets the loop go without a chdir between cases, as each one must end where it
    // began.
    EXPECT_EQ(cwd(), start);
  }
}

}  // namespace
