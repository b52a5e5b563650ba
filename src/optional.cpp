// The defaults of the client's optional entries (tgl.h). Each is a weak
// definition: a client's own definition of the same name takes its place at
// link time, and a client that leaves the entry out gets this one, so every
// front-end may call every entry. Weak definitions are honoured by GNU ld,
// gold, lld and wasm-ld; from a static archive this file's member is linked
// only when a front-end calls an entry that the client did not define.
// They live in a file of their own so that no call inside the library is
// bound to a default before the link has seen the client.
#include "tgl.h"

#define _TGL_OPTIONAL __attribute__((weak))

// A client without a name of its own plays under the default one.
_TGL_OPTIONAL const char *TGL_clientName(void) {
  return TGL_CLIENT_NAME_DEFAULT;
}

// No client state: an empty list.
_TGL_OPTIONAL uint8_t TGL_clientState(const TGL_StateBlock **blocks) {
  *blocks = 0;
  return 0;
}

// The check of the client's part of a state: with the default list there is
// nothing in it to refuse; a client with a list of its own but no check of
// it has every state refused, as nothing vouches for its values.
_TGL_OPTIONAL uint8_t TGL_clientStateValid(const uint8_t *const *candidates) {
  (void)candidates;
  const TGL_StateBlock *blocks;
  return TGL_clientState(&blocks) == 0 ? 1 : 0;
}

// The layout tag of the default list.
_TGL_OPTIONAL uint32_t TGL_clientStateLayout(void) {
  return 0;
}

// The directions move; A, B and C have no word of their own.
_TGL_OPTIONAL const char *TGL_clientButtonMeaning(uint8_t button) {
  return button <= TGL_BUTTON_RIGHT ? "move" : 0;
}

// The library's mark, 32 x 32: "TGL" in white at twice the font's size on
// dark blue, above a bar of red, green and blue as wide as the colour
// byte's fields (3 : 3 : 2 bits).
_TGL_OPTIONAL uint8_t TGL_clientIcon(void) {
  TGL_drawRect(0, 0, 32, 32, TGL_COLOR(0, 1, 2), 1);
  TGL_drawText("TGL", 1, 7, TGL_COLOR(7, 7, 3), 2);
  TGL_drawRect(4, 20, 9, 5, TGL_COLOR(7, 0, 0), 1);
  TGL_drawRect(13, 20, 9, 5, TGL_COLOR(0, 7, 0), 1);
  TGL_drawRect(22, 20, 6, 5, TGL_COLOR(0, 0, 3), 1);
  return 32;
}
