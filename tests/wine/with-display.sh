#!/usr/bin/env bash
# Runs a command on a private Xvfb at 96 dpi with a window manager, and
# passes its exit status on.
#
#   with-display.sh COMMAND [ARGUMENTS...]
#
# The window manager matters for speed, not only for focus: without one,
# Wine waits up to two seconds for each window it shows or hides to be
# mapped or unmapped, and the forms' tests show hundreds of windows.
set -uo pipefail

fifo=$(mktemp -d)
trap 'kill "${wm:-}" "${xvfb:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$fifo"' EXIT
mkfifo "$fifo/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$fifo/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo/display" || { echo "with-display.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# openbox is ready once it owns the screen's window-manager selection.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
