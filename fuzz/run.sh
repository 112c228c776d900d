#!/bin/bash
# Builds the line splitter fuzzer with clang 14 (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in fuzz/build and runs it for 60 seconds.
# Extra arguments go to the fuzzer (e.g. -max_total_time=600, -jobs=2).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$here/build"
# shellcheck source=../scripts/packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${fuzz_packages[@]}"
cxx=${CXX_FUZZ:-clang++-14}

mkdir -p "$out/corpus"
# The project's warnings, as errors, as in the CMake build (cmake/Warnings.cmake).
"$cxx" -std=c++20 -g -O1 \
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" \
  "$here/LanguageLineSplitterFuzzer.cpp" "$root/src/language/LanguageLineSplitter.cpp" \
  "$root/src/platform/Memory_linux.cpp" \
  -o "$out/language_line_splitter_fuzzer"

# A few real files to start from.
printf 'Name\r\nServer\r\n' >"$out/corpus/seed-crlf"
printf 'a\rb\r\r\nc\032d\ne' >"$out/corpus/seed-rules"

cd "$out"
status=0
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$out/language_line_splitter_fuzzer" -max_total_time=60 -print_final_stats=1 "$@" "$out/corpus" 2>&1 |
  tee "$out/last-run.log" || status=$?
if [ "$status" -ne 0 ] || grep -q -e 'runtime error' -e 'ERROR: ' "$out/last-run.log"; then
  echo "fuzz/run.sh: the fuzzer reported an error (exit status $status)" >&2
  exit 1
fi
grep -e '^Done ' -e 'stat::number_of_executed_units' "$out/last-run.log"
