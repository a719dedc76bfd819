#!/usr/bin/env bash
# A program built in one folder must not name that folder: a build
# elsewhere would differ in those bytes. Cheaper than a second build, and
# what such a build shows first on a system with no time stamps in its
# programs (ELF; its build id is a hash of the contents).
#
#   no-folder-names.sh PROGRAM FOLDER...
set -uo pipefail
program=$1
shift
sha256sum "$program"
status=0
for folder in "$@"; do
  found=$(grep -a -o -F -- "$folder" "$program" | wc -l)
  if [ "$found" -ne 0 ]; then
    echo "FAIL: $program names $folder $found times:"
    strings -a "$program" | grep -F -- "$folder" | sort -u | head -n 5
    status=1
  else
    echo "no trace of $folder"
  fi
done
exit $status
