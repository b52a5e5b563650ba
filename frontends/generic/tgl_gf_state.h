// Save states: the whole console as one run of bytes, in one format for
// every front-end that snapshots it. A state is a header and then the blocks
// of three lists, each block's bytes as they lie in memory:
//   1. the library's (TGL_FE_state),
//   2. the client's (TGL_clientState),
//   3. the front-end's own, handed to these calls.
// Header, 16 bytes, its numbers little-endian whatever the machine:
//   0..3   magic "TGLS"
//   4..5   format version (TGL_FE_GF_STATE_FORMAT)
//   6..7   number of lists (3)
//   8..11  layout fingerprint (TGL_FE_GF_stateFingerprint)
//   12..15 number of bytes after the header
// A state is loaded only when its size and every header field are this
// build's and the owner of each list has accepted the candidate bytes of its
// blocks; a refused state changes nothing. Its size is fixed for a build.
#ifndef TGL_GF_STATE_H
#define TGL_GF_STATE_H

#include <stddef.h>
#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TGL_FE_GF_STATE_HEADER_SIZE 16
#define TGL_FE_GF_STATE_FORMAT 1
#define TGL_FE_GF_STATE_LISTS 3
// Offsets of the header's fields.
#define TGL_FE_GF_STATE_AT_FORMAT 4
#define TGL_FE_GF_STATE_AT_LISTS 6
#define TGL_FE_GF_STATE_AT_FINGERPRINT 8
#define TGL_FE_GF_STATE_AT_BODY_SIZE 12

// The check of one list's candidate bytes: candidates[i] points at
// blocks[i].size bytes for block i, at any alignment; 1 when they hold
// values the list's owner can hold, else 0. It reads, never writes.
typedef uint8_t (*TGL_FE_GF_StateCheck)(const uint8_t *const *candidates);

// The front-end's own part of a state: its blocks, a tag of their layout
// (changed whenever a block's meaning changes at the same size) and the
// check of their candidate bytes (never null).
typedef struct TGL_FE_GF_StateOwn {
  const TGL_StateBlock *blocks;
  uint8_t count;
  uint32_t layout;
  TGL_FE_GF_StateCheck valid;
} TGL_FE_GF_StateOwn;

// Bytes of a state: the header and every block of the three lists.
size_t TGL_FE_GF_stateSize(const TGL_FE_GF_StateOwn *own);
// The layout fingerprint: FNV-1a over the machine's byte order, the number
// of lists and, per list in order, its layout tag, its block count and each
// block's size. It tells builds apart whose lists differ in any of these;
// two builds that change a block's meaning at the same size and the same
// tag get the same fingerprint (the lists' checks still refuse values their
// owner cannot hold).
uint32_t TGL_FE_GF_stateFingerprint(const TGL_FE_GF_StateOwn *own);
// Writes the state into the first TGL_FE_GF_stateSize(own) bytes of data:
// 1, or 0 and nothing written when size is smaller.
uint8_t TGL_FE_GF_saveState(const TGL_FE_GF_StateOwn *own, uint8_t *data, size_t size);
// Loads a state of exactly TGL_FE_GF_stateSize(own) bytes (data at any
// alignment): the header is checked, then the library's, the client's and
// the front-end's candidate bytes (TGL_FE_stateValid, TGL_clientStateValid,
// own->valid), and only when all of them accept it are the blocks copied in.
// 1 when loaded; 0, and nothing changed, otherwise.
uint8_t TGL_FE_GF_loadState(const TGL_FE_GF_StateOwn *own, const uint8_t *data, size_t size);
// The same checks as TGL_FE_GF_loadState, and nothing copied: 1 when that
// load would succeed.
uint8_t TGL_FE_GF_checkState(const TGL_FE_GF_StateOwn *own, const uint8_t *data, size_t size);
// Where the candidate bytes of block (0..) of list (0 the library's, 1 the
// client's, 2 the front-end's) lie in a state of TGL_FE_GF_stateSize(own)
// bytes, or null for another size or no such block. The header is not
// checked.
const uint8_t *TGL_FE_GF_stateBlock(const TGL_FE_GF_StateOwn *own, const uint8_t *data, size_t size,
                                    uint8_t list, uint8_t block);

#ifdef __cplusplus
}
#endif

#endif
