# shellcheck shell=bash
# The launcher's version, read from its one place: the project() line of
# CMakeLists.txt. Sourced by the scripts in scripts/.
#   project_version ROOT     prints it (e.g. 1.0.0)
project_version() {
  local version
  version=$(sed -n 's/^project(VelkrinLauncher VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$1/CMakeLists.txt")
  if [[ -z $version ]]; then
    echo "error: no version in the project() line of $1/CMakeLists.txt" >&2
    return 1
  fi
  echo "$version"
}

# The date of the version, from its heading "## <version> - YYYY-MM-DD" in
# CHANGELOG.md, as seconds since 1970 (midnight UTC): the time every release
# file and archive entry carries (SOURCE_DATE_EPOCH), so that the same source
# makes the same files whenever it is built.
#   release_epoch ROOT     prints it (e.g. 1797379200)
release_epoch() {
  local version date
  version=$(project_version "$1") || return 1
  date=$(sed -n "s/^## ${version//./\\.} - \([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\)\$/\1/p" "$1/CHANGELOG.md")
  if [[ -z $date ]]; then
    echo "error: CHANGELOG.md has no heading \"## $version - YYYY-MM-DD\"" >&2
    return 1
  fi
  date -u -d "$date" +%s
}
