/* XXH3's update over the payload digest's state, compiled for wider vector
   units than the build may assume (DigestUpdateAvx2.c, DigestUpdateAvx512.c,
   each with its own instruction-set flag). PayloadDigest.cpp calls one only
   where the processor and the system support it. This is what the
   library's own dispatcher does (xxh_x86dispatch.c), but Debian's
   libxxhash-dev ships that only compiled into the host's libxxhash, not as
   source, so the Windows builds could not have it; these files compile the
   library's own vector code, and no vector code is written here. On this
   project's machine 1 GiB through a 256 KiB buffer took 120 to 175 ms with
   the SSE2 code every x86-64 has, 48 to 70 ms with AVX2 and about 52 ms
   with AVX-512, as fast as libxxhash's dispatcher (50 to 62 ms), against
   cp's 550 to 630 ms for the same gibibyte. The files are C, so that no
   function of the wider code can stand in, at link time, for one the rest
   of the program shares. */
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* `state` is an XXH3_state_t of the same header. */
void tovra_digest_update_avx2(void* state, const void* data, size_t size);
void tovra_digest_update_avx512(void* state, const void* data, size_t size);

#ifdef __cplusplus
}
#endif
