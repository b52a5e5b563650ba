// The extension hook, in a file of its own so that a front-end with its own
// hooks can use the options without it.
#include "tgl.h"
#include "tgl_gf_options.h"

const char *TGL_FE_extension(const char *string) {
  return TGL_FE_GF_extension(string);
}
