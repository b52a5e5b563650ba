#!/usr/bin/env bash
# Installs the build into a fresh staging root, as a package build does:
#   install_tree.sh BUILD ROOT PREFIX
set -euo pipefail
build=$1 root=$2 prefix=$3
rm -rf "$root"
DESTDIR=$root cmake --install "$build" --prefix "$prefix" > "$root.log"
echo "installed into $root$prefix"
