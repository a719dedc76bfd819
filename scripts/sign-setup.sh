#!/usr/bin/env bash
# Signs Setup.exe for release with Authenticode (SHA-256) through
# osslsigncode, or checks a signed one.
#
#   sign-setup.sh IN.exe CERT.p12 PASSWORD_FILE OUT.exe [TIMESTAMP_URL]
#   sign-setup.sh --verify FILE.exe [CA.pem]
#
# CERT.p12 holds the code-signing key and certificate (and its chain);
# PASSWORD_FILE holds its password on the first line, so the password never
# appears in the process list or the shell's history. TIMESTAMP_URL names an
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

check_password() {   # check_password CERT PASSWORD_FILE
  local errors
  errors=$(openssl pkcs12 -in "$1" -passin "file:$2" -noout 2>&1) && return 0
  if grep -qi "mac verify error" <<<"$errors"; then
    fail 4 "wrong password for $1 (from $2)"
  fi
  fail 5 "$1 is no PKCS#12 file openssl can read: $(head -n 1 <<<"$errors")"
}

sign() {   # sign IN CERT PASSWORD_FILE OUT [TIMESTAMP_URL]
  need_file "$1" "program"
  need_file "$2" "certificate"
  need_file "$3" "password file"
  check_password "$2" "$3"
  local timestamp=()
  [ -n "${5:-}" ] && timestamp=(-ts "$5")
  local partial="$4.partial"
  rm -f "$partial"
  if ! osslsigncode sign -pkcs12 "$2" -readpass "$3" -h sha256 -n "Program instalacyjny" \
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
