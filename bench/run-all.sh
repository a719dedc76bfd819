#!/usr/bin/env bash
# Runs every benchmark of a release build, one after another, in the order
# of bench/README.md, and ends with the list of their targets, one line
# each. Exits non-zero when a target was missed or a benchmark failed.
# Usage: bench/run-all.sh <builddir> [benchmark flags]
#   TOVRA_BENCH_DIR      where the scratch folders go (default: the temporary folder)
#   TOVRA_BENCH_OWN_DIR  the build with a generated payload (default: build/bench-own)
#   TOVRA_BENCH_WINDOWS  the Windows builds whose start-up is timed under Wine
#                        (default: build/windows-x64 and build/windows-x86); the
#                        own-file benchmark under Wine makes builds of its own
#                        beside them (build/bench-own-windows-<arch>) and takes
#                        the stand-ins' Setup.exe from these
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
  [ "$rc" -eq 0 ] || [ "$rc" -eq 77 ] || failed+=("$name (exit $rc)")
}

flags=(--benchmark_color=false "$@")
run bench_gauge_repaints "$build/bench/bench_gauge_repaints" "${flags[@]}"
run bench_unpack_many "$build/bench/bench_unpack_many" "${flags[@]}"
run bench_unpack_large "$build/bench/bench_unpack_large" "${flags[@]}"
# The reference is the window with one line of text: any window that shows
# text pays for the fonts; the bare window is shown beside it.
run bench_first_window env XDG_DATA_HOME="$home" \
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset" \
  "$build/bench/bench_first_window" "$build/src/setup/Setup" "$build/bench/bench_text_window" \
  "$build/bench/bench_bare_window"
# Setup.exe under Wine against the Win32 text window; a build that is not
# there is skipped (cmake --preset windows-x64 / windows-x86 makes it,
# with the windows of bench/win32).
for windows in ${TOVRA_BENCH_WINDOWS:-$here/../build/windows-x64 $here/../build/windows-x86}; do
  arch=x64; [[ "$windows" == *x86* ]] && arch=x86
  if [ ! -f "$windows/src/setup/Setup.exe" ]; then
    echo "target: Wine $arch start-up, times the text window's: SKIPPED: no Setup.exe in $windows" | tee -a "$log"
    continue
  fi
  run "wine_startup $arch" python3 "$here/wine_startup.py" --arch "$arch" \
    --setup "$windows/src/setup/Setup.exe" --text "$windows/bench/win32/bench_text_window.exe" \
    --bare "$windows/bench/win32/bench_bare_window.exe"
  # The unpacking's piece size against cp, and the digest's cost: printed.
  run "wine_copy_pieces $arch" python3 "$here/wine_copy_pieces.py" --arch "$arch" --build "$windows"
done
run bench_unpack_own "$here/own-file.sh" "${TOVRA_BENCH_OWN_DIR:-$here/../build/bench-own}" "${flags[@]}"
# Setup.exe with the same payload under Wine; its payload is own-file.sh's.
for windows in ${TOVRA_BENCH_WINDOWS:-$here/../build/windows-x64 $here/../build/windows-x86}; do
  arch=x64; [[ "$windows" == *x86* ]] && arch=x86
  run "wine_own_file $arch" python3 "$here/wine_own_file.py" --arch "$arch" --standins "$windows" \
    --payload "${TOVRA_BENCH_OWN_DIR:-$here/../build/bench-own}/payload-files"
done

echo; echo "== targets (load now: $(cut -d' ' -f1-3 /proc/loadavg))"
grep '^target:' "$log" || true
expected=16
found="$(grep -c '^target:' "$log")"
[ "$found" -eq "$expected" ] || failed+=("$found of $expected target lines printed")
grep -q '^target:.* MISSED$' "$log" && failed+=("a target was missed")
if [ ${#failed[@]} -gt 0 ]; then
  printf 'run-all: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "run-all: every target met"
