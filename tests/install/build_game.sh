#!/usr/bin/env bash
# Builds the installed example game as a game maker would, outside the
# source tree, against the staged installation:
#   build_hello.sh cmake|pkgconfig ROOT PREFIX OUT
# The executable is OUT/hello.
set -euo pipefail
how=$1 root=$2 prefix=$3 out=$4
src=$root$prefix/share/doc/tgl/examples/hello
rm -rf "$out"
mkdir -p "$out"
case $how in
  cmake)
    cmake -S "$src" -B "$out/build" -DCMAKE_PREFIX_PATH="$root$prefix" > "$out/configure.log"
    cmake --build "$out/build" > "$out/build.log"
    cp "$out/build/hello" "$out/hello"
    ;;
  pkgconfig)
    cp -r "$src" "$out/src"
    libdir=$(cd "$root$prefix" && find . -name tgl-sdl2.pc -printf '%h\n')
    PKG_CONFIG_PATH=$root$prefix/${libdir#./} make -C "$out/src" > "$out/build.log"
    cp "$out/src/hello" "$out/hello"
    ;;
  *) echo "usage: $0 cmake|pkgconfig ROOT PREFIX OUT"; exit 2 ;;
esac
echo "built $out/hello with $how"
