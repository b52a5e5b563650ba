#!/usr/bin/env bash
# Builds a game as a game maker would, outside the source tree, against the
# staged installation:
#   build_game.sh cmake|pkgconfig SRC ROOT PREFIX OUT EXE...
# SRC holds the game's CMakeLists.txt and Makefile (pkg-config); the named
# executables are copied to OUT. CC, when set, chooses the C compiler.
set -euo pipefail
how=$1 src=$2 root=$3 prefix=$4 out=$5
shift 5
rm -rf "$out"
mkdir -p "$out"
case $how in
  cmake)
    cmake -S "$src" -B "$out/build" -DCMAKE_PREFIX_PATH="$root$prefix" > "$out/configure.log"
    cmake --build "$out/build" > "$out/build.log"
    for exe in "$@"; do cp "$out/build/$exe" "$out/$exe"; done
    ;;
  pkgconfig)
    cp -r "$src" "$out/src"
    libdir=$(cd "$root$prefix" && find . -name tgl-sdl2.pc -printf '%h\n')
    PKG_CONFIG_PATH=$root$prefix/${libdir#./} make -C "$out/src" > "$out/build.log"
    for exe in "$@"; do cp "$out/src/$exe" "$out/$exe"; done
    ;;
  *) echo "usage: $0 cmake|pkgconfig SRC ROOT PREFIX OUT EXE..."; exit 2 ;;
esac
echo "built $* in $out with $how${CC:+ ($CC)}"
