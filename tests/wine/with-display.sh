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
# It gives the keyboard focus to no window on its own. The tests give
# their input in-process and read the focus from Wine, never from the X
# server. A window manager that focuses each new window has Wine move the
# X focus to it; when a test answers the dialog within milliseconds, Wine
# reads the X server's report that the main window lost the X focus only
# after the dialog is gone and the main window is active again. The X
# focus is then on no window of the program, so Wine takes the report for
# the user leaving it and deactivates the main window; the window
# manager's next offer of the focus goes to the zero-size application
# window, which Wine does not activate. No user answers a dialog that fast.
set -uo pipefail

fifo=$(mktemp -d)
trap 'kill "${wm:-}" "${xvfb:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$fifo"' EXIT
mkfifo "$fifo/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$fifo/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo/display" || { echo "with-display.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
cat >"$fifo/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>no</focusNew>
    <focusLast>no</focusLast>
    <followMouse>no</followMouse>
  </focus>
</openbox_config>
EOF
openbox --sm-disable --config-file "$fifo/rc.xml" >/dev/null 2>&1 &
wm=$!
# openbox is ready once it owns the screen's window-manager selection. On
# a loaded machine that can take seconds, and a test program started
# before then waits two seconds for each of its first windows.
ready=
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { ready=1; break; }
  sleep 0.05
done
[ -n "$ready" ] || { echo "with-display.sh: openbox did not start within 30 seconds" >&2; exit 1; }
"$@"
