// The string calls the library, the game and the front-end layer use,
// for a module built without a C library (libc.cpp defines them).
#ifndef TGL_WEB_STRING_H
#define TGL_WEB_STRING_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void *memset(void *destination, int value, size_t count);
void *memcpy(void *destination, const void *source, size_t count);
void *memmove(void *destination, const void *source, size_t count);
int memcmp(const void *a, const void *b, size_t count);
size_t strlen(const char *string);

#ifdef __cplusplus
}
#endif

#endif
