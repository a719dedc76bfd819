#!/usr/bin/env bash
# The generated payload of the own-file benchmarks (own-file.sh for the
# Linux program, wine_own_file.py for Setup.exe): the edition's stand-ins,
# four of them grown to a quarter of the size asked for each, of random
# bytes. Made again only when the size asked for changes, so that both
# benchmarks share one copy.
# Usage: bench/make-payload.sh <folder> <MiB>
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
payload="${1:?usage: bench/make-payload.sh <folder> <MiB>}"
mib="${2:?usage: bench/make-payload.sh <folder> <MiB>}"
each=$((mib / 4))
grown=(RuvodO.exe RUVODO.HLP ruvodO.hu SorbiX.HU)
if [ "$(cat "$payload/.mib" 2>/dev/null)" != "$mib" ]; then
  echo "== making a payload of $mib MiB in $payload"
  rm -rf "$payload"
  python3 "$source_dir/payload/make_payload.py" standins --out "$payload"
  for name in "${grown[@]}"; do
    head -c "$((each * 1024 * 1024))" /dev/urandom > "$payload/$name"
  done
  echo "$mib" > "$payload/.mib"
fi
