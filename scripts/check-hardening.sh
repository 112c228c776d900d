#!/usr/bin/env bash
# Checks that executables were built hardened, and says what it found:
#   Linux (ELF):   position-independent (PIE), RELRO with immediate binding,
#                  the stack protector (and it names _FORTIFY_SOURCE's
#                  checked functions in use);
#   Windows (PE):  ASLR (dynamic base with relocations, high-entropy
#                  addresses), DEP (NX compatible) and the stack protector.
# The stack protector shows in a stripped executable only as an import, so
# for a Windows executable whose protector is linked in statically, pass
# the unstripped build with --symbols.
#
#   scripts/check-hardening.sh EXECUTABLE [--symbols UNSTRIPPED]
set -euo pipefail
file=$1
symbols=$file
if [[ ${2:-} == --symbols ]]; then
  symbols=$3
fi
failed=0
check() { # NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    echo "  $name: yes"
  else
    echo "  $name: NO" >&2
    failed=1
  fi
}

echo "== hardening of $file"
case $(head -c 4 "$file" | od -An -tx1 | tr -d ' ') in
7f454c46) # ELF
  header=$(readelf --file-header --wide "$file")
  dynamic=$(readelf --dynamic --wide "$file")
  segments=$(readelf --segments --wide "$file")
  imports=$(readelf --dyn-syms --wide "$file")
  check "position-independent (PIE)" grep -q 'Type: *DYN' <<<"$header"
  check "PIE flag" grep -q 'FLAGS_1.*PIE' <<<"$dynamic"
  check "RELRO" grep -q 'GNU_RELRO' <<<"$segments"
  check "immediate binding (BIND_NOW)" grep -q -E 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic"
  check "stack protector (__stack_chk_fail)" grep -q ' __stack_chk_fail' <<<"$imports"
  # _FORTIFY_SOURCE turns only the calls whose buffer size the compiler
  # knows into checked ones; none may be left. The flags are checked on the
  # build (scripts/package-deb.sh).
  fortified=$(grep -o -E ' __[a-z0-9_]+_chk\b' <<<"$imports" | grep -v stack_chk | sort -u | tr -d '\n' || true)
  echo "  _FORTIFY_SOURCE's checked functions in use:${fortified:- none}"
  ;;
4d5a*) # PE
  headers=$(x86_64-w64-mingw32-objdump --private-headers "$file")
  check "ASLR: dynamic base" grep -q -w 'DYNAMIC_BASE' <<<"$headers"
  check "ASLR: high-entropy addresses" grep -q -w 'HIGH_ENTROPY_VA' <<<"$headers"
  check "ASLR: relocations kept (.reloc)" grep -q -E '^Entry 5 [0-9a-f]+ [0-9a-f]*[1-9a-f][0-9a-f]* Base Relocation' <<<"$headers"
  check "DEP: NX compatible" grep -q -w 'NX_COMPAT' <<<"$headers"
  # Imported from libssp-0.dll, or linked in (then only the symbols show it).
  # shellcheck disable=SC2317 # run by check below
  protector() {
    grep -q -w __stack_chk_fail <<<"$headers" ||
      x86_64-w64-mingw32-nm "$symbols" 2>/dev/null | grep -q -w __stack_chk_fail
  }
  check "stack protector (__stack_chk_fail)" protector
  ;;
*)
  echo "error: $file is neither an ELF nor a PE executable" >&2
  exit 2
  ;;
esac
exit "$failed"
