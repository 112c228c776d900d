# shellcheck shell=bash
# Sourced by the scripts that fetch from Debian: they take the mirror this
# machine's own apt sources name, so a machine behind a mirror or a proxy
# uses the same one, and no host is written into the project's files.

# The first Debian mirror among the machine's apt sources that serves this
# system's own release (one-line sources.list entries and deb822 .sources
# files alike).
debian_mirror() {
  local codename
  codename=$(awk -F= '$1 == "VERSION_CODENAME" { gsub(/["\047]/, "", $2); print $2 }' /etc/os-release)
  find /etc/apt -maxdepth 2 \( -name sources.list -o -name '*.list' -o -name '*.sources' \) -type f -print0 |
    sort -z | xargs -0 cat | awk -v codename="$codename" '
      function stanza_end() {
        if (found) return
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " codename " ") && uris != "") { split(uris, u, " "); print u[1]; found = 1; exit }
        types = ""; uris = ""; suites = ""
      }
      /^[[:space:]]*#/ { next }
      /^deb[[:space:]]/ {
        line = $0; sub(/\[[^]]*\]/, "", line); split(line, f, /[[:space:]]+/)
        if (f[3] == codename) { print f[2]; found = 1; exit }
        next
      }
      /^[[:space:]]*$/ { stanza_end(); next }
      /^Types:/ { types = $0; sub(/^Types:[[:space:]]*/, "", types) }
      /^URIs:/ { uris = $0; sub(/^URIs:[[:space:]]*/, "", uris) }
      /^Suites:/ { suites = $0; sub(/^Suites:[[:space:]]*/, "", suites) }
      END { stanza_end() }'
}
