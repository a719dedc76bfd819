# Sourced first by every script that starts Wine: runs the script again
# with the address space laid out without randomisation, for it and every
# process it starts. A 64-bit Wine process maps its shared user data at a
# fixed address (0x7ffe0000), and Debian's Wine has no preloader to reserve
# it: with randomisation a library now and then lands there, and the
# process ends at once with status 1 ("failed to map the shared user
# data: c0000018"), about once in a few thousand starts.
if [ -z "${TOVRA_FIXED_LAYOUT:-}" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  export TOVRA_FIXED_LAYOUT=1
  exec setarch "$(uname -m)" -R "$0" "$@"
fi
