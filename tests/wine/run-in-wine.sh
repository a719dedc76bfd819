#!/usr/bin/env bash
# Runs one Windows test program under Wine in a prefix of its own, copied
# afresh from the preset's template (prefix-template.sh), and passes its
# exit status on.
#
#   run-in-wine.sh ARCH TEMPLATE PREFIX PROGRAM [ARGUMENTS...]
#     ARCH     x64 or x86: which Wine loader runs the program
#     TEMPLATE the booted prefix to copy, made for the locale the test runs in
#     PREFIX   the prefix folder; removed and copied again first
#
# Exit status 77 (CTest's SKIP_RETURN_CODE here) when this machine cannot
# run the program's code at all, with the reason on stdout.
# With WINE_RUN_PREPARE_COMMAND set, that shell command runs in the new
# prefix before the program (WINEPREFIX and WINE exported as below).
# With WINE_RUN_HOST_COMMAND set, that shell command runs after the program
# in the same prefix, with WINEPREFIX and WINE (the loader) exported, so a
# check can read back what the program left (wine reg query, lnkinfo).
# A copy shares the template's DLLs and takes a few MiB of its own; it is
# removed when the test passes; a failed test's prefix stays for a look, as
# does every prefix with WINE_RUN_KEEP_PREFIX set.
set -uo pipefail
source "$(dirname "$0")/fixed-layout.sh" "$@"

arch=$1 template=$2 prefix=$3; shift 3
# The stress command runs copies of one test side by side, each in a
# prefix of its own.
prefix=$prefix${TOVRA_RUN_SUFFIX:-}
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

"$(dirname "$0")/prefix-template.sh" copy "$template" "$prefix" || exit 1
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
