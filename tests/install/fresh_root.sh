#!/usr/bin/env bash
# The README's two commands on a fresh Debian machine, as a new user runs
# them. A minimal root (debootstrap --variant=minbase) of this machine's
# release, from the mirror its apt uses, gets only git, make,
# ca-certificates and sudo, and a user "player" with password-less sudo;
# the repository's HEAD is cloned into the user's home. Then, as that user:
#   run    make run (JOBS=6), in an X server of this script's own (Xvfb);
#          the time from the start to the game's first window is printed,
#          and the game is ended once the window shows; then RUNS more fresh
#          clones (default 2) do the same with the packages present
#   test   make test (JOBS=6, the machine is shared)
# and, as root in the same root:
#   root   ctest -L package in the user's build (the debootstrap test runs
#          only as root)
# Usage, as root (debootstrap, chroot, mounts):
#   tests/install/fresh_root.sh [--keep] ROOT [run] [test] [root]
# With no steps named, all three run. ROOT is made anew (keep it below the
# build directory, which git ignores); the logs are ROOT.*.log beside it.
# ROOT is deleted at the end unless --keep is given. Exits non-zero when a
# step failed; the last lines say which.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
. "$here/debian_root.sh"

keep=0
if [ "${1:-}" = --keep ]; then keep=1; shift; fi
[ $# -ge 1 ] || { echo "usage: $0 [--keep] ROOT [run] [test] [root]"; exit 2; }
root=$(realpath -m "$1")
shift
steps=${*:-run test root}
for step in $steps; do
  case $step in run|test|root) ;; *) echo "unknown step $step (run, test or root)"; exit 2 ;; esac
done
[ "$(id -u)" = 0 ] || { echo "fresh_root.sh needs root (debootstrap, chroot, mounts)"; exit 2; }
runs=${RUNS:-2}
head=$(git -C "$repo" rev-parse HEAD)
log=$root
user=player
home=/home/$user
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
results=()
failed=0
say() { echo "fresh root: $*"; }

# Every process whose root directory is ROOT: started by this script, ended
# by its process id.
stop_root_processes() {
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    if [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ]; then
      kill -TERM "$pid" 2>/dev/null || true
    fi
  done
}
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -d "$root" ]; then
    stop_root_processes
    if mountpoint -q "$root/dev/shm"; then umount "$root/dev/shm" || true; fi
    if mountpoint -q "$root/dev"; then umount -R "$root/dev" || true; fi
    for mount in sys proc; do
      if mountpoint -q "$root/$mount"; then umount "$root/$mount" || true; fi
    done
    if [ "$keep" = 0 ]; then remove_root "$root" || true; fi
  fi
}
trap cleanup EXIT

say "debootstrap of $(. /etc/os-release && echo "$PRETTY_NAME") into $root"
debian_root "$root" "$log.debootstrap.log"
in_root "$root" apt-get install -y -qq --no-install-recommends git make ca-certificates sudo \
  >> "$log.debootstrap.log" 2>&1 || { tail -20 "$log.debootstrap.log"; exit 1; }
# This machine's own certificate authorities (Debian keeps local ones in
# /usr/local/share/ca-certificates), so that the root reaches the package
# registries through this network as the machine does, and npm pointed at
# the system's store when the machine's is. Nothing of the project's.
if ls /usr/local/share/ca-certificates/*.crt > /dev/null 2>&1; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  in_root "$root" update-ca-certificates >> "$log.debootstrap.log" 2>&1
fi
if [ "$(npm config get cafile 2>/dev/null)" = /etc/ssl/certs/ca-certificates.crt ]; then
  echo "cafile=/etc/ssl/certs/ca-certificates.crt" > "$root/etc/npmrc"
fi
# The kernel's file systems, and the machine's /dev (a slave mount: nothing
# mounted inside propagates back) with a shared-memory directory of its own.
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
in_root "$root" useradd -m -s /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" > "$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"
uid=$(in_root "$root" id -u "$user")

# A fresh clone of the repository's HEAD in DIR (below the user's home).
clone() {
  rm -rf "$root$home/$1"
  git clone --quiet --no-local --no-checkout "$repo" "$root$home/$1"
  git -C "$root$home/$1" checkout --quiet --detach "$head"
  chown -R "$uid:$uid" "$root$home/$1"
}
as_user() {
  in_root "$root" runuser -u "$user" -- env HOME="$home" USER="$user" LOGNAME="$user" \
    PATH="$user_path" LANG=C.UTF-8 "$@"
}
clone ramplet
say "cloned $head into $home/ramplet"

# make run in DIR, timed to the first viewable window named ramplet; the
# game is then ended (SIGTERM, which SDL2 turns into a quit). Prints the
# seconds, or fails.
timed_run() {
  local dir=$1 out=$2 start now window pid status
  start=$(date +%s.%N)
  as_user env DISPLAY="$display" sh -c "cd $home/$dir && make run JOBS=6" > "$out" 2>&1 &
  local make_pid=$!
  window=
  # Generous: the first run installs the packages.
  local deadline=$(( $(date +%s) + 1800 ))
  while [ -z "$window" ] && [ "$(date +%s)" -lt "$deadline" ] && kill -0 "$make_pid" 2>/dev/null; do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^ramplet$' 2>/dev/null | head -1) ||
      true
    [ -n "$window" ] || sleep 0.05
  done
  now=$(date +%s.%N)
  if [ -z "$window" ]; then
    kill -TERM "$make_pid" 2>/dev/null || true
    wait "$make_pid" || true
    tail -20 "$out"
    return 1
  fi
  pid=$(DISPLAY=$display xdotool getwindowpid "$window")
  kill -TERM "$pid"
  status=0
  wait "$make_pid" || status=$?
  awk -v start="$start" -v now="$now" -v status="$status" \
    'BEGIN { printf "%.1f s (make run ended with status %s)\n", now - start, status }'
}

for step in $steps; do
  case $step in
    run)
      for tool in Xvfb xdotool; do
        command -v "$tool" > /dev/null || { echo "this script needs $tool on the machine"; exit 2; }
      done
      # The X server runs outside the root; clients inside reach it through
      # its abstract socket.
      exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2> "$log.xvfb.log")
      xvfb_pid=$!
      read -r -t 60 number <&3 || { echo "Xvfb did not start"; exit 1; }
      display=:$number
      say "make run as $user (Xvfb $display)"
      if figure=$(timed_run ramplet "$log.run.log"); then
        results+=("make run (fresh root, installs its packages): first window after $figure")
      else
        results+=("make run (fresh root): FAILED, see $log.run.log")
        failed=1
      fi
      for i in $(seq 1 "$runs"); do
        clone "run$i"
        if figure=$(timed_run "run$i" "$log.run$i.log"); then
          results+=("make run (fresh clone $i, packages present): first window after $figure")
        else
          results+=("make run (fresh clone $i): FAILED, see $log.run$i.log")
          failed=1
        fi
        rm -rf "$root$home/run$i"
      done
      ;;
    test)
      say "make test as $user (log $log.test.log)"
      status=0
      as_user sh -c "cd $home/ramplet && make test JOBS=6" > "$log.test.log" 2>&1 || status=$?
      while read -r line; do results+=("make test: $line"); done < <(
        grep -E '^[0-9]+% tests passed|^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess|Not Run|Exception)' \
          "$log.test.log" || true)
      results+=("make test: exit status $status")
      [ "$status" = 0 ] || failed=1
      ;;
    root)
      say "ctest -L package as root in $home/ramplet/build (log $log.root.log)"
      status=0
      in_root "$root" sh -c "cd $home/ramplet/build && ctest -L package --output-on-failure" \
        > "$log.root.log" 2>&1 || status=$?
      while read -r line; do results+=("package tests as root: $line"); done < <(
        grep -E '^[0-9]+% tests passed|Test +#[0-9]+: package_' "$log.root.log" || true)
      [ "$status" = 0 ] || failed=1
      ;;
  esac
done

for line in "${results[@]}"; do say "$line"; done
exit "$failed"
