#!/usr/bin/env bash
# Checks of an installed tree, one per call:
#   check_install.sh files   ROOT PREFIX LIST     the files are those listed in LIST
#                                                 (docs/install.md)
#   check_install.sh desktop ROOT PREFIX          desktop-file-validate passes
#   check_install.sh man     ROOT PREFIX          man -l renders without warnings
#   check_install.sh icons   ROOT PREFIX          PNGs of 64, 128 and 256 pixels
set -euo pipefail
check=$1 root=$2 prefix=$3
dir=$root$prefix
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/docs_list.sh"

case $check in
  files)
    list=$4
    expected=$( (docs_list "$list" "<!-- installed files: game -->"
                 docs_list "$list" "<!-- installed files: dev -->") | sort)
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
  man)
    page=$dir/share/man/man6/ramplet.6
    [ -f "$page" ] || fail "no $page"
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l warns: $warnings"
    text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS"; do
      echo "$text" | grep -qx "$section" || fail "no section $section"
    done
    for option in -h -sX -vX -bX -d -u -r -p -P -l -S -H; do
      echo "$text" | grep -Eq "^ +$option " || fail "option $option not described"
    done
    for file in ramplet.sav ramplet.rec ramplet_XXXX.ppm ramplet_XXXX.gif; do
      echo "$text" | grep -q "$file" || fail "file $file not described"
    done
    echo "man page renders without warnings"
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
