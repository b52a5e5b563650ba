# Sourced by the install and package checks.
# docs_list FILE MARKER: the lines of the fenced block of a documentation
# file (docs/install.md) that follows the marker line, with the machine's
# multiarch name for <multiarch>.
docs_list() {
  local multiarch
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
  awk -v marker="$2" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$1" | sed "s|<multiarch>|$multiarch|"
}
