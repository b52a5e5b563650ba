# Sourced by the checks that need a fresh Debian root (they run as root).
#   debian_root ROOT LOG   a minimal root (debootstrap --variant=minbase) of
#                          this machine's release, from the mirror its apt
#                          uses, with the same apt sources (the security
#                          updates too), its package lists fetched
#   in_root ROOT CMD...    CMD inside ROOT as root, with a clean environment
#   remove_root ROOT       deletes ROOT, refusing while anything is mounted
#                          below it
in_root() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

remove_root() {
  local root
  [ -e "$1" ] || return 0
  root=$(realpath "$1")
  if awk -v root="$root/" 'index($2 "/", root) == 1 { found = 1 } END { exit !found }' /proc/self/mounts
  then
    echo "FAIL: something is still mounted below $root"
    return 1
  fi
  rm -rf --one-file-system "$root"
}

debian_root() {
  local root=$1 log=$2 site codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  site=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Identifier: Packages' |
    awk -v suite="$codename" '$2 == suite { print $1; exit }')
  if [ -z "$site" ]; then
    echo "FAIL: no apt source for $codename"
    return 1
  fi
  remove_root "$root" || return 1
  if ! debootstrap --variant=minbase "$codename" "$root" "$site" > "$log" 2>&1; then
    tail -20 "$log"
    echo "FAIL: debootstrap of $codename from $site failed"
    return 1
  fi
  apt-get indextargets --format 'deb $(SITE) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    sort -u > "$root/etc/apt/sources.list"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  if ! in_root "$root" apt-get update -qq >> "$log" 2>&1; then
    tail -20 "$log"
    echo "FAIL: apt-get update in the new root failed"
    return 1
  fi
}
