#!/usr/bin/env bash
# The layer check (scripts/check-layers.sh) itself: on a copy of src/ it
# passes, and each include seeded below across a boundary CONTRIBUTING.md
# forbids makes it fail, naming the seeded line.
#   scripts/test-check-layers.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT

# FILE (under src/) and the line seeded at its top.
seeds=(
  'settings/ProfileDocument.cpp|#include "ui/main/TfrmMain.h"'
  'settings/SettingsStore.cpp|#include "language/LanguageFile.h"'
  'launch/CommandLines.cpp|#include <QString>'
  'platform/Files.cpp|#include "platform/qt/QtText.h"'
  'text/OneLineText.cpp|#include "platform/Unicode.h"'
  'ui/widgets/ControlBuilder.cpp|#include "ui/main/MainWindowLayout.h"'
  'ui/main/GameLaunch.cpp|#include "ui/languageeditor/TfrmLanguageEditor.h"'
  'ui/languageeditor/TfrmLanguageEditor.cpp|#include "app/LauncherStartup.h"'
  'ui/LanguageLines.cpp|#include "settings/SettingsStore.h"'
  'unpack/UnpackCommand.cpp|#include "Local.h"'
)

failures=0
cp -r "$root/src" "$work/src"
if ! "$root/scripts/check-layers.sh" "$work" >/dev/null; then
  echo "FAIL: the layer check fails on an unchanged copy of src/" >&2
  failures=$((failures + 1))
fi
for seed in "${seeds[@]}"; do
  file=${seed%%|*}
  include=${seed#*|}
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  if [[ ! -f $work/src/$file ]]; then
    echo "FAIL: no src/$file to seed" >&2
    failures=$((failures + 1))
    continue
  fi
  { echo "$include"; cat "$root/src/$file"; } >"$work/src/$file"
  if output=$("$root/scripts/check-layers.sh" "$work" 2>&1); then
    echo "FAIL: src/$file with $include passes the layer check" >&2
    failures=$((failures + 1))
  elif ! grep -q -F "src/$file:1: includes" <<<"$output"; then
    echo "FAIL: src/$file with $include fails without naming its line:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
done
if ((failures)); then
  echo "test-check-layers: $failures failed" >&2
  exit 1
fi
echo "test-check-layers: a clean copy passes, ${#seeds[@]} seeded includes fail"
