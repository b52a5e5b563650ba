// The desktop entry's start of the real ramplet: its Exec line, run as a
// launcher runs it (no shell, no field codes), plays in the data directory,
// which it makes on first start; the demo and the screenshots go there and
// nothing into the working directory.
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// The arguments of the desktop entry's Exec line after the program name.
std::vector<std::string> TEST_desktopArguments(std::string *program) {
  std::ifstream entry(TEST_DESKTOP_ENTRY);
  std::string line;
  while (std::getline(entry, line))
    if (line.rfind("Exec=", 0) == 0) break;
  std::istringstream words(line.substr(5));
  std::vector<std::string> args;
  words >> *program;
  for (std::string word; words >> word;) args.push_back(word);
  return args;
}

class DataHome : public TEST_E2E {
 protected:
  // The variables go into this process's environment, which the program
  // inherits (an entry of the launch's own would come after ours).
  void setVariables(const std::string &home, const char *xdg) {
    setenv("HOME", home.c_str(), 1);
    if (xdg) {
      setenv("XDG_DATA_HOME", xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  void SetUp() override {
    TEST_E2E::SetUp();
    const char *h = getenv("HOME");
    const char *x = getenv("XDG_DATA_HOME");
    hadHome = h != nullptr;
    hadXdg = x != nullptr;
    if (h) home = h;
    if (x) xdg = x;
  }
  void TearDown() override {
    TEST_E2E::TearDown();
    if (hadHome) setenv("HOME", home.c_str(), 1);
    if (hadXdg) {
      setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  // Starts the desktop entry's command (with extra arguments) in the
  // fixture's working directory and checks the start-up lines, then the
  // lines of a start that continues the game kept there (resumed).
  void startFromMenu(const std::vector<std::string> &extra, bool resumed = false) {
    std::string name;
    std::vector<std::string> args = TEST_desktopArguments(&name);
    ASSERT_EQ(name, "ramplet");
    EXPECT_EQ(args, std::vector<std::string>{"-H"});
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(launch(TEST_RAMPLET_EXE, args));
    EXPECT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
    if (resumed) {
      std::string line;
      EXPECT_TRUE(TEST_nextLine(&program, &line));
      const std::string from = "continuing the game of ramplet.rec (ramplet.state at frame ";
      EXPECT_EQ(line.substr(0, from.size()), from);
      EXPECT_TRUE(TEST_expectLines(&program, {"replaying inputs finished"}));
    }
    waitForMenu();
  }
  // Keys reach the game once its loop runs: wait for the main menu's first
  // picture (anything but the black of the start).
  void waitForMenu() {
    EXPECT_TRUE(TEST_waitScreen(program.window, [](const std::vector<uint8_t> &screen) {
      for (uint8_t pixel : screen)
        if (pixel) return true;
      return false;
    }));
  }
  void screenshot() {
    ASSERT_TRUE(TEST_keyDown("t"));
    EXPECT_TRUE(TEST_expectLines(&program, {"screenshot taken"}));
    ASSERT_TRUE(TEST_keyUp("t"));
  }

  bool hadHome = false, hadXdg = false;
  std::string home, xdg;
};

TEST_F(DataHome, TheMenuStartPlaysInTheDataDirectory) {
  struct Case {
    const char *name;
    const char *xdg;  // below the fixture's directory, or nullptr: unset
    const char *data;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", "/xdg", "/xdg/ramplet"},
      {"HOME alone", nullptr, "/home/.local/share/ramplet"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    std::string xdgPath = c.xdg ? path(c.xdg + 1) : "";
    setVariables(path("home"), c.xdg ? xdgPath.c_str() : nullptr);
    const std::string data = dir + c.data;

    // -r records into the data directory from the start; a screenshot goes
    // there too.
    startFromMenu({"-r"});
    EXPECT_TRUE(TEST_waitFile(data + "/ramplet.rec"));
    screenshot();
    EXPECT_EQ(TEST_listDir(data, "ramplet_").size(), 1u);
    quit();
    EXPECT_EQ(TEST_listDir(dir, "ramplet"), std::vector<std::string>{})
        << "nothing is written into the working directory";

    // The next start finds the directory and what the first left there: it
    // continues the game the first recorded.
    reset();
    startFromMenu({}, true);
    screenshot();
    EXPECT_EQ(TEST_listDir(data, "ramplet_").size(), 2u);
    EXPECT_TRUE(TEST_fileExists(data + "/ramplet.rec"));
    quit();
  }
}

// Without a usable directory the menu start says so in one line and plays
// in the working directory.
TEST_F(DataHome, WithoutADataDirectoryTheGamePlaysInTheWorkingDirectory) {
  TEST_writeFile(path("blocked"), "a file where the directory would be");
  setVariables(path("home"), path("blocked").c_str());
  std::string name;
  std::vector<std::string> args = TEST_desktopArguments(&name);
  ASSERT_TRUE(launch(TEST_RAMPLET_EXE, args));
  EXPECT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help",
                                          "couldn't use the data directory " + path("blocked") +
                                              "/ramplet: Not a directory"}));
  screenshot();
  EXPECT_EQ(TEST_listDir(dir, "ramplet_").size(), 1u);
  quit();
}

}  // namespace
