/* XXH3's update over the payload digest's state, compiled for wider vector
   units than the build may assume (DigestUpdateAvx2.c, DigestUpdateAvx512.c,
   each with its own instruction-set flag). PayloadDigest.cpp calls one only
   where the processor and the system support it: on this project's machine
   1 GiB took 92 ms with the SSE2 code every x86-64 has, 47 ms with AVX2 and
   31 ms with AVX-512. The files are C, so that no function of the wider
   code can stand in, at link time, for one the rest of the program shares. */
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
