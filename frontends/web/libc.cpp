// memset, memcpy, memmove, memcmp and strlen for the module, which has no C library.
// Built with -fno-builtin, so that the compiler does not turn these loops
// back into calls of themselves.
#include <stdint.h>
#include <string.h>

extern "C" {

void *memset(void *destination, int value, size_t count) {
  uint8_t *d = (uint8_t *)destination;
  while (count--) *d++ = (uint8_t)value;
  return destination;
}

void *memcpy(void *destination, const void *source, size_t count) {
  uint8_t *d = (uint8_t *)destination;
  const uint8_t *s = (const uint8_t *)source;
  while (count--) *d++ = *s++;
  return destination;
}

void *memmove(void *destination, const void *source, size_t count) {
  uint8_t *d = (uint8_t *)destination;
  const uint8_t *s = (const uint8_t *)source;
  if (d < s) {
    while (count--) *d++ = *s++;
  } else {
    // Backwards, so that an overlapping source is read before it is written.
    d += count;
    s += count;
    while (count--) *--d = *--s;
  }
  return destination;
}

int memcmp(const void *a, const void *b, size_t count) {
  const uint8_t *p = (const uint8_t *)a;
  const uint8_t *q = (const uint8_t *)b;
  for (; count; count--, p++, q++)
    if (*p != *q) return *p < *q ? -1 : 1;
  return 0;
}

size_t strlen(const char *string) {
  size_t length = 0;
  while (string[length]) length++;
  return length;
}
}
