#!/usr/bin/env bash
# The checkers of the project's own sources, each failing the run on a
# finding: clang-format (scripts/check-format.sh), shellcheck on every shell
# script (.shellcheckrc at the root), the layer rules of CONTRIBUTING.md
# (scripts/check-layers.sh, itself tested by scripts/test-check-layers.sh),
# no event loop of the program's own under src/, and clang-tidy (.clang-tidy at the
# root) on the C++ sources of a configured and built build folder, through
# its compile_commands.json.
#   scripts/check-sources.sh [--all] [BUILD_FOLDER]
# BUILD_FOLDER (build-tests/ when not given) must be configured with
# -DCMAKE_EXPORT_COMPILE_COMMANDS=ON and built (the moc's files are
# included by the tests). clang-tidy on every source takes more than half
# an hour on two cores, so the sources found clean are recorded outside the
# clone (scripts/lib/tidy-sources.py says how) and only what changed is
# tidied; on an empty record, the sources changed in the last commit (or
# not committed) and as many others as two minutes allow. --all tidies
# every source not recorded clean.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
all=()
build=$root/build-tests
for argument in "$@"; do
  case $argument in
  --all) all=(--all) ;;
  -*)
    echo "usage: scripts/check-sources.sh [--all] [BUILD_FOLDER]" >&2
    exit 2
    ;;
  *) build=$argument ;;
  esac
done
started=$SECONDS
status=0

"$root/scripts/check-format.sh" || status=1

# Every shell script: those named *.sh and those whose first line runs a
# shell (.ci/run).
scripts=()
while IFS= read -r -d '' file; do
  if [[ $file == *.sh ]] || head -n 1 "$file" | grep -q -E '^#!.*\b(ba)?sh\b'; then
    scripts+=("$file")
  fi
done < <(cd "$root" && find scripts scripts/lib .ci fuzz -maxdepth 1 -type f -print0 | sort -z)
if (cd "$root" && shellcheck "${scripts[@]}"); then
  echo "shellcheck: ${#scripts[@]} scripts clean"
else
  status=1
fi

# The layer rules of CONTRIBUTING.md, and the check of them itself on
# seeded includes.
"$root/scripts/check-layers.sh" || status=1
"$root/scripts/test-check-layers.sh" || status=1

# The window never waits inside a call: nothing under src/ runs an event
# loop of its own (the message boxes and file dialogs are Qt's modal ones).
if found=$(grep -rnE '\bQEventLoop\b|processEvents *\(' "$root/src"); then
  echo "$found" >&2
  echo "error: an event loop of its own under src/ (see the secret store's jobs for the way without)" >&2
  status=1
else
  echo "no event loop of its own under src/"
fi

if [[ ! -f $build/compile_commands.json ]]; then
  echo "error: no $build/compile_commands.json (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2
  exit 1
fi
python3 "$root/scripts/lib/tidy-sources.py" "$root" "$build" "${all[@]}" --jobs 2 || status=1

echo "check-sources: $( ((status)) && echo failed || echo clean) in $((SECONDS - started)) s"
exit "$status"
