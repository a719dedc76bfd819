// The payload's digest over Debian's xxhash.h, compiled in whole
// (XXH_INLINE_ALL): the Windows builds carry the same code as the Linux
// one, and nothing is looked up at run time but the processor's features.
#include "tools/PayloadDigest.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/CaseFold.h"
#include "tools/DigestUpdate.h"
#include "tools/MyTools.h"

namespace tools {

namespace {

using Update = void (*)(void* state, const void* data, std::size_t size);

void UpdateAsBuilt(void* state, const void* data, std::size_t size) {
  XXH3_128bits_update(static_cast<XXH3_state_t*>(state), data, size);
}

// The widest update the processor runs; every one gives the same digest.
// GCC's feature test also asks the system whether it saves the wider
// registers.
#if defined(__x86_64__) || defined(__i386__)
Update WidestUpdate() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return &tovra_digest_update_avx512;
  if (__builtin_cpu_supports("avx2")) return &tovra_digest_update_avx2;
  return &UpdateAsBuilt;
}
#else
Update WidestUpdate() { return &UpdateAsBuilt; }
#endif

Update ChosenUpdate() {
  static const Update chosen = WidestUpdate();
  return chosen;
}

}  // namespace

struct PayloadDigest::State {
  XXH3_state_t xxh;
};

PayloadDigest::PayloadDigest() : state_(std::make_unique<State>()) {
  XXH3_128bits_reset(&state_->xxh);
}

PayloadDigest::~PayloadDigest() = default;

void PayloadDigest::Add(const void* data, std::size_t size) {
  if (size > 0) ChosenUpdate()(&state_->xxh, data, size);
}

namespace {

std::string HexOf(XXH128_hash_t hash) {
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, hash);
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * sizeof canonical.digest);
  for (const unsigned char byte : canonical.digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace

std::string PayloadDigest::Hex() const { return HexOf(XXH3_128bits_digest(&state_->xxh)); }

std::string DigestHexOf(const void* data, std::size_t size) {
  return HexOf(XXH3_128bits(data, size));
}

DigestTable LoadDigestTable(const platform::Host& host) {
  DigestTable table;
  if (!host.resources || !host.resources->Find(kDigestTableName)) return table;
  StringList lines;
  LoadResourceLines(host, kDigestTableName, lines);
  for (const std::string& line : lines) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0) continue;
    table.emplace(platform::UpperCase(line.substr(0, blank)), line.substr(blank + 1));
  }
  return table;
}

}  // namespace tools
