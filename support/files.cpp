// Whole files.
#include <stdio.h>

#include "tgl_files.h"

bool TGL_FILES_read(const char *path, std::string *bytes) {
  bytes->clear();
  FILE *file = fopen(path, "rb");
  if (!file) return false;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, n);
  // fread returns 0 at the end and on an error alike; on an error, bytes keeps what was read
  // before it.
  bool ok = !ferror(file);
  fclose(file);
  return ok;
}

bool TGL_FILES_write(const char *path, const std::string &bytes) {
  FILE *file = fopen(path, "wb");
  if (!file) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered data, so a full disk may show only here.
  if (fclose(file) != 0) ok = false;
  return ok;
}
