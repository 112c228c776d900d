#!/usr/bin/env bash
# Checks the version resource of a Windows executable (what Explorer shows
# on its Details tab) against the project's version: the file and product
# version, as numbers and as texts, and a product name and description.
#   scripts/check-version-resource.sh EXECUTABLE VERSION
set -euo pipefail
file=$1
version=$2
resource=$(x86_64-w64-mingw32-windres --input-format=coff -i "$file" -O rc)
value() { sed -n "s/^ *VALUE \"$1\", \"\\(.*\\)\"\$/\\1/p" <<<"$resource"; }
numbers="${version//./, }, 0"
failed=0
expect() { # WHAT ACTUAL WANTED
  if [[ $2 == "$3" ]]; then
    echo "  $1: $2"
  else
    echo "  $1: \"$2\", not \"$3\"" >&2
    failed=1
  fi
}
echo "== version resource of $file"
expect "file version (number)" "$(sed -n 's/^ *FILEVERSION //p' <<<"$resource")" "$numbers"
expect "product version (number)" "$(sed -n 's/^ *PRODUCTVERSION //p' <<<"$resource")" "$numbers"
expect "file version" "$(value FileVersion)" "$version"
expect "product version" "$(value ProductVersion)" "$version"
for key in ProductName FileDescription LegalCopyright; do
  if [[ -n $(value "$key") ]]; then echo "  $key: $(value "$key")"; else echo "  $key: missing" >&2; failed=1; fi
done
exit "$failed"
