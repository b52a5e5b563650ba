#!/usr/bin/env bash
# Builds the browser front-end into OUT (default build-web/): index.html,
# ramplet.wasm, the page's scripts, the GIF encoder gifenc.esm.js (with its
# licence), the web app manifest and its icons and the service worker, all
# that a web server needs, at any path (every address in them is relative),
# and a package.json that makes Node read ramplet.js as a module.
# The module is the library, the game, the front-end layer and
# frontends/web/ compiled by clang for wasm32 and linked by wasm-ld, with no
# C library and no SDK.
# Usage: frontends/web/build.sh [OUT]   (WERROR=1 makes warnings errors;
#          ZIP=FILE also packs the page as FILE, index.html at its root;
#          ICON_TOOL=PATH takes a built ramplet_icons for the icons)
#        frontends/web/build.sh --inputs   prints every file the build reads
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
web=$root/frontends/web

# The source lists of the library, the game and the layer (one file name a
# line, as CMake reads them: cmake/TGLSources.cmake), and what the browser
# leaves out of them: the reset, as a new run in the page is a new instance
# of the module, which starts with all its state at zero. The POSIX calls
# (frontends/posix/) are not for a page.
lists="src/sources.txt examples/rpl/sources.txt frontends/generic/sources_helpers.txt
  frontends/generic/sources.txt"
left_out="frontends/generic/reset.cpp"
# Files whose code runs at start-up, once a second or once a shown frame,
# not once a frame of a rewind: the options, the life cycle, the names and
# text, the save-state format and its checks, keeping the game, the save
# file, screenshots and GIFs, the demo's reader, recorder and records (one
# is read or written when the buttons change), what is said to the player,
# the page's entries. They are made small rather than fast (-Oz), so that
# the module stays small (the test allows 72 KB); the game's rules and drawing, the library
# and the frame loop stay fast.
cold="frontends/generic/options.cpp frontends/generic/lifecycle.cpp frontends/generic/names.cpp
  frontends/generic/text.cpp frontends/generic/state.cpp frontends/generic/resume.cpp
  frontends/generic/save.cpp frontends/generic/screen.cpp frontends/generic/gif.cpp
  frontends/generic/demo.cpp frontends/generic/demo_format.cpp frontends/generic/notice.cpp
  frontends/web/web.cpp examples/rpl/state.cpp"
# The files of a list as paths from the root, blanks and comments skipped.
list_files() {
  local dir=${1%/*}
  sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^#/d' -e '/^$/d' "$root/$1" |
    while read -r file; do echo "$dir/$file"; done
}
sources=""
for list in $lists; do
  for source in $(list_files "$list"); do
    case " $left_out " in *" $source "*) continue ;; esac
    sources="$sources $source"
  done
done
sources="$sources frontends/web/web.cpp"
page="index.html ramplet.js audio.js audio-worklet.js touch.js manifest.webmanifest"
# What the build makes besides: the icons (icons.sh) and the service worker
# (offline.sh), which caches every file of the page but itself.
icons="icon-192.png icon-512.png"
tools="icons.sh offline.sh pack.py service-worker.js"
# The GIF encoder of the page's G key: gifenc, installed from npm by
# "npm ci" in frontends/web/ (the lock file pins it), copied as it comes
# with its licence.
gifenc=$web/node_modules/gifenc
vendored="$gifenc/dist/gifenc.esm.js:gifenc.esm.js $gifenc/LICENSE.md:gifenc.LICENSE.md"

if [ "${1:-}" = --inputs ]; then
  for source in $sources frontends/web/libc.cpp; do echo "$root/$source"; done
  for header in "$root"/tgl.h "$root"/src/*.h "$root"/examples/rpl/*.h \
                "$root"/frontends/generic/*.h "$web"/*.h "$web"/libc/*.h; do
    echo "$header"
  done
  for list in $lists; do echo "$root/$list"; done
  for file in $page $tools imports.txt build.sh package-lock.json; do echo "$web/$file"; done
  for pair in $vendored; do echo "${pair%%:*}"; done
  exit 0
fi
out=${1:-$root/build-web}
for pair in $vendored; do
  if [ ! -f "${pair%%:*}" ]; then
    echo "web: ${pair%%:*} missing: make web installs it (npm ci in frontends/web)"
    exit 1
  fi
done

find_tool() {
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then echo "$name"; return 0; fi
  done
  return 1
}
cxx=$(find_tool clang++ clang++-16 clang++-15 clang++-14) || {
  echo "web: clang++ not found (make web installs clang and lld)"; exit 1; }
ld=$(find_tool wasm-ld wasm-ld-16 wasm-ld-15 wasm-ld-14) || {
  echo "web: wasm-ld not found (make web installs lld)"; exit 1; }

flags="--target=wasm32 -O3 -flto -std=c++17 -ffreestanding -nostdlibinc -isystem $web/libc
  -fno-exceptions -fno-rtti -Wall -Wextra -Wpedantic -Wno-char-subscripts
  -I$root -I$root/examples/rpl -I$root/frontends/generic -I$web"
if [ "${WERROR:-0}" = 1 ]; then flags="$flags -Werror"; fi

objects=$(mktemp -d)
trap 'rm -rf "$objects"' EXIT
# Up to JOBS compilers at once (default 8, the machine is shared). A failed
# compile leaves no object, which is how failures are found at the end.
jobs=${JOBS:-8}
compile() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  "$cxx" $flags "$@" &
}
list=""
for source in $sources; do
  object=$objects/$(echo "$source" | tr / _).o
  case " $(echo $cold) " in
    *" $source "*) compile -Oz -c "$root/$source" -o "$object" ;;
    *) compile -c "$root/$source" -o "$object" ;;
  esac
  list="$list $object"
done
# The module's own memset and friends must stay loops.
compile -fno-builtin -c "$web/libc.cpp" -o "$objects/libc.o"
wait
for object in $list "$objects/libc.o"; do
  if [ ! -f "$object" ]; then echo "web: compiling failed"; exit 1; fi
done
# The stack comes first, so that an overflow traps instead of overwriting
# the data; only the entries marked for export are exported, and only the
# platform calls of imports.txt may stay undefined (they become imports).
$ld --no-entry --stack-first --strip-all --allow-undefined-file="$web/imports.txt" \
  -o "$objects/ramplet.wasm" $list "$objects/libc.o"

mkdir -p "$out"
for file in ramplet.wasm; do
  cp "$objects/$file" "$out/$file.tmp" && mv "$out/$file.tmp" "$out/$file"
done
for file in $page; do
  cp "$web/$file" "$out/$file.tmp" && mv "$out/$file.tmp" "$out/$file"
done
for pair in $vendored; do
  file=${pair##*:}
  cp "${pair%%:*}" "$out/$file.tmp" && mv "$out/$file.tmp" "$out/$file"
done
# Browsers load ramplet.js as a module (index.html says so); Node does so
# too, for the tests and tools, only when a package.json beside it says so.
printf '{ "type": "module" }\n' > "$out/package.json.tmp" && mv "$out/package.json.tmp" "$out/package.json"
bash "$web/icons.sh" "$out" "${ICON_TOOL:-}"
# Every file of the page, index.html first; the service worker comes last.
files="index.html ramplet.wasm"
for file in $page $icons; do
  case " $files " in *" $file "*) ;; *) files="$files $file" ;; esac
done
for pair in $vendored; do files="$files ${pair##*:}"; done
bash "$web/offline.sh" "$out" $files
if [ -n "${ZIP:-}" ]; then
  python3 "$web/pack.py" "$out" "$ZIP" $files service-worker.js
  echo "web: packed $ZIP"
fi
echo "web: built $out (ramplet.wasm $(wc -c <"$out/ramplet.wasm") bytes)"
