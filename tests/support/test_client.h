// A client of the two required entries only (the optional ones are the
// library's defaults), which call whatever the test installs.
#ifndef TEST_CLIENT_H
#define TEST_CLIENT_H

#include "tgl.h"

// Called by TGL_init and TGL_loop when set; TGL_loop returns 1 without one.
extern void (*TEST_clientInit)(void);
extern uint8_t (*TEST_clientLoop)(void);
extern uint32_t TEST_clientInitCalls;
extern uint32_t TEST_clientLoopCalls;

// Removes the installed entries and zeroes the call counts.
void TEST_clientReset(void);

#endif
