#!/usr/bin/env bash
# The layer rules of CONTRIBUTING.md ("What may include what"), kept by a
# machine: every #include "..." of a source under src/ must name a header of
# a folder its own folder may include, and the Qt-free folders (those of
# velkrin_base) include no Qt header. Prints each include that crosses a
# forbidden boundary and fails when there is one.
#   scripts/check-layers.sh [ROOT]      (default: this clone)
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

# The folders (under src/) that a source of folder $1 may include from, as
# an extended regular expression over the include's folder.
allowed_folders() {
  local base='text|platform|launch|unpack|settings|language'
  local widgets='ui/widgets|ui/style|platform/qt'
  case $1 in
  platform) echo '^platform$' ;;
  text) echo '^text$' ;;
  launch | unpack | settings | language) echo "^($1|text|platform)\$" ;;
  platform/qt) echo '^(platform/qt|platform)$' ;;
  ui/widgets | ui/style) echo "^($widgets|text|platform)\$" ;;
  ui) echo '^(ui|language)$' ;;
  ui/main) echo "^(ui/main|ui|$widgets|$base)\$" ;;
  ui/languageeditor) echo "^(ui/languageeditor|ui|$widgets|$base)\$" ;;
  app) echo "^(app|ui/main|ui/languageeditor|ui|$widgets|$base)\$" ;;
  *) return 1 ;;
  esac
}

qt_free='^(platform|text|launch|unpack|settings|language)$'
status=0
while IFS= read -r -d '' file; do
  folder=${file#"$root/src/"}
  folder=${folder%/*}
  if ! allowed_folders "$folder" >/dev/null; then
    echo "$file: src/$folder/ is no layer CONTRIBUTING.md names" >&2
    status=1
  fi
done < <(find "$root/src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)

declare -A allowed_of
checked=0
while IFS= read -r match; do
  # src/FOLDER/NAME:LINE:#include ...
  location=${match%%:#*}
  relative=${match%%:*}
  line=${match#*:*:}
  relative=${relative#src/}
  folder=${relative%/*}
  if [[ ! -v allowed_of[$folder] ]]; then
    allowed_of[$folder]=$(allowed_folders "$folder") || allowed_of[$folder]=
  fi
  allowed=${allowed_of[$folder]}
  [[ -n $allowed ]] || continue
  checked=$((checked + 1))
  [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+) ]] || continue
  kind=${BASH_REMATCH[1]}
  header=${BASH_REMATCH[2]}
  if [[ $kind == '<' ]]; then
    if [[ $folder =~ $qt_free && $header =~ ^(Q|qt) ]]; then
      echo "$location: includes <$header>, a Qt header in velkrin_base" >&2
      status=1
    fi
  elif [[ $header != */* || ! ${header%/*} =~ $allowed ]]; then
    echo "$location: includes \"$header\", which src/$folder/ may not include" >&2
    status=1
  fi
done < <(cd "$root" && grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include' src | sort)

if ((status)); then
  echo "check-layers: an include crosses a boundary CONTRIBUTING.md forbids (What may include what)" >&2
else
  echo "check-layers: $checked includes of src/ keep the layers"
fi
exit "$status"
