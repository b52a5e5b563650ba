// The float classification and absolute value that number formatting uses,
// for a module built without a C library: the compiler's builtins, which
// WebAssembly has as instructions.
#ifndef TGL_WEB_MATH_H
#define TGL_WEB_MATH_H

#define isnan(x) __builtin_isnan(x)
#define isinf(x) __builtin_isinf(x)

static inline float fabsf(float x) {
  return __builtin_fabsf(x);
}

#endif
