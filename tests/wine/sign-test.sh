#!/usr/bin/env bash
# Signs the built program as a release would, with a throw-away CA and
# code-signing certificate made here, and checks the signature with
# osslsigncode against that CA; then the password files and the PFX kinds
# it must accept, and each refusal of scripts/sign-setup.sh with its exit
# status. The signed copy is left at SIGNED for the keyboard
# installation to run.
#
#   sign-test.sh SETUP.exe SIGNED.exe WORK
set -uo pipefail
setup=$1 signed=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
sign="$here/../../scripts/sign-setup.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" "$signed"
mkdir -p "$work" && cd "$work" || exit 1

# A CA of two days, and a certificate for code signing that it issued.
make_certificates() {
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=Throw-away test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign &&
  openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Tovra test signer" &&
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' > signer.ext &&
  openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile signer.ext -out signer.pem &&
  printf 'vantira ő\n' > password && printf 'not the password\n' > wrong-password &&
  openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem \
    -passout file:password -out signer.p12 &&
  openssl pkcs12 -export -legacy -inkey signer.key -in signer.pem -certfile ca.pem \
    -passout file:password -out legacy.p12 &&
  printf 'vantira ő\r\n' > password-crlf &&
  printf '\xef\xbb\xbfvantira ő\r\nsecond line\n' > password-bom &&
  printf 'vantira ő' > password-no-newline
}
make_certificates >/dev/null 2>certificates.log || { cat certificates.log; echo "FAIL: openssl"; exit 1; }

"$sign" "$setup" signer.p12 password "$signed" || { echo "FAIL: signing"; exit 1; }
echo "--- osslsigncode verify, against the throw-away CA:"
"$sign" --verify "$signed" ca.pem || fail "the signed program does not verify against its CA"
echo "---"
cmp -s "$setup" "$signed" && fail "the signed copy is the program unchanged"

# Password files as editors save them and a PFX as older Windows exports
# it (RC2-40, which OpenSSL 3 reads only with its legacy provider): each
# signs, and the result verifies.
# what | certificate | password file
accepted=(
  "CRLF password file|signer.p12|password-crlf"
  "password file with a byte-order mark, CRLF and a second line|signer.p12|password-bom"
  "password without a line end|signer.p12|password-no-newline"
  "PFX with legacy encryption|legacy.p12|password"
)
for entry in "${accepted[@]}"; do
  IFS='|' read -r what certificate passwordFile <<<"$entry"
  rm -f accepted.exe
  message=$("$sign" "$setup" "$certificate" "$passwordFile" accepted.exe 2>&1)
  status=$?
  if [ "$status" -ne 0 ]; then
    fail "$what: exit status $status, want 0 ($message)"
  elif ! "$sign" --verify accepted.exe ca.pem >/dev/null 2>&1; then
    fail "$what: the signed program does not verify"
  fi
done

# The signed copy with one byte of its payload changed must no longer verify.
cp "$signed" tampered.exe
size=$(stat -c %s "$setup")
printf '\x5a' | dd of=tampered.exe bs=1 seek=$((size / 2)) conv=notrunc status=none
cmp -s tampered.exe "$signed" && printf '\xa5' | dd of=tampered.exe bs=1 seek=$((size / 2)) conv=notrunc status=none

# status | what is wrong | the arguments | a word of the message
cases=(
  "3|missing program|missing.exe signer.p12 password out.exe|missing.exe"
  "3|missing certificate|$setup missing.p12 password out.exe|missing.p12"
  "3|missing password file|$setup signer.p12 missing-password out.exe|missing-password"
  "4|wrong password|$setup signer.p12 wrong-password out.exe|wrong password"
  "5|certificate that is no PKCS#12|$setup $setup password out.exe|PKCS#12"
  "2|too few arguments|$setup signer.p12 password|usage"
  "7|unsigned program given to verify|--verify $setup ca.pem|not signed"
  "8|changed byte after signing|--verify tampered.exe ca.pem|does not verify"
  "8|CA the system does not trust|--verify $signed|does not verify"
  "3|missing program given to verify|--verify missing.exe ca.pem|missing.exe"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r want what arguments word <<<"$entry"
  read -r -a argv <<<"$arguments"
  message=$("$sign" "${argv[@]}" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq "$want" ] || fail "$what: exit status $status, want $want ($message)"
  grep -qF "$word" <<<"$message" || fail "$what: the message does not say '$word': $message"
  [ -e out.exe ] && { fail "$what: out.exe was written"; rm -f out.exe; }
done
echo "${#accepted[@]} accepted inputs and ${#cases[@]} refusals checked, $failures failures"
[ "$failures" -eq 0 ]
