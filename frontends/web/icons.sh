#!/usr/bin/env bash
# Writes the page's icons, OUT/icon-192.png and OUT/icon-512.png: the
# game's own icon (TGL_clientIcon, the window icon too) drawn by the
# library, made into PNG by the desktop's icon tool (packaging/ramplet_icons,
# the capture module's PNG through libpng).
# Usage: frontends/web/icons.sh OUT [TOOL]
# TOOL is a built ramplet_icons (the CMake build passes its own); without it
# the tool is compiled here for this machine, as CMake builds it: the game
# and the in-memory front-end as objects, the library, the layer, its POSIX
# part and the capture module's PNG file from an archive.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
tool=${2:-}
sizes="192 512"

if [ -z "$tool" ]; then
  find_tool() {
    for name in "$@"; do
      if command -v "$name" >/dev/null 2>&1; then echo "$name"; return 0; fi
    done
    return 1
  }
  cxx=$(find_tool c++ g++ clang++) || { echo "web: no C++ compiler for the icon tool"; exit 1; }
  ar=$(find_tool ar llvm-ar) || { echo "web: no ar for the icon tool"; exit 1; }
  if ! printf '#include <png.h>\n' | "$cxx" -E -x c++ - >/dev/null 2>&1; then
    echo "web: png.h not found (make web installs libpng-dev)"
    exit 1
  fi
  # The files of a source list as paths from the root (cmake/TGLSources.cmake).
  list_files() {
    local dir=${1%/*}
    sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^#/d' -e '/^$/d' "$root/$1" |
      while read -r file; do echo "$dir/$file"; done
  }
  objects="examples/rpl/sources.txt"
  archived="src/sources.txt frontends/generic/sources_helpers.txt frontends/generic/sources.txt
    frontends/posix/sources.txt"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  flags="-std=c++17 -O1 -Wall -Wextra -Wpedantic -Wno-char-subscripts -I$root -I$root/examples/rpl -I$root/frontends/generic
    -I$root/frontends/memory -I$root/frontends/capture -I$root/frontends/posix"
  if [ "${WERROR:-0}" = 1 ]; then flags="$flags -Werror"; fi
  jobs=${JOBS:-8}
  compile() {
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    "$cxx" $flags -c "$1" -o "$2" &
  }
  linked=""
  library=""
  for source in $(list_files "$objects") frontends/memory/memory.cpp packaging/ramplet_icons.cpp; do
    object=$work/$(echo "$source" | tr / _).o
    compile "$root/$source" "$object"
    linked="$linked $object"
  done
  for list in $archived; do
    for source in $(list_files "$list"); do
      object=$work/$(echo "$source" | tr / _).o
      compile "$root/$source" "$object"
      library="$library $object"
    done
  done
  object=$work/capture_png.o
  compile "$root/frontends/capture/png.cpp" "$object"
  library="$library $object"
  wait
  for object in $linked $library; do
    if [ ! -f "$object" ]; then echo "web: compiling the icon tool failed"; exit 1; fi
  done
  "$ar" rcs "$work/libicons.a" $library
  "$cxx" -o "$work/ramplet_icons" $linked "$work/libicons.a" -lpng
  tool=$work/ramplet_icons
fi

mkdir -p "$out"
"$tool" "$out" $sizes
for size in $sizes; do mv "$out/ramplet_$size.png" "$out/icon-$size.png"; done
