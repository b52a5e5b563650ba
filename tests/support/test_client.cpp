/*
 * Defines the client's two required entries so that each counts its call first and then forwards
 * to the function a test installed, if there is one.
 */
#include "test_client.h"

#include <stddef.h>

void (*TEST_clientInit)(void) = NULL;
uint8_t (*TEST_clientLoop)(void) = NULL;
uint32_t TEST_clientInitCalls;
uint32_t TEST_clientLoopCalls;

void TEST_clientReset(void) {
  TEST_clientInit = NULL;
  TEST_clientLoop = NULL;
  TEST_clientInitCalls = 0;
  TEST_clientLoopCalls = 0;
}

void TGL_init(void) {
  TEST_clientInitCalls++;
  if (TEST_clientInit) TEST_clientInit();
}

uint8_t TGL_loop(void) {
  TEST_clientLoopCalls++;
  return TEST_clientLoop ? TEST_clientLoop() : 1;
}
