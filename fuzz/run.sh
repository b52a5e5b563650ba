#!/usr/bin/env bash
# Runs every fuzz target for a while, all at once, each on a copy of its seed
# corpus in a temporary folder (the repository stays clean), and prints the
# executions of each run. Fails when a target crashes, hangs or breaks an
# invariant; the input that did it is kept in the temporary folder and its
# path is printed.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -u
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd) || exit 1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tgl-fuzz.XXXXXX")

targets=""
for corpus in "$here"/corpus/*/; do
  name=$(basename "$corpus")
  if [ ! -x "$build/fuzz/$name" ]; then
    echo "fuzz: $name is not built in $build" >&2
    exit 1
  fi
  targets="$targets $name"
done

pids=""
for name in $targets; do
  mkdir -p "$work/$name/corpus" "$work/$name/crash"
  cp "$here/corpus/$name"/* "$work/$name/corpus/"
  # The save and demo fuzzers work on files in their working folder.
  (cd "$work/$name" && exec "$build/fuzz/$name" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$work/$name/crash/" \
    corpus >"$work/$name/log" 2>&1) &
  pids="$pids $!"
done

status=0
set -- $pids
for name in $targets; do
  rc=0
  wait "$1" || rc=$?
  shift
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -1)
  if [ "$rc" != 0 ] || ls "$work/$name/crash/"* >/dev/null 2>&1; then
    echo "fuzz: $name FAILED, inputs kept in $work/$name/crash/"
    tail -40 "$work/$name/log"
    status=1
  else
    echo "fuzz: $name ok, ${runs:-?} executions in ${seconds} s"
  fi
done
if [ "$status" = 0 ]; then rm -rf "$work"; fi
exit $status
