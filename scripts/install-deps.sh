#!/usr/bin/env bash
# Installs the Debian packages that a make target needs and that are missing.
# Usage: scripts/install-deps.sh run|libretro|web|package|test|bench
# As root it runs apt-get itself, otherwise through sudo when sudo works
# without a password; else it prints the one command to run and fails.
set -eu

run_pkgs="cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev"
# stress-ng keeps the CPUs busy for a run of the suite on a loaded machine
# (docs/testing.md); desktop-file-utils, appstream (appstreamcli), man-db,
# lintian and debootstrap check the installed files and the .deb packages,
# and clang links a game against the installed libraries with a compiler
# other than the one that built them.
test_pkgs="$run_pkgs dpkg-dev file libgtest-dev xvfb xdotool openbox x11-utils clang libclang-rt-dev
  valgrind stress-ng desktop-file-utils appstream man-db lintian debootstrap"
bench_pkgs="$run_pkgs libbenchmark-dev xvfb xdotool x11-utils"
# The libretro core is built with the libretro API header of retroarch-dev;
# its tests run it in RetroArch and read RetroArch's PNG screenshot (libpng).
run_pkgs="$run_pkgs retroarch-dev"
# cpack's .deb generator reads the executables' dependencies with
# dpkg-shlibdeps (dpkg-dev) and their kind with file.
package_pkgs="$run_pkgs dpkg-dev file"
test_pkgs="$test_pkgs retroarch-dev retroarch libpng-dev"

# The browser front-end is built by clang and lld (wasm-ld) and served by
# Python's http.server, with its GIF encoder from npm (npm ci in
# frontends/web); its icons come from the desktop's icon tool, compiled for
# this machine with libpng, and Python's zipfile packs it; its tests and
# benchmark run Node (the machine's, or Debian's when there is none: Debian
# 12's is Node 18, which the pinned playwright-core still supports) with
# playwright-core and omggif from npm, driving Debian's Chromium.
web_pkgs="make clang lld python3 libpng-dev"
test_pkgs="$test_pkgs $web_pkgs chromium"
bench_pkgs="$bench_pkgs $web_pkgs chromium"
node_pkgs=""
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  node_pkgs="nodejs npm"
fi

target=${1:-test}
case "$target" in
  run|libretro) wanted=$run_pkgs ;;
  package) wanted=$package_pkgs ;;
  web) wanted="$web_pkgs $node_pkgs" ;;
  test) wanted="$test_pkgs $node_pkgs" ;;
  bench) wanted="$bench_pkgs $node_pkgs" ;;
  *) echo "usage: $0 run|libretro|web|package|test|bench" >&2; exit 2 ;;
esac

# The npm packages of the page (frontends/web) and of its tests (tests/web),
# exactly as the lock files have them, when they are missing or older than
# the lock file.
npm_packages() {
  local root dirs dir
  root="$(cd "$(dirname "$0")/.." && pwd)"
  case "$target" in
    web) dirs="frontends/web" ;;
    test|bench) dirs="frontends/web tests/web" ;;
    *) return 0 ;;
  esac
  for dir in $dirs; do
    if [ ! -f "$root/$dir/node_modules/.package-lock.json" ] ||
       [ "$root/$dir/package-lock.json" -nt "$root/$dir/node_modules/.package-lock.json" ]; then
      echo "installing the npm packages of $dir (npm ci)"
      (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
  done
}

missing=""
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $pkg" ;;
  esac
done
if [ -z "$missing" ]; then
  npm_packages
  exit 0
fi

echo "installing missing packages:$missing"
if [ "$(id -u)" = 0 ]; then
  apt_get="apt-get"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  apt_get="sudo apt-get"
else
  echo "missing packages; run: sudo apt-get install -y$missing"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$apt_get update -qq
$apt_get install -y -qq --no-install-recommends$missing
npm_packages
