/*
 * Resets the library first, then the game, for a test.
 */
#include "rpl_test_support.h"

#include "rpl.h"
#include "test_support.h"

void TEST_resetGame(void) {
  TEST_resetLibrary();
  RPL_resetState();
}
