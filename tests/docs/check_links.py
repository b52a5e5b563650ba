#!/usr/bin/env python3
"""check_links.py ROOT: every relative link of README.md and docs/*.md names a
file of the tree, and a #fragment names a heading of that file (the anchor
a Markdown renderer makes of it: lower case, punctuation dropped, spaces as
hyphens). Links with a scheme (http:, https:, mailto:) are left alone."""
import glob
import os
import re
import sys

root = sys.argv[1]
files = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def anchors(path):
    found = set()
    inside = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            inside = not inside
        elif not inside and line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            found.add(re.sub(r"\s", "-", re.sub(r"[^\w\s-]", "", title)))
    return found


bad = []
for path in files:
    text = open(path, encoding="utf-8").read()
    # Code spans and blocks hold no links.
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    text = re.sub(r"`[^`]*`", "", text)
    for target in link.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        name, _, fragment = target.partition("#")
        dest = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
        where = os.path.relpath(path, root)
        if not os.path.exists(dest):
            bad.append(f"{where}: {target}: no such file")
        elif fragment and fragment not in anchors(dest):
            bad.append(f"{where}: {target}: no such heading")
for line in bad:
    print("FAIL:", line)
if bad:
    sys.exit(1)
print(f"{len(files)} files, every relative link found")
