#!/usr/bin/env bash
# Runs every benchmark of a release build, one after another, in the order
# of bench/README.md. Usage: bench/run-all.sh <builddir> [benchmark flags]
#   TOVRA_BENCH_DIR  where the scratch folders go (default: the temporary folder)
set -euo pipefail
build="${1:?usage: bench/run-all.sh <builddir> [benchmark flags]}"
shift
scratch="${TOVRA_BENCH_DIR:-${TMPDIR:-/tmp}}"
# The large benchmark needs about three times its payload on disk.
echo "== free space where the scratch folders go"; df -h "$scratch"
status=0
for bench in bench_gauge_repaints bench_unpack_many bench_unpack_large; do
  echo; echo "== $bench"
  "$build/bench/$bench" --benchmark_color=false "$@" || { echo "$bench: FAILED" >&2; status=1; }
done
exit $status
