// Checks a state list (TGL_FE_state, TGL_clientState) against the globals
// that the compiler actually emitted: every writable data or bss symbol of
// the given object files must be exactly one block of the list (same
// address, same size), or be named in the allow-list; every block must be
// such a symbol. A global added to the code but not to its list fails here.
#ifndef STATE_SYMBOLS_H
#define STATE_SYMBOLS_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <set>
#include <string>

#include "tgl.h"

// objects: object files or archives, separated by ';' or line ends. anchorName and anchorAddress
// name one listed global, to map the symbol values of this executable to run-time addresses. The
// symbols are read with nm, from the objects and from this executable.
::testing::AssertionResult TEST_stateListMatchesSymbols(const std::string &objects,
                                                        const TGL_StateBlock *blocks, uint8_t count,
                                                        const std::set<std::string> &allowed,
                                                        const char *anchorName,
                                                        const void *anchorAddress);

#endif
