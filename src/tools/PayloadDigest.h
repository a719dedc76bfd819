// The check of what the unpacking installs: the build lays a table of every
// payload file's digest into the program (resource FILE_DIG, made by
// payload/make_payload.py), and each file's digest is taken from the bytes
// as they are written and compared with it at the file's end. A copy of the
// program damaged on its way to the user (a worn stick, a flaky share)
// thereby installs no damaged file. The digest is XXH3 with 128 bits, from
// Debian's libxxhash: the damage it must find is chance, not an attacker's
// (a signature answers those, and the table travels in the same file
// anyway), and it costs a few hundredths of the copy it checks, where
// SHA-256 (1.5 GB/s with the processor's own instructions) would cost more
// than the copy itself.
//
// The table is text, one line per resource, sorted by name:
//   <resource name in capitals> <blank> <32 lower-case hex digits>
// the digest's canonical bytes (high half first), lines ended by CR LF.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Host.h"

namespace tools {

// The resource that holds the table.
inline constexpr const char* kDigestTableName = "FILE_DIG";

// Resource name in capitals -> digest in the table's hex form.
using DigestTable = std::map<std::string, std::string>;

// The program's table; empty when the program carries none, so that every
// file then fails its check. Lines that are no table line are left out.
DigestTable LoadDigestTable(const platform::Host& host);

// The digest of the bytes added so far, in order.
class PayloadDigest : public platform::ByteSink {
 public:
  PayloadDigest();
  ~PayloadDigest() override;
  PayloadDigest(const PayloadDigest&) = delete;
  PayloadDigest& operator=(const PayloadDigest&) = delete;

  void Add(const void* data, std::size_t size) override;
  // In the table's form: 32 lower-case hex digits.
  std::string Hex() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The digest of one block, in the table's form.
std::string DigestHexOf(const void* data, std::size_t size);

}  // namespace tools
