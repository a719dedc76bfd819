#!/usr/bin/env bash
# Runs a command on a private Xvfb at 96 dpi with a window manager, and
# passes its exit status on.
#
#   with-display.sh COMMAND [ARGUMENTS...]
#
# The window manager is there for speed: without one, Wine waits up to two
# seconds for each window it manages to be mapped or unmapped.
#
# openbox runs with its defaults, whatever the user's own configuration
# says. The in-process tests' windows all live inside one Wine desktop
# window (desktop-window.reg says why), the one window openbox manages.
set -uo pipefail

fifo=$(mktemp -d)
trap 'kill "${wm:-}" "${xvfb:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$fifo"' EXIT
mkfifo "$fifo/display"
# -noreset: by default an X server resets when its last client leaves and
# drops a client that connects meanwhile; the readiness polls below come and
# go while openbox connects.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset 3>"$fifo/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo/display" || { echo "with-display.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
cat >"$fifo/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"/>
EOF
# openbox is ready once it owns the screen's window-manager selection. On
# a loaded machine that can take seconds, and a test program started
# before then waits two seconds for each of its first windows.
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
openbox --sm-disable --config-file "$fifo/rc.xml" >"$fifo/openbox.log" 2>&1 &
wm=$!
until wm_ready; do
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "with-display.sh: openbox ended as it started; it said:" >&2
    cat "$fifo/openbox.log" >&2
    exit 1
  fi
  sleep 0.05
done
"$@"
