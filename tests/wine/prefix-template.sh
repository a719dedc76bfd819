#!/usr/bin/env bash
# The Wine prefix every Windows test program's own prefix is copied from:
# made once per preset and locale (the locale's code page and folder names
# are settled when Wine boots a prefix) instead of one `wineboot -i`, some
# 15 seconds, per test program.
#
#   prefix-template.sh make TEMPLATE [ARCH]   boot a fresh prefix at TEMPLATE
#                                             (in the locale of LC_ALL)
#   prefix-template.sh copy TEMPLATE PREFIX   give a test a prefix of its own
#   prefix-template.sh retire TEMPLATE        check it is as made, then remove it
#
# A copy hard-links the system's program files and code page tables under
# drive_c/windows (over 1 GiB with the 32-bit half, which Wine only opens
# for reading and maps privately) and copies everything else for real: the
# registry files, which the wine server rewrites in place, the .ini files,
# the hosts file. A test that wrote through a link would change the template
# and every other copy, so `make` records each linked file's inode, size
# and time, and `retire` fails, naming the file, when one differs.
# WINE_RUN_KEEP_PREFIX keeps the template.
set -uo pipefail
source "$(dirname "$0")/fixed-layout.sh" "$@"

mode=$1 template=$2
manifest=$template.files
# Booted prefixes kept between runs and shared by the presets (cached_boot).
cache_root=${TOVRA_WINE_TEMPLATE_CACHE:-$(cd "$(dirname "$0")/../.." && pwd)/build/wine-templates}
wine64_loader=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver64

# The files of a prefix that copies share with it, relative to the prefix.
linked_files() {
  (cd "$1" && find drive_c/windows -type f \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.sys' \
    -o -iname '*.drv' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' \
    -o -iname '*.ds' -o -iname '*.tlb' -o -iname '*.com' -o -iname '*.nls' -o -iname '*.msstyles' \
    -o -iname '*.ttf' -o -iname '*.fon' \) | LC_ALL=C sort)
}

# As `locale -a` spells a locale: hu_HU.UTF-8 is hu_HU.utf8.
locale_name() {
  local name=$1
  case "$name" in *.UTF-8|*.utf-8) name=${name%.*}.utf8 ;; esac
  echo "$name"
}

stamps() {
  linked_files "$1" | (cd "$1" && xargs -r -d '\n' stat -c '%i %s %Y %n')
}

make_template() {
  local arch=$1 reason
  [ -x "$wine64_loader" ] || { echo "SKIPPED: no 64-bit Wine loader at $wine64_loader (Debian package wine64)"; exit 77; }
  # No template where none of the tests can run (they skip with the reason).
  if [ "$arch" = x86 ]; then
    reason=$("$(dirname "$0")/probe-32bit.sh" /usr/lib/wine/wine) || { echo "SKIPPED: $reason"; exit 77; }
  fi
  # Wine takes a locale the system lacks for "C", and the run would pass
  # in the wrong code page.
  if [ -n "${LC_ALL:-}" ] && ! locale -a 2>/dev/null | grep -qixF "$(locale_name "$LC_ALL")"; then
    echo "prefix-template.sh: the locale $LC_ALL is not made on this system (./dev deps makes it)"
    exit 1
  fi
  rm -rf "$template" "$manifest" "$template.cache"
  local cache
  cache=$(cached_boot) || exit 1
  copy_prefix "$cache" "$template" || exit 1
  echo "$cache" >"$template.cache"
  stamps "$template" >"$manifest"
  echo "prefix-template.sh: $(wc -l <"$manifest") files to share, $(du -sh "$template" | cut -f1) at $template (from $cache)"
}

# A booted prefix depends only on Wine, the locale, the user's name and
# this script, so one boot serves every preset and every later run: the
# first to need it boots it into the cache, the others copy it from there
# as a test copies its template (saving some 13 s and 6 s of processor
# time per template). Prints the cached prefix's path.
cached_boot() {
  local version setting entry staged
  version=$( { "$wine64_loader" --version; cat "$0"; } | sha256sum | cut -c1-16)
  setting=$(echo "${LC_ALL:-}|${USER:-}" | sha256sum | cut -c1-16)
  entry=$cache_root/$version/$setting
  if [ ! -f "$entry/system.reg" ]; then
    # Boots of another Wine or of an earlier form of this script go (each
    # is over 1 GiB).
    mkdir -p "$cache_root/$version"
    find "$cache_root" -mindepth 1 -maxdepth 1 ! -name "$version" -exec rm -rf {} +
    staged=$(mktemp -d "$cache_root/$version/boot.XXXXXX")
    boot_prefix "$staged" >&2 || { rm -rf "$staged"; return 1; }
    # Two presets booting at once: the first to finish is kept.
    mv -T "$staged" "$entry" 2>/dev/null || rm -rf "$staged"
  fi
  echo "$entry"
}

boot_prefix() {
  local prefix=$1
  # No menu entries or desktop files for the user; no .NET or Gecko installer.
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  "$wine64_loader" wineboot -i >/dev/null 2>&1
  # wineboot returns before its children settle; wait for a quiet server.
  "$wineserver" -w
  [ -f "$prefix/system.reg" ] || { echo "prefix-template.sh: wineboot made no prefix at $prefix"; return 1; }
  # A program that crashes prints its backtrace and ends. Wine's crash
  # dialog would wait on a display nobody looks at until the test's timeout.
  "$wine64_loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  "$wineserver" -w
  # Wine links the user's Desktop, Documents, Templates and the like to the
  # host's home folder; a test that writes a shortcut on the desktop must
  # not reach it. Each such link becomes an empty folder of the prefix's own.
  find "$prefix/drive_c/users" -type l | while read -r link; do
    rm -f "$link" && mkdir "$link"
  done
  rm -f "$prefix/wineserver"
}

# The whole tree as links (cp -al keeps the symbolic links of dosdevices as
# they are), then every file that is not to be shared made a real copy.
# The prefix's `wineserver` note names the template's server and stays out.
copy_template() {
  [ -f "$manifest" ] || { echo "prefix-template.sh: no template at $template (made by the wine.prefix fixture)"; exit 1; }
  copy_prefix "$template" "$1"
}

copy_prefix() {   # copy_prefix FROM TO
  local from=$1 prefix=$2
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  cp -al "$from" "$prefix" || return 1
  rm -f "$prefix/wineserver"
  local shared
  shared=$(mktemp)
  linked_files "$from" >"$shared"
  (cd "$from" && find . -type f ! -path ./wineserver -printf '%P\n' | LC_ALL=C sort | LC_ALL=C comm -23 - "$shared") |
    while read -r file; do
      cp -p --remove-destination "$from/$file" "$prefix/$file" || exit 1
    done
  local status=$?
  rm -f "$shared"
  return $status
}

retire_template() {
  [ -d "$template" ] || exit 0
  local changed
  changed=$(stamps "$template" | diff "$manifest" - | grep '^[<>]')
  if [ -n "$changed" ]; then
    echo "prefix-template.sh: a test wrote through a link into files the copies share:"
    echo "$changed"
    # The cache's boot shares those files too: the next run boots afresh.
    [ -f "$template.cache" ] && rm -rf "$(cat "$template.cache")"
    exit 1
  fi
  [ -n "${WINE_RUN_KEEP_PREFIX:-}" ] || rm -rf "$template" "$manifest" "$template.cache"
}

case "$mode" in
  make) make_template "${3:-x64}" ;;
  copy) copy_template "$3" ;;
  retire) retire_template ;;
  *) echo "prefix-template.sh: unknown mode $mode" >&2; exit 2 ;;
esac
