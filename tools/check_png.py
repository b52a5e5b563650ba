"""Checks ppm2png against Python's own zlib: a 64 x 64 picture enlarged 8
times spans many stored deflate blocks, which must decode (CRC-32 and
Adler-32 included) to exactly the enlarged pixels."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

tool = sys.argv[1]
side, scale = 64, 8
pixels = bytes(v for y in range(side) for x in range(side)
               for v in (x * 4, y * 4, (x ^ y) * 4 & 255))
with tempfile.TemporaryDirectory() as folder:
    ppm = os.path.join(folder, "in.ppm")
    png = os.path.join(folder, "out.png")
    with open(ppm, "wb") as f:
        f.write(b"P6 64 64 255\n" + pixels)
    subprocess.run([tool, ppm, png, str(scale)], check=True)
    data = open(png, "rb").read()

assert data[:8] == b"\x89PNG\r\n\x1a\n", "signature"
chunks, at = [], 8
while at < len(data):
    (length,) = struct.unpack(">I", data[at:at + 4])
    kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
    (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
    assert zlib.crc32(kind + body) == crc, "CRC of %r" % kind
    chunks.append((kind, body))
    at += 12 + length
assert [k for k, _ in chunks] == [b"IHDR", b"IDAT", b"IEND"], chunks
width, height, depth, colour, _, _, _ = struct.unpack(">IIBBBBB", chunks[0][1])
assert (width, height, depth, colour) == (side * scale, side * scale, 8, 2)
raw = zlib.decompress(chunks[1][1])  # checks the Adler-32 too
row_bytes = 1 + width * 3
assert len(raw) == row_bytes * height
for y in range(height):
    row = raw[y * row_bytes:(y + 1) * row_bytes]
    assert row[0] == 0, "filter byte of row %d" % y
    for x in range(width):
        i = ((y // scale) * side + x // scale) * 3
        assert row[1 + x * 3:4 + x * 3] == pixels[i:i + 3], (x, y)
print("ok")
