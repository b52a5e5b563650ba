#!/usr/bin/env bash
# Installs the Debian packages that a make target needs and that are missing.
# Usage: scripts/install-deps.sh run|libretro|test|bench
# As root it runs apt-get itself, otherwise through sudo when sudo works
# without a password; else it prints the one command to run and fails.
set -eu

run_pkgs="cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev"
# stress-ng keeps the CPUs busy for a run of the suite on a loaded machine
# (README, Testing).
test_pkgs="$run_pkgs libgtest-dev xvfb xdotool openbox x11-utils clang libclang-rt-dev valgrind stress-ng"
bench_pkgs="$run_pkgs libbenchmark-dev xvfb xdotool x11-utils"
# The libretro core is built with the libretro API header of retroarch-dev;
# its tests run it in RetroArch and read RetroArch's PNG screenshot (libpng).
run_pkgs="$run_pkgs retroarch-dev"
test_pkgs="$test_pkgs retroarch-dev retroarch libpng-dev"

case "${1:-test}" in
  run|libretro) wanted=$run_pkgs ;;
  test) wanted=$test_pkgs ;;
  bench) wanted=$bench_pkgs ;;
  *) echo "usage: $0 run|libretro|test|bench" >&2; exit 2 ;;
esac

missing=""
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $pkg" ;;
  esac
done
[ -z "$missing" ] && exit 0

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
