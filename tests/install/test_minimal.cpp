// The minimal game (TGL_init and TGL_loop only) built outside the tree
// against the installed libtgl_memory, once with find_package(TGL) and once
// with pkg-config: it links, its optional entries are the library's
// defaults (an empty state list, the library's icon) and its frames are the
// library's own, all as this process, built from the same sources, makes
// them.
#include <gtest/gtest.h>
#include <stdio.h>

#include <ostream>
#include <string>

#include "test_support.h"
#include "tgl.h"
#include "tgl_memory.h"

namespace {

struct Build {
  const char *name;
  const char *dir;
};

void PrintTo(const Build &build, std::ostream *os) {
  *os << build.name;
}

// What minimal_memory prints, made here (see minimal/memory_main.c).
std::string expectedOutput(void) {
  static const TGL_StateBlock marker = {nullptr, 0};
  const TGL_StateBlock *blocks = &marker;
  std::string text;
  TGL_FE_MEM_resetConsole();
  uint8_t count = TGL_clientState(&blocks);
  text += "state " + std::to_string(count) + (blocks ? " list\n" : " null\n");
  text += "icon " + std::to_string(TGL_clientIcon()) + "\n";
  text += "icon screen\n" + TEST_screenToHex(TGL_FE_MEM_screen);
  TGL_FE_MEM_resetConsole();
  TGL_FE_init();
  TGL_FE_MEM_runFrames(1, 0);
  text += "frame 1\n" + TEST_screenToHex(TGL_FE_MEM_screen);
  TGL_FE_MEM_runFrames(5, 1 << TGL_BUTTON_RIGHT);
  text += "frame 6, Right held from frame 2\n" + TEST_screenToHex(TGL_FE_MEM_screen);
  return text;
}

// The standard output of a program and its exit status.
bool runProgram(const std::string &exe, std::string *output, int *status) {
  FILE *pipe = popen(exe.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, got);
  *status = pclose(pipe);
  return true;
}

class MinimalMemory : public ::testing::TestWithParam<Build> {};

TEST_P(MinimalMemory, LinksWithTheDefaultsAndRunsAsTheLibraryDoes) {
  const std::string expected = expectedOutput();
  // The defaults themselves, so that a wrong one cannot hide in both.
  ASSERT_EQ(expected.substr(0, expected.find("icon screen")), "state 0 null\nicon 32\n");

  std::string output;
  int status = -1;
  ASSERT_TRUE(runProgram(std::string(GetParam().dir) + "/minimal_memory", &output, &status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, expected);
}

INSTANTIATE_TEST_SUITE_P(Installed, MinimalMemory,
                         ::testing::Values(Build{"cmake", MINIMAL_CMAKE_DIR},
                                           Build{"pkgconfig", MINIMAL_PKGCONFIG_DIR}),
                         [](const ::testing::TestParamInfo<Build> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
