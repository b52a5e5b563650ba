#!/usr/bin/env bash
# The .deb packages, as `make package` builds them:
#   check_deb.sh build  BUILD OUT LIST     cpack -G DEB into OUT; files as
#                                          listed in LIST (docs/install.md),
#                                          dependencies as expected
#   check_deb.sh chroot OUT                the game installs with apt-get in a
#                                          fresh debootstrap root and runs
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/docs_list.sh"

# The files of a package, without directories, as paths below /usr.
deb_files() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort
}

case $1 in
  build)
    build=$2 out=$3 list=$4
    rm -rf "$out"
    mkdir -p "$out"
    (cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || {
      cat "$out/cpack.log"
      fail "cpack failed"
    }
    arch=$(dpkg --print-architecture)
    game=$(ls "$out"/ramplet_*_"$arch".deb)
    dev=$(ls "$out"/libtgl-dev_*_"$arch".deb)
    [ "$(basename "$game")" = "ramplet_$(dpkg-deb -f "$game" Version)_$arch.deb" ] ||
      fail "unexpected name $(basename "$game")"
    for pair in "$game:game" "$dev:dev"; do
      deb=${pair%:*} component=${pair##*:}
      expected=$(docs_list "$list" "<!-- installed files: $component -->" | sort)
      actual=$(deb_files "$deb")
      if [ "$expected" != "$actual" ]; then
        diff <(echo "$expected") <(echo "$actual") || true
        fail "$(basename "$deb") holds other files than $(basename "$list") lists"
      fi
    done
    # The game's dependencies are read off its shared libraries; the static
    # libraries need SDL2's headers and library to link a game.
    depends=$(dpkg-deb -f "$game" Depends)
    for dep in libc6 libsdl2-2.0-0 libpng16-16 libgif7; do
      echo "$depends" | grep -Eq "(^|, )$dep( |,|$)" || fail "ramplet does not depend on $dep: $depends"
    done
    for dep in libsdl2-dev libpng-dev libgif-dev; do
      dpkg-deb -f "$dev" Depends | grep -Eq "(^|, )$dep( |,|$)" ||
        fail "libtgl-dev does not depend on $dep"
    done
    [ "$(dpkg-deb -f "$game" Package)" = ramplet ] || fail "game package name"
    [ "$(dpkg-deb -f "$dev" Package)" = libtgl-dev ] || fail "dev package name"
    echo "$(basename "$game"): Depends: $depends"
    echo "$(basename "$dev"): Depends: $(dpkg-deb -f "$dev" Depends)"
    ;;
  chroot)
    out=$2
    if [ "$(id -u)" != 0 ]; then
      echo "skipped: debootstrap and chroot need root"
      exit 77
    fi
    root=$out/root
    arch=$(dpkg --print-architecture)
    game=$(ls "$out"/ramplet_*_"$arch".deb)
    # The suites and mirror this machine's apt uses.
    . /etc/os-release
    site=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Identifier: Packages' |
      awk -v suite="$VERSION_CODENAME" '$2 == suite { print $1; exit }')
    [ -n "$site" ] || fail "no apt source for $VERSION_CODENAME"
    rm -rf "$root"
    debootstrap --variant=minbase "$VERSION_CODENAME" "$root" "$site" > "$out/debootstrap.log" 2>&1 || {
      tail -20 "$out/debootstrap.log"
      fail "debootstrap failed"
    }
    apt-get indextargets --format 'deb $(SITE) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
      sort -u > "$root/etc/apt/sources.list"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    cp "$game" "$root/tmp/"
    in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
    in_root apt-get update -qq > "$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt-get update"; }
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "/tmp/$(basename "$game")" >> "$out/apt.log" 2>&1 || {
      tail -20 "$out/apt.log"
      fail "apt-get install of $(basename "$game") failed"
    }
    [ "$(in_root sh -c 'command -v ramplet')" = /usr/bin/ramplet ] || fail "ramplet is not on PATH"
    help=$(in_root ramplet -h) || fail "ramplet -h failed"
    [ "$(echo "$help" | head -1)" = ramplet ] || fail "unexpected help text: $help"
    echo "$help" | grep -q -- '-H ' || fail "the help text does not list -H"
    rm -rf "$root"
    echo "installed $(basename "$game") in a fresh $VERSION_CODENAME root; ramplet -h runs from PATH"
    ;;
  *) fail "usage: $0 build BUILD OUT LIST | chroot OUT" ;;
esac
