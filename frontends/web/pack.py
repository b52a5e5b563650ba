"""Packs the built page as one zip, as game hosting sites take it.

    python3 frontends/web/pack.py DIR ZIP FILE...

writes ZIP with the files FILE... of DIR at its root, in that order
(index.html first, so the archive opens on the page), each deflated, dated
1980-01-01 00:00 and readable by all: the same files give the same bytes,
whenever and wherever they were built.
"""
import os
import sys
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def pack(directory, target, names):
    temporary = target + ".tmp"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in names:
            with open(os.path.join(directory, name), "rb") as source:
                data = source.read()
            entry = zipfile.ZipInfo(name, date_time=FIXED_TIME)
            entry.create_system = 3
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data, compresslevel=9)
    os.replace(temporary, target)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: pack.py DIR ZIP FILE...")
    pack(sys.argv[1], sys.argv[2], sys.argv[3:])
