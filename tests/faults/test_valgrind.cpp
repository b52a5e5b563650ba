// The game under valgrind's memcheck: a rewound demo that loads a map,
// builds a tower and plays a round, then live frames until Escape. Any
// memory error or definite leak (outside the system libraries listed in
// valgrind/ramplet.supp) makes valgrind end with status 99.
#include <string>
#include <vector>

#include "harness.h"

namespace {

// Demo button bits.
const uint8_t DEMO_LEFT = 0x08;
const uint8_t DEMO_A = 0x10;

TEST_F(TEST_E2E, RampletUnderMemcheck) {
  // Map 0, the first tower item on the cursor's square, the play menu again,
  // two steps left to "Go!", and 600 frames of the round.
  const uint8_t presses[] = {DEMO_A, DEMO_A, DEMO_A, DEMO_A, DEMO_LEFT, DEMO_LEFT, DEMO_A};
  std::string demo;
  uint32_t frame = 1;
  for (uint8_t buttons : presses) {
    demo += TEST_demoLine(frame++, buttons);
    demo += TEST_demoLine(frame++, 0);
  }
  demo += TEST_demoLine(600, 0);
  TEST_writeFile(path("ramplet.rec"), demo);

  std::string log = dir + "/../valgrind.log";
  ASSERT_TRUE(launch(
      TEST_VALGRIND,
      {"--error-exitcode=99", "--leak-check=full", "--errors-for-leak-kinds=definite",
       "--keep-debuginfo=yes", "--gen-suppressions=all",
       "--suppressions=" TEST_VALGRIND_SUPPRESSIONS, "--log-file=" + log, TEST_RAMPLET_EXE, "-P"}));
  ASSERT_TRUE(TEST_expectLines(&program, {"starting ramplet", "run with -h for help"}));
  std::string line;
  do ASSERT_TRUE(TEST_nextLine(&program, &line, 120)) << "the replay did not end";
  while (line != "replaying inputs finished");
  TEST_keyDown("Escape");
  int status = TEST_waitExit(&program, 120);
  TEST_keyUp("Escape");
  EXPECT_EQ(status, 0) << TEST_readFile(log);
  EXPECT_TRUE(TEST_expectLines(&program, {"ending ramplet"}));
}

}  // namespace
