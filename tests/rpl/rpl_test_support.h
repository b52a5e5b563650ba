// Helpers shared by the game's unit tests.
#ifndef RPL_TEST_SUPPORT_H
#define RPL_TEST_SUPPORT_H

// Puts the library, the in-memory front-end and every game global back to
// their values at program start (before TGL_init: sound off, main menu).
void TEST_resetGame(void);

#endif
