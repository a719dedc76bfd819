#!/usr/bin/env bash
# Runs one Windows test program under Wine in a prefix of its own, made
# afresh inside the build tree, and passes its exit status on.
#
#   run-in-wine.sh ARCH PREFIX PROGRAM [ARGUMENTS...]
#     ARCH     x64 or x86: which Wine loader runs the program
#     PREFIX   the prefix folder; removed and made again first
#
# Exit status 77 (CTest's SKIP_RETURN_CODE here) when this machine cannot
# run the program's code at all, with the reason on stdout.
# With WINE_RUN_PREPARE_COMMAND set, that shell command runs in the new
# prefix before the program (WINEPREFIX and WINE exported as below).
# With WINE_RUN_HOST_COMMAND set, that shell command runs after the program
# in the same prefix, with WINEPREFIX and WINE (the loader) exported, so a
# check can read back what the program left (wine reg query, lnkinfo).
# A prefix takes over 1 GiB (Wine copies its DLLs into it), so it is removed
# when the test passes; a failed test's prefix stays for a look, as does
# every prefix with WINE_RUN_KEEP_PREFIX set.
set -uo pipefail

arch=$1 prefix=$2; shift 2
skip() { echo "SKIPPED: $*"; exit 77; }

wine64_loader=/usr/lib/wine/wine64
wine32_loader=/usr/lib/wine/wine
[ -x "$wine64_loader" ] || skip "no 64-bit Wine loader at $wine64_loader (Debian package wine64)"

case "$arch" in
  x64) loader=$wine64_loader ;;
  x86)
    loader=$wine32_loader
    # "$here/probe-32bit.sh" says why not, when it cannot run.
    reason=$("$(dirname "$0")/probe-32bit.sh" "$loader") || skip "$reason" ;;
  *) echo "run-in-wine.sh: unknown architecture $arch" >&2; exit 2 ;;
esac

export WINEPREFIX=$prefix WINEDEBUG=-all WINE=$loader
# No menu entries or desktop files for the user; no .NET or Gecko installer.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# The wineserver that belongs to this prefix, whatever the loader's name.
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver64

rm -rf "$prefix"
mkdir -p "$prefix"
"$wine64_loader" wineboot -i >/dev/null 2>&1
# wineboot returns before its children settle; wait for a quiet server.
"$wineserver" -w
# Wine links the user's Desktop, Documents, Templates and the like to the
# host's home folder; a test that writes a shortcut on the desktop must not
# reach it. Each such link becomes an empty folder of the prefix's own.
find "$prefix/drive_c/users" -type l | while read -r link; do
  rm -f "$link" && mkdir "$link"
done
if [ -n "${WINE_RUN_PREPARE_COMMAND:-}" ]; then
  bash -c "$WINE_RUN_PREPARE_COMMAND" || exit 1
  "$wineserver" -w
fi

"$loader" "$@"
status=$?
"$wineserver" -w
if [ $status -eq 0 ] && [ -n "${WINE_RUN_HOST_COMMAND:-}" ]; then
  bash -c "$WINE_RUN_HOST_COMMAND"
  status=$?
  "$wineserver" -w
fi
if [ $status -eq 0 ] && [ -z "${WINE_RUN_KEEP_PREFIX:-}" ]; then
  rm -rf "$prefix"
elif [ $status -ne 0 ]; then
  echo "run-in-wine.sh: the prefix is kept at $prefix"
fi
exit $status
