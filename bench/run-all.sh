#!/usr/bin/env bash
# Runs every benchmark of a release build, one after another, in the order
# of bench/README.md, and ends with the list of their targets, one line
# each. Exits non-zero when a target was missed or a benchmark failed.
# Usage: bench/run-all.sh <builddir> [benchmark flags]
#   TOVRA_BENCH_DIR      where the scratch folders go (default: the temporary folder)
#   TOVRA_BENCH_OWN_DIR  the build with a generated payload (default: build/bench-own)
set -uo pipefail
build="${1:?usage: bench/run-all.sh <builddir> [benchmark flags]}"
shift
here="$(cd "$(dirname "$0")" && pwd)"
scratch="${TOVRA_BENCH_DIR:-${TMPDIR:-/tmp}}"
log="$(mktemp)"
home="$(mktemp -d)"   # Setup's machine root during the start-up runs
trap 'rm -rf "$log" "$home"' EXIT

echo "== load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
# The large benchmarks need about three times their payload on disk.
echo "== free space where the scratch folders go"; df -h "$scratch"
failed=()
run() {   # run <name> <command...>: its output kept for the summary
  local name="$1"; shift
  echo; echo "== $name"
  "$@" 2>&1 | tee -a "$log"
  local rc="${PIPESTATUS[0]}"
  [ "$rc" -eq 0 ] || failed+=("$name (exit $rc)")
}

flags=(--benchmark_color=false "$@")
run bench_gauge_repaints "$build/bench/bench_gauge_repaints" "${flags[@]}"
run bench_unpack_many "$build/bench/bench_unpack_many" "${flags[@]}"
run bench_unpack_large "$build/bench/bench_unpack_large" "${flags[@]}"
run bench_first_window env XDG_DATA_HOME="$home" \
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -nolisten tcp" \
  "$build/bench/bench_first_window" "$build/src/setup/Setup" "$build/bench/bench_bare_window" \
  "$build/bench/bench_text_window"
run bench_unpack_own "$here/own-file.sh" "${TOVRA_BENCH_OWN_DIR:-$here/../build/bench-own}" "${flags[@]}"

echo; echo "== targets (load now: $(cut -d' ' -f1-3 /proc/loadavg))"
grep '^target:' "$log" || true
expected=8
found="$(grep -c '^target:' "$log")"
[ "$found" -eq "$expected" ] || failed+=("$found of $expected target lines printed")
grep -q '^target:.* MISSED$' "$log" && failed+=("a target was missed")
if [ ${#failed[@]} -gt 0 ]; then
  printf 'run-all: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "run-all: every target met"
