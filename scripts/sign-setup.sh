#!/usr/bin/env bash
# Signs Setup.exe for release with Authenticode (SHA-256) through
# osslsigncode, or checks a signed one.
#
#   sign-setup.sh IN.exe CERT.p12 PASSWORD_FILE OUT.exe [TIMESTAMP_URL]
#   sign-setup.sh --verify FILE.exe [CA.pem]
#
# CERT.p12 holds the code-signing key and certificate (and its chain), in
# the current encryption or the older one Windows exports (RC2-40, which
# OpenSSL 3 reads through its legacy provider). PASSWORD_FILE holds its
# password on the first line, so the password never appears in the process
# list or the shell's history. That line is read once, here, without a
# carriage return at its end or a byte-order mark at its start (a file saved
# by Notepad), and both tools get it from a private copy. TIMESTAMP_URL names an
# RFC 3161 time-stamping service: a time-stamped signature stays valid after
# the certificate expires. Without it the program is signed untimestamped
# (no network is needed). OUT.exe is written whole or not at all.
# --verify checks the signature and the file's hash; with CA.pem, that the
# certificate chains to that CA (else to the system's trusted ones).
#
# Exit status: 0 done; 2 wrong arguments; 3 a named file is missing or
# unreadable; 4 wrong password; 5 CERT.p12 is no PKCS#12 file; 6 signing
# failed; 7 (--verify) the file carries no signature; 8 (--verify) the
# signature does not verify.
set -uo pipefail

usage() { sed -n '5,6p' "$0" | sed 's/^#[[:space:]]*/usage: /' >&2; exit 2; }
fail() { local status=$1; shift; echo "sign-setup.sh: $*" >&2; exit "$status"; }
need_file() { [ -f "$1" ] && [ -r "$1" ] || fail 3 "$2 not found or unreadable: $1"; }

verify() {   # verify FILE [CA]
  need_file "$1" "program"
  local ca=()
  if [ -n "${2:-}" ]; then need_file "$2" "CA certificate"; ca=(-CAfile "$2"); fi
  local output
  output=$(osslsigncode verify "${ca[@]}" -in "$1" 2>&1)
  local status=$?
  echo "$output"
  if grep -q "No signature found" <<<"$output"; then
    fail 7 "$1 is not signed"
  fi
  [ $status -eq 0 ] || fail 8 "the signature of $1 does not verify"
}

# The first line of the password file, as it is typed: no line end, no
# carriage return, no UTF-8 byte-order mark; written to COPY.
copy_password() {   # copy_password PASSWORD_FILE COPY
  local LC_ALL=C line=""
  IFS= read -r line <"$1" || true  # a last line without its line end is read all the same
  line=${line%$'\r'}
  line=${line#$'\xef\xbb\xbf'}
  printf '%s' "$line" >"$2" || fail 3 "cannot copy the password to $2"
}

# A file OpenSSL 3 cannot decrypt with its default algorithms (RC2-40 in a
# PFX exported by older Windows) is read again with the legacy provider.
check_password() {   # check_password CERT PASSWORD_COPY PASSWORD_FILE
  local errors
  errors=$(openssl pkcs12 -in "$1" -passin "file:$2" -noout 2>&1) && return 0
  if grep -qi "unsupported" <<<"$errors"; then
    errors=$(openssl pkcs12 -legacy -in "$1" -passin "file:$2" -noout 2>&1) && return 0
  fi
  if grep -qi "mac verify error" <<<"$errors"; then
    fail 4 "wrong password for $1 (from $3)"
  fi
  fail 5 "$1 is no PKCS#12 file openssl can read: $(head -n 1 <<<"$errors")"
}

sign() {   # sign IN CERT PASSWORD_FILE OUT [TIMESTAMP_URL]
  need_file "$1" "program"
  need_file "$2" "certificate"
  need_file "$3" "password file"
  # The copy lives in a folder only this user can read, until the script ends.
  scratch=$(umask 077 && mktemp -d) || fail 3 "cannot make a private folder for the password"
  trap 'rm -rf "$scratch"' EXIT
  local password="$scratch/password"
  copy_password "$3" "$password"
  check_password "$2" "$password" "$3"
  local timestamp=()
  [ -n "${5:-}" ] && timestamp=(-ts "$5")
  local partial="$4.partial"
  rm -f "$partial"
  if ! osslsigncode sign -pkcs12 "$2" -readpass "$password" -h sha256 -n "Program instalacyjny" \
       "${timestamp[@]}" -in "$1" -out "$partial" >/dev/null; then
    rm -f "$partial"
    fail 6 "osslsigncode could not sign $1"
  fi
  mv -f "$partial" "$4" || fail 6 "cannot write $4"
  echo "signed: $4"
}

for tool in osslsigncode openssl; do
  command -v "$tool" >/dev/null || fail 3 "$tool not found (Debian package $tool; ./dev deps installs it)"
done
case "${1:-}" in
  --verify) [ $# -ge 2 ] && [ $# -le 3 ] || usage; verify "$2" "${3:-}" ;;
  -*|"") usage ;;
  *) [ $# -ge 4 ] && [ $# -le 5 ] || usage; sign "$@" ;;
esac
