// The payload's digest over Debian's xxhash.h, compiled in whole
// (XXH_INLINE_ALL): the Windows builds carry the same code as the Linux
// one, and nothing is looked up at run time.
#include "tools/PayloadDigest.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/CaseFold.h"
#include "tools/MyTools.h"

namespace tools {

struct PayloadDigest::State {
  XXH3_state_t xxh;
};

PayloadDigest::PayloadDigest() : state_(std::make_unique<State>()) {
  XXH3_128bits_reset(&state_->xxh);
}

PayloadDigest::~PayloadDigest() = default;

void PayloadDigest::Add(const void* data, std::size_t size) {
  if (size > 0) XXH3_128bits_update(&state_->xxh, data, size);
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
