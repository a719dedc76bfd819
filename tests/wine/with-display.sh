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
# openbox runs with its default focus settings, as on a user's desktop: it
# focuses each new window and, when one closes, the window focused before.
# The tests answer dialogs within milliseconds of their showing, faster
# than any user, so the window manager's focus changes still arrive after
# the program has moved on; the program itself hands the activation back
# to the window that opened a dialog, whatever the window manager did.
set -uo pipefail

fifo=$(mktemp -d)
trap 'kill "${wm:-}" "${xvfb:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$fifo"' EXIT
mkfifo "$fifo/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$fifo/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo/display" || { echo "with-display.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
# An empty configuration: openbox's defaults, whatever the user's own says.
cat >"$fifo/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"/>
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
