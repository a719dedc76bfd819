#!/usr/bin/env bash
# Whether this machine can run 32-bit Windows programs under Wine:
#   probe-32bit.sh [LOADER]     kernel and loader
#   probe-32bit.sh --kernel     only the kernel (whether wine32 is worth installing)
# Exit 0 when it can; otherwise exit 1 with the reason on stdout. Two things
# must hold: the kernel executes 32-bit x86 code (some kernels here refuse
# it with "Exec format error"), and the 32-bit Wine loader (Debian package
# wine32, architecture i386) is installed.
set -uo pipefail
loader=${1:-/usr/lib/wine/wine}

# A 32-bit ELF program of three instructions that exits with status 7.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '.globl _start\n_start: movl $1, %%eax\n movl $7, %%ebx\n int $0x80\n' > "$scratch/exit7.s"
if ! as --32 -o "$scratch/exit7.o" "$scratch/exit7.s" 2>/dev/null ||
   ! ld -m elf_i386 -o "$scratch/exit7" "$scratch/exit7.o" 2>/dev/null; then
  echo "cannot make the 32-bit probe program (binutils as/ld)"; exit 1
fi
output=$("$scratch/exit7" 2>&1); status=$?
if [ $status -ne 7 ]; then
  reason=${output##*: }
  echo "this kernel does not run 32-bit x86 code (${reason:-exit status $status})"; exit 1
fi
[ "$loader" = --kernel ] && exit 0
if [ ! -x "$loader" ]; then
  echo "no 32-bit Wine loader at $loader (Debian package wine32:i386)"; exit 1
fi
if ! output=$("$loader" --version 2>&1); then
  echo "the 32-bit Wine loader does not start: $output"; exit 1
fi
exit 0
