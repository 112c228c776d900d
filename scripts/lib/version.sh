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
