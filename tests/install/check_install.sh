#!/usr/bin/env bash
# Checks of an installed tree, one per call:
#   check_install.sh files    ROOT PREFIX LIST CONFIG  the files are those listed in
#                                                      LIST (docs/install.md) for the
#                                                      build type CONFIG
#   check_install.sh desktop  ROOT PREFIX          desktop-file-validate passes
#   check_install.sh metainfo ROOT PREFIX VERSION  appstreamcli validate passes; the
#                                                  release is VERSION
#   check_install.sh man      ROOT PREFIX VERSION  both pages render without warnings
#                                                  and describe every option
#   check_install.sh icons    ROOT PREFIX          PNGs of 64, 128 and 256 pixels
set -euo pipefail
check=$1 root=$2 prefix=$3
dir=$root$prefix
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/docs_list.sh"

case $check in
  files)
    list=$4 config=$5
    expected=$( (docs_list "$list" "<!-- installed files: game -->" "$config"
                 docs_list "$list" "<!-- installed files: dev -->" "$config") | sort)
    [ -n "$expected" ] || fail "no list of installed files in $list"
    actual=$(cd "$dir" && find . -type f -o -type l | sed 's|^\./||' | sort)
    if [ "$expected" != "$actual" ]; then
      diff <(echo "$expected") <(echo "$actual") | sed 's/^</missing:/; s/^>/not in the list:/' \
        | grep -v '^[0-9]' || true
      fail "the installed files differ from the list in $(basename "$list")"
    fi
    echo "$(echo "$actual" | wc -l) files, as $(basename "$list") lists them"
    ;;
  desktop)
    entry=$dir/share/applications/ramplet.desktop
    [ -f "$entry" ] || fail "no $entry"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    # The menu starts the game in its data directory; the command has no
    # field codes and no shell.
    grep -qx 'Exec=ramplet -H' "$entry" || fail "unexpected Exec line: $(grep ^Exec= "$entry")"
    grep -qx 'Icon=ramplet' "$entry" || fail "unexpected Icon line"
    echo "desktop entry valid"
    ;;
  metainfo)
    version=$4
    id=io.github.ramplet.ramplet
    file=$dir/share/metainfo/$id.metainfo.xml
    [ -f "$file" ] || fail "no $file"
    # Without the network: the screenshots' URLs are not fetched.
    out=$(appstreamcli validate --no-net --pedantic "$file" 2>&1) || fail "appstreamcli validate: $out"
    echo "$out" | grep -Eq '^[EWI]:' && fail "appstreamcli validate: $out"
    grep -q "<id>$id</id>" "$file" || fail "the id is not $id"
    grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$file" ||
      fail "no release $version in $file"
    grep -q '<project_license>Zlib</project_license>' "$file" || fail "no project_license Zlib"
    grep -q '<content_rating type="oars-1.1">' "$file" || fail "no OARS content rating"
    # The launchable is the installed desktop entry.
    entry=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$file")
    [ -f "$dir/share/applications/$entry" ] || fail "the launchable $entry is not installed"
    [ "$(grep -c '<image>https://.*\.png</image>' "$file")" = 2 ] || fail "not two screenshots"
    echo "$out"
    ;;
  man)
    version=$4
    for page in ramplet ramplet-replay; do
      file=$dir/share/man/man6/$page.6.gz
      [ -f "$file" ] || fail "no $file"
      # Gzipped without a name or time inside (gzip -n), as Debian wants.
      [ "$(od -An -tu1 -j3 -N5 "$file" | tr -s ' ')" = " 0 0 0 0 0" ] ||
        fail "$file holds a file name or time"
      warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$file" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
      text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$file" 2>/dev/null)
      echo "$text" | tail -1 | grep -q "ramplet $version" || fail "$page does not name version $version"
      for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
        echo "$text" | grep -qx "$section" || fail "$page has no section $section"
      done
      case $page in
        ramplet)
          options="-h -sX -vX -bX -d -u -r -p -P -l -S -H"
          for section in KEYS FILES; do
            echo "$text" | grep -qx "$section" || fail "$page has no section $section"
          done
          for file in ramplet.sav ramplet.rec ramplet_XXXX.ppm ramplet_XXXX.gif; do
            echo "$text" | grep -q "$file" || fail "file $file not described"
          done
          ;;
        ramplet-replay)
          # Every option of the program's own help text.
          options=$("$dir/games/ramplet-replay" --help | sed -n 's/^  \(-[^ ,]*\).*/\1/p')
          [ -n "$options" ] || fail "ramplet-replay --help lists no options"
          ;;
      esac
      for option in $options; do
        echo "$text" | grep -Eq -- "^ +(-[a-z], )?$option( |,|$)" ||
          fail "$page: option $option not described"
      done
    done
    echo "man pages render without warnings and describe every option"
    ;;
  icons)
    for size in 64 128 256; do
      icon=$dir/share/icons/hicolor/${size}x${size}/apps/ramplet.png
      [ -f "$icon" ] || fail "no $icon"
      # The PNG signature, then the IHDR chunk: width and height, 4 bytes
      # each, big-endian.
      signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
      [ "$signature" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
      read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
      [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is $w x $h"
    done
    echo "icons are PNGs of 64, 128 and 256 pixels"
    ;;
  *) fail "unknown check $check" ;;
esac
