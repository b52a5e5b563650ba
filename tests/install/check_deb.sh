#!/usr/bin/env bash
# The .deb packages, built as a packager builds them (Release, no tests):
#   check_deb.sh build   SOURCE OUT LIST VERSION [CMAKE_ARGS...]
#       configures and builds SOURCE in OUT/build, cpack -G DEB into OUT; the
#       files are those listed in LIST (docs/install.md), the names, version
#       and dependencies as expected
#   check_deb.sh lintian OUT
#       Debian's package checker finds no error and no warning in either
#   check_deb.sh link    OUT SOURCE CC
#       a C client built by CC, a compiler other than the one that built the
#       libraries, against the dev package's libraries (unpacked), and run;
#       linked by lld, which reads machine code only, not GCC's LTO bytecode
#   check_deb.sh chroot  OUT SOURCE VERSION
#       both packages install with apt-get in a fresh debootstrap root
#       (root only); the game and its tools run from PATH, pkg-config finds
#       the library
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

. "$here/docs_list.sh"

# The files of a package, without directories, as paths below /usr.
deb_files() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort
}
arch=$(dpkg --print-architecture)
packages() {
  game=$(ls "$1"/ramplet_*_"$arch".deb 2>/dev/null) || fail "no ramplet package in $1"
  dev=$(ls "$1"/libtgl-dev_*_"$arch".deb 2>/dev/null) || fail "no libtgl-dev package in $1"
}

case ${1:-} in
  build)
    source=$2 out=$3 list=$4 version=$5
    shift 5
    build=$out/build
    mkdir -p "$build"
    rm -f "$out"/*.deb
    cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTGL_TESTS=OFF "$@" \
      > "$out/configure.log" 2>&1 || { tail -20 "$out/configure.log"; fail "configure failed"; }
    cmake --build "$build" --parallel 4 > "$out/build.log" 2>&1 ||
      { grep -m20 -E 'error|warning' "$out/build.log"; fail "the Release build failed"; }
    (cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log" 2>&1) || {
      tail -20 "$out/cpack.log"
      fail "cpack failed"
    }
    packages "$out"
    for pair in "$game:game:ramplet" "$dev:dev:libtgl-dev"; do
      IFS=: read -r deb component name <<< "$pair"
      expected=$(docs_list "$list" "<!-- installed files: $component -->" Release | sort)
      actual=$(deb_files "$deb")
      if [ "$expected" != "$actual" ]; then
        diff <(echo "$expected") <(echo "$actual") || true
        fail "$(basename "$deb") holds other files than $(basename "$list") lists"
      fi
      [ "$(dpkg-deb -f "$deb" Package)" = "$name" ] || fail "$(basename "$deb"): package name"
      # The project's version and a Debian revision, as in the changelog.
      deb_version=$(dpkg-deb -f "$deb" Version)
      [[ $deb_version =~ ^$version-[0-9]+$ ]] || fail "$name has version $deb_version, not $version-N"
      [ "$(basename "$deb")" = "${name}_${deb_version}_$arch.deb" ] ||
        fail "unexpected name $(basename "$deb")"
      changelog=$(dpkg-deb --fsys-tarfile "$deb" |
        tar -xOf - "./usr/share/doc/$name/changelog.Debian.gz" | gzip -dc | head -1)
      [[ $changelog == "ramplet ($deb_version) "* ]] ||
        fail "the changelog of $name starts with: $changelog"
      maintainer=$(dpkg-deb -f "$deb" Maintainer)
      [[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "$name: Maintainer $maintainer"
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
    echo "$(basename "$game"): Depends: $depends"
    echo "$(basename "$dev"): Depends: $(dpkg-deb -f "$dev" Depends)"
    ;;
  lintian)
    out=$2
    packages "$out"
    command -v lintian > /dev/null || fail "lintian not found (make test installs it)"
    # The default profile; its notice about running as root goes to
    # standard error and is not a finding.
    status=0
    report=$(lintian --fail-on error,warning "$game" "$dev" 2>/dev/null) || status=$?
    echo "$report"
    if [ "$status" != 0 ] || echo "$report" | grep -Eq '^[EW]: '; then
      fail "lintian reports errors or warnings (status $status)"
    fi
    echo "lintian: no errors, no warnings in $(basename "$game") and $(basename "$dev")"
    ;;
  link)
    out=$2 source=$3 cc=$4
    packages "$out"
    command -v "$cc" > /dev/null || fail "compiler $cc not found (make test installs clang)"
    dir=$out/link
    rm -rf "$dir"
    mkdir -p "$dir"
    dpkg-deb -x "$dev" "$dir/root"
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
    export PKG_CONFIG_PATH=$dir/root/usr/lib/$multiarch/pkgconfig
    # The C client of the library's own tests with its driver, on the
    # in-memory front-end; and the example game, linked with the SDL2
    # front-end.
    # shellcheck disable=SC2046
    "$cc" -O2 -Wall -Wextra -fuse-ld=lld $(pkg-config --cflags tgl-memory) \
      "$source/tests/c/test_c_client.c" "$source/tests/c/c_client.c" \
      $(pkg-config --libs tgl-memory) -o "$dir/c_client" > "$dir/c_client.log" 2>&1 ||
      { cat "$dir/c_client.log"; fail "$cc could not link the C client with libtgl_memory.a"; }
    # shellcheck disable=SC2046
    "$cc" -O2 -Wall -Wextra -fuse-ld=lld $(pkg-config --cflags tgl-sdl2) \
      "$dir/root/usr/share/doc/tgl/examples/hello/hello.c" \
      $(pkg-config --libs tgl-sdl2) -o "$dir/hello" > "$dir/hello.log" 2>&1 ||
      { cat "$dir/hello.log"; fail "$cc could not link hello with libtgl_sdl2.a"; }
    "$dir/c_client" || fail "the C client built by $cc failed"
    echo "$cc linked the C client (libtgl_memory.a) and hello (libtgl_sdl2.a); the client passed"
    ;;
  chroot)
    out=$2 source=$3 version=$4
    if [ "$(id -u)" != 0 ]; then
      echo "skipped: debootstrap and chroot need root"
      exit 77
    fi
    . "$here/debian_root.sh"
    packages "$out"
    root=$out/root
    debian_root "$root" "$out/debootstrap.log" || exit 1
    cp "$game" "$dev" "$source/docs/round.rec" "$root/tmp/"
    # pkg-config is only recommended; it is installed to look for the
    # library as a game maker would.
    in_root "$root" apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$game")" \
      "/tmp/$(basename "$dev")" pkg-config > "$out/apt.log" 2>&1 || {
      tail -20 "$out/apt.log"
      fail "apt-get install of the packages failed"
    }
    # Debian's PATH for users, /usr/games included.
    user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
    [ "$(in_root "$root" env PATH=$user_path sh -c 'command -v ramplet')" = /usr/games/ramplet ] ||
      fail "ramplet is not /usr/games/ramplet on PATH"
    help=$(in_root "$root" env PATH=$user_path ramplet -h) || fail "ramplet -h failed"
    [ "$(echo "$help" | head -1)" = ramplet ] || fail "unexpected help text: $help"
    echo "$help" | grep -q -- '-H ' || fail "the help text does not list -H"
    in_root "$root" env PATH=$user_path ramplet-replay --png /tmp/round.png /tmp/round.rec \
      2> "$out/replay.log" || { cat "$out/replay.log"; fail "ramplet-replay failed"; }
    [ "$(od -An -tx1 -N4 "$root/tmp/round.png" | tr -d ' ')" = 89504e47 ] ||
      fail "ramplet-replay wrote no PNG"
    [ "$(in_root "$root" pkg-config --modversion tgl-sdl2)" = "$version" ] ||
      fail "pkg-config does not find tgl-sdl2 $version"
    libs=$(in_root "$root" pkg-config --libs tgl-sdl2)
    libdir=$(in_root "$root" pkg-config --variable=libdir tgl-sdl2)
    [ -f "$root$libdir/libtgl_sdl2.a" ] || fail "no libtgl_sdl2.a in $libdir ($libs)"
    for name in ramplet libtgl-dev; do
      [ -f "$root/usr/share/doc/$name/copyright" ] || fail "no copyright file of $name"
    done
    remove_root "$root"
    echo "installed both packages in a fresh root: ramplet -h and ramplet-replay run from PATH," \
      "pkg-config finds tgl-sdl2 $version in $libdir"
    ;;
  *) fail "usage: $0 build SOURCE OUT LIST VERSION [CMAKE_ARGS...] | lintian OUT" \
       "| link OUT SOURCE CC | chroot OUT SOURCE VERSION" ;;
esac
