#!/usr/bin/env bash
# Runs a command on a private Xvfb at 96 dpi with a window manager, and
# passes its exit status on.
#
#   with-display.sh COMMAND [ARGUMENTS...]
#
# The window manager is there for speed: without one, Wine waits up to two
# seconds for each window it shows or hides to be mapped or unmapped, and
# the forms' tests show hundreds of windows.
#
# openbox keeps its default focus settings but one: it does not focus new
# windows on its own (focusNew). These tests answer a dialog within
# milliseconds of its showing, faster than any typist. With focusNew, the
# window manager's hand-over of the X focus to the dialog reaches Wine
# after the dialog is gone and the program has made the window under it
# active again; the X focus is then on no window of the program, so Wine
# takes it for the user leaving and deactivates the program until the
# window manager gives the focus back (focusLast, left on), and a test
# that reads the focus in between finds none. The keyboard installations
# (tests/e2e) run with every default and keys 50 ms apart.
set -uo pipefail

fifo=$(mktemp -d)
trap 'kill "${wm:-}" "${xvfb:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$fifo"' EXIT
mkfifo "$fifo/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$fifo/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo/display" || { echo "with-display.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
# openbox's defaults but focusNew, whatever the user's own configuration says.
cat >"$fifo/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>no</focusNew>
  </focus>
</openbox_config>
EOF
# openbox is ready once it owns the screen's window-manager selection. On
# a loaded machine that can take seconds, and a test program started
# before then waits two seconds for each of its first windows. Now and then
# openbox dies or hangs as it starts beside other displays' (seen on a
# quiet machine, once in a few hundred starts): it gets three tries of ten
# seconds, and the last one's own words are shown if none comes up.
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
start_wm() {
  openbox --sm-disable --config-file "$fifo/rc.xml" >"$fifo/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 200); do
    wm_ready && return 0
    kill -0 "$wm" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
ready=
for _ in 1 2 3; do
  start_wm && { ready=1; break; }
  kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null
done
if [ -z "$ready" ]; then
  echo "with-display.sh: openbox did not start in three tries of ten seconds; it said:" >&2
  cat "$fifo/openbox.log" >&2
  exit 1
fi
"$@"
