// ppm2png: converts a binary PPM (P6, maxval 255) into a PNG, optionally
// enlarged by a whole factor with square pixels.
//
//   ppm2png input.ppm output.png [scale]
//
// The PNG holds 8-bit RGB rows, filter 0, in a zlib stream of stored
// (uncompressed) deflate blocks; CRC-32 and Adler-32 are computed here, so
// the tool needs no library. Images are small: the input may be at most
// 1024 x 1024 pixels and the output at most 4096 pixels wide.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_SIDE 1024
#define MAX_OUTPUT_WIDTH 4096
#define MAX_SCALE 16
#define STORED_BLOCK 65535

static uint8_t pixels[MAX_SIDE * MAX_SIDE * 3];
static uint8_t rowBuffer[1 + MAX_OUTPUT_WIDTH * 3];
static uint32_t crcTable[256];

static void makeCrcTable(void) {
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    crcTable[n] = c;
  }
}

// Running CRC-32 (register kept inverted by the caller's start and end).
static uint32_t crcUpdate(uint32_t crc, const uint8_t *data, size_t length) {
  for (size_t i = 0; i < length; i++) crc = crcTable[(crc ^ data[i]) & 255] ^ (crc >> 8);
  return crc;
}

// Running Adler-32 of the uncompressed zlib data.
static uint32_t adlerUpdate(uint32_t adler, const uint8_t *data, size_t length) {
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  for (size_t i = 0; i < length; i++) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// One PNG chunk written in pieces: its length first, the CRC at the end.
struct Chunk {
  FILE *file;
  uint32_t crc;
};

static void put32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

static void chunkBegin(Chunk *chunk, FILE *file, const char *type, uint32_t length) {
  uint8_t head[8];
  put32(head, length);
  memcpy(head + 4, type, 4);
  fwrite(head, 1, 8, file);
  chunk->file = file;
  chunk->crc = crcUpdate(0xFFFFFFFFu, head + 4, 4);
}

static void chunkWrite(Chunk *chunk, const uint8_t *data, size_t length) {
  fwrite(data, 1, length, chunk->file);
  chunk->crc = crcUpdate(chunk->crc, data, length);
}

static void chunkEnd(Chunk *chunk) {
  uint8_t tail[4];
  put32(tail, chunk->crc ^ 0xFFFFFFFFu);
  fwrite(tail, 1, 4, chunk->file);
}

// Reads one header number of a PPM, skipping white space and comments.
static int readNumber(FILE *file, uint32_t *value) {
  int c = fgetc(file);
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#') {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = fgetc(file);
    }
    c = fgetc(file);
  }
  if (c < '0' || c > '9') return 0;
  uint32_t v = 0;
  while (c >= '0' && c <= '9') {
    if (v > 100000) return 0;
    v = v * 10 + (uint32_t)(c - '0');
    c = fgetc(file);
  }
  *value = v;
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';  // one white space ends the header
}

static int readPpm(const char *path, uint32_t *width, uint32_t *height) {
  FILE *file = fopen(path, "rb");
  if (!file) {
    printf("cannot open %s\n", path);
    return 0;
  }
  uint32_t maxValue = 0;
  int ok = fgetc(file) == 'P' && fgetc(file) == '6' && readNumber(file, width) &&
           readNumber(file, height) && readNumber(file, &maxValue);
  if (!ok || maxValue != 255 || *width == 0 || *height == 0 || *width > MAX_SIDE ||
      *height > MAX_SIDE) {
    printf("%s is not a binary PPM of at most %d x %d pixels with maxval 255\n", path, MAX_SIDE,
           MAX_SIDE);
    fclose(file);
    return 0;
  }
  size_t bytes = (size_t)*width * *height * 3;
  ok = fread(pixels, 1, bytes, file) == bytes;
  fclose(file);
  if (!ok) printf("%s is shorter than its header says\n", path);
  return ok;
}

static int writePng(const char *path, uint32_t width, uint32_t height, uint32_t scale) {
  FILE *file = fopen(path, "wb");
  if (!file) {
    printf("cannot create %s\n", path);
    return 0;
  }
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  fwrite(signature, 1, 8, file);
  uint32_t outWidth = width * scale, outHeight = height * scale;

  Chunk chunk;
  uint8_t header[13];
  put32(header, outWidth);
  put32(header + 4, outHeight);
  header[8] = 8;   // bits per channel
  header[9] = 2;   // RGB
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering, every row with filter 0
  header[12] = 0;  // no interlace
  chunkBegin(&chunk, file, "IHDR", 13);
  chunkWrite(&chunk, header, 13);
  chunkEnd(&chunk);

  // The zlib stream: 2 header bytes, stored blocks of at most 65535 bytes
  // (5 bytes of block header each), the Adler-32 of the raw rows.
  uint32_t rowBytes = 1 + outWidth * 3;
  uint32_t rawBytes = rowBytes * outHeight;
  uint32_t blocks = (rawBytes + STORED_BLOCK - 1) / STORED_BLOCK;
  chunkBegin(&chunk, file, "IDAT", 2 + rawBytes + 5 * blocks + 4);
  static const uint8_t zlibHeader[2] = {0x78, 0x01};
  chunkWrite(&chunk, zlibHeader, 2);
  uint32_t adler = 1;
  uint32_t blockLeft = 0;  // bytes still to write in the open stored block
  uint32_t rawLeft = rawBytes;
  for (uint32_t y = 0; y < outHeight; y++) {
    const uint8_t *source = pixels + (size_t)(y / scale) * width * 3;
    rowBuffer[0] = 0;
    for (uint32_t x = 0; x < outWidth; x++)
      memcpy(rowBuffer + 1 + x * 3, source + x / scale * 3, 3);
    adler = adlerUpdate(adler, rowBuffer, rowBytes);
    uint32_t done = 0;
    while (done < rowBytes) {
      if (blockLeft == 0) {
        blockLeft = rawLeft < STORED_BLOCK ? rawLeft : STORED_BLOCK;
        uint8_t blockHeader[5];
        blockHeader[0] = (uint8_t)(rawLeft == blockLeft ? 1 : 0);  // last block flag, type 00
        blockHeader[1] = (uint8_t)blockLeft;
        blockHeader[2] = (uint8_t)(blockLeft >> 8);
        blockHeader[3] = (uint8_t)~blockLeft;
        blockHeader[4] = (uint8_t)(~blockLeft >> 8);
        chunkWrite(&chunk, blockHeader, 5);
      }
      uint32_t n = rowBytes - done < blockLeft ? rowBytes - done : blockLeft;
      chunkWrite(&chunk, rowBuffer + done, n);
      done += n;
      blockLeft -= n;
      rawLeft -= n;
    }
  }
  uint8_t adlerBytes[4];
  put32(adlerBytes, adler);
  chunkWrite(&chunk, adlerBytes, 4);
  chunkEnd(&chunk);

  chunkBegin(&chunk, file, "IEND", 0);
  chunkEnd(&chunk);
  int ok = !ferror(file);
  if (fclose(file) != 0) ok = 0;
  if (!ok) printf("cannot write %s\n", path);
  return ok;
}

int main(int argc, char **argv) {
  if (argc != 3 && argc != 4) {
    printf("usage: ppm2png input.ppm output.png [scale 1..%d]\n", MAX_SCALE);
    return 2;
  }
  uint32_t scale = 1;
  if (argc == 4) {
    char *end = 0;
    long value = strtol(argv[3], &end, 10);
    if (*end != 0 || value < 1 || value > MAX_SCALE) {
      printf("scale must be 1 to %d\n", MAX_SCALE);
      return 2;
    }
    scale = (uint32_t)value;
  }
  uint32_t width = 0, height = 0;
  if (!readPpm(argv[1], &width, &height)) return 1;
  if (width * scale > MAX_OUTPUT_WIDTH) {
    printf("output wider than %d pixels\n", MAX_OUTPUT_WIDTH);
    return 1;
  }
  makeCrcTable();
  return writePng(argv[2], width, height, scale) ? 0 : 1;
}
