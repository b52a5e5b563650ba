#!/usr/bin/env bash
# Runs the template platform with the game: exactly the game's start-up
# lines, a frame-time line at frame 64 (so the frames ran), the end line and
# status 0; -h prints the help and nothing else; -p without a demo file says
# so and plays on.
set -u
exe=$1
fail() { echo "template: $*"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || fail "no temporary directory"

out=$("$exe" -d -q) || fail "exit status $? with -d -q"
expected="starting ramplet
run with -h for help
unknown option -q, ignored
initializing frontend
initializing client program
frame 64      us/frame 0
ending ramplet"
[ "$out" = "$expected" ] || fail "with -d, printed:
$out"

help=$("$exe" -h) || fail "exit status $? with -h"
[ "$(echo "$help" | head -1)" = ramplet ] || fail "help starts with: $(echo "$help" | head -1)"
[ "$(echo "$help" | wc -l)" -eq 26 ] || fail "help has $(echo "$help" | wc -l) lines"

out=$("$exe" -p) || fail "exit status $? with -p"
echo "$out" | grep -qx "couldn't open demo file for reading" || fail "with -p, printed:
$out"
[ "$(echo "$out" | tail -1)" = "ending ramplet" ] || fail "with -p, the last line: $out"
# No files: the template has none.
[ -z "$(ls -A)" ] || fail "files written: $(ls -A)"
echo "template: the game ran"
