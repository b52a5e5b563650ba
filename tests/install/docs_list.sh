# Sourced by the install and package checks.
# docs_list FILE MARKER CONFIG: the lines of the fenced block of a
# documentation file (docs/install.md) that follows the marker line, with
# the machine's multiarch name for <multiarch> and the build type, in lower
# case, for <config>.
docs_list() {
  local multiarch config
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
  config=$(echo "$3" | tr '[:upper:]' '[:lower:]')
  awk -v marker="$2" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$1" | sed "s|<multiarch>|$multiarch|; s|<config>|$config|"
}
