#!/usr/bin/env bash
# Writes DIR/service-worker.js, the page's service worker for offline play
# (frontends/web/service-worker.js), for the files FILE... of DIR: its
# version is the SHA-256 of their sha256sum lines, in this order, so that
# any change of any of them makes a new version that replaces the cache.
# Usage: frontends/web/offline.sh DIR FILE...
set -eu
web=$(cd "$(dirname "$0")" && pwd)
dir=$1
shift
version=$(cd "$dir" && sha256sum -- "$@" | sha256sum | cut -d' ' -f1)
names=""
for file in "$@"; do
  case "$file" in
    *[!A-Za-z0-9._-]*) echo "web: $file: a page file's name is letters, digits, . _ and -"; exit 1 ;;
  esac
  names="$names${names:+, }'$file'"
done
{
  echo "const VERSION = '$version';"
  echo "const FILES = [$names];"
  cat "$web/service-worker.js"
} >"$dir/service-worker.js.tmp"
mv "$dir/service-worker.js.tmp" "$dir/service-worker.js"
