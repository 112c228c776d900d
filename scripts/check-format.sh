#!/usr/bin/env bash
# Fails when a C++ source of the project is not as clang-format (with the
# project's .clang-format) would write it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
find src tests bench fuzz -name build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
echo "clang-format: clean"
