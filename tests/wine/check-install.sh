#!/usr/bin/env bash
# Reads back what InstallProbe.exe left in the Wine prefix, from outside
# the program:   check-install.sh PAYLOAD_DIR
# WINEPREFIX names the prefix (run-in-wine.sh exports it). The installed
# files must equal the payload files, the locale value must read back with
# `wine reg query`, and both links must parse with lnkinfo and hold the
# three fields.
set -uo pipefail
payload=$1
drive_c=$WINEPREFIX/drive_c
target="$drive_c/Program Files/Tovra/VANTIRA"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Installed name -> payload file it must equal (the two modules renamed).
while read -r installed source; do
  cmp -s "$target/$installed" "$payload/$source" || fail "$installed differs from the payload's $source"
done <<'LIST'
RuvodO.cnt RuvodO.cnt
RuvodO.exe RuvodO.exe
RUVODO.HLP RUVODO.HLP
ruvodO.dll ruvodO.hu
SorbiX.dll SorbiX.HU
VX-12.def VX-12.def
VX-24.def VX-24.def
VX-48P.def VX-48P.def
VX240.def VX240.def
LIST
left=$(cd "$target" && ls | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "RUVODO.HLP RuvodO.cnt RuvodO.exe SorbiX.dll VX-12.def VX-24.def VX-48P.def VX240.def ruvodO.dll " ] ||
  fail "the target folder holds: $left"

query=$(/usr/lib/wine/wine64 reg query 'HKCU\SOFTWARE\Borland\Locales' 2>&1 | tr -d '\r')
echo "$query"
grep -qiF 'c:\Program Files\Tovra\VANTIRA\ruvodO.exe    REG_SZ    DLL' <<<"$query" ||
  fail "wine reg query shows no locale value"

# The shell folders of a fresh prefix, as the registry names them.
shell_folder() {
  /usr/lib/wine/wine64 reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' \
    /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *[Cc]:\\\\//p" | tr '\\' /
}
desktop=$(shell_folder Desktop) programs=$(shell_folder Programs)
for link in "$drive_c/$desktop/RuvodO.lnk" "$drive_c/$programs/Tovra/RuvodO.lnk"; do
  if ! info=$(lnkinfo "$link" 2>&1); then
    fail "lnkinfo cannot read $link: $info"; continue
  fi
  echo "$info"
  grep -qiF 'Local path			: C:\Program Files\Tovra\VANTIRA\RuvodO.exe' <<<"$info" ||
    fail "$link: no local path to RuvodO.exe"
  grep -qiF 'Working directory		: c:\Program Files\Tovra\VANTIRA' <<<"$info" ||
    fail "$link: wrong working directory"
  grep -qF 'Command line arguments		:  ' <<<"$info" || fail "$link: arguments are not one blank"
done
exit $((failures > 0))
