/* XXH3's update built for AVX2 (DigestUpdate.h says why and when). */
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "tools/DigestUpdate.h"

void tovra_digest_update_avx2(void* state, const void* data, size_t size) {
  XXH3_128bits_update((XXH3_state_t*)state, data, size);
}
