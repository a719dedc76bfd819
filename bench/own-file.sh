#!/usr/bin/env bash
# Unpacking from the program's own file: makes a payload of at least 1 GiB,
# a release build of the program's code that carries it, and runs
# bench_unpack_own there (the unpacking against cp of the same files).
# Usage: bench/own-file.sh [builddir] [benchmark flags]
#   builddir               default build/bench-own; about 4 GiB of room
#   TOVRA_BENCH_OWN_MIB    the payload's size in MiB (default 1024)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$source_dir/build/bench-own}"
[ $# -gt 0 ] && shift
mib="${TOVRA_BENCH_OWN_MIB:-1024}"
payload="$build/payload-files"

"$source_dir/bench/make-payload.sh" "$payload" "$mib"

echo "== building bench_unpack_own in $build"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOVRA_BENCHMARKS=ON -DTOVRA_PAYLOAD_DIR="$payload" >/dev/null
cmake --build "$build" --target bench_unpack_own
ls -l "$build/bench/bench_unpack_own"

echo "== bench_unpack_own"
exec "$build/bench/bench_unpack_own" --benchmark_color=false "$@"
