#!/usr/bin/env bash
# Builds the program a second time from the same sources in a scratch
# folder, with the first build's settings, and compares the two files byte
# for byte; prints both SHA-256 sums. Only the program's own target is
# built, so the second build costs its compiles and one link.
#
#   build-again.sh FIRST PROGRAM_IN_BUILD TARGET SCRATCH -- CMAKE_CONFIGURE_ARGUMENTS...
#     FIRST             the program of the first build
#     PROGRAM_IN_BUILD  where the target's file lands inside a build folder
#     SCRATCH           the second build folder; made afresh, removed when equal
set -uo pipefail
first=$1 relative=$2 target=$3 scratch=$4
shift 4
[ "${1:-}" = "--" ] && shift

rm -rf "$scratch"
mkdir -p "$scratch"
log="$scratch.log"
if ! { cmake -B "$scratch" "$@" && cmake --build "$scratch" --target "$target"; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "FAIL: the second build did not finish (log: $log)"
  exit 1
fi
second="$scratch/$relative"
sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
  echo "the two builds are byte for byte the same ($(stat -c %s "$first") bytes)"
  rm -rf "$scratch" "$log"
  exit 0
fi
# The offsets tell what differs: a PE header field, a path, a time.
echo "FAIL: the builds differ in $(cmp -l "$first" "$second" | wc -l) bytes; the first offsets (decimal, octal values):"
cmp -l "$first" "$second" | head -n 10
echo "the second build is kept at $scratch"
exit 1
