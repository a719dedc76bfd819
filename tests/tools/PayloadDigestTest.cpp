// Tests of the payload digest: the same digest the build's tool takes with
// Debian's libxxhash (the values below are python3-xxhash's, worked out
// apart from both), however the bytes are cut into pieces, with whichever
// vector unit the processor offers; and the reading of the build's table.
#include "tools/PayloadDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Host.h"
#include "support/TestSupport.h"

namespace {

std::string DigestPattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

struct KnownDigest {
  const char* name;
  std::string bytes;
  const char* hex;
};

void PrintTo(const KnownDigest& c, std::ostream* out) { *out << c.name; }

class PayloadDigestCases : public ::testing::TestWithParam<KnownDigest> {};

// Pieces of odd sizes cross the hash's 64-byte stripes and 1 KiB blocks
// everywhere; 1 MiB takes the long path through the vector code.
TEST_P(PayloadDigestCases, IsTheBuildsDigestWholeAndInPieces) {
  const KnownDigest& c = GetParam();
  EXPECT_EQ(tools::DigestHexOf(c.bytes.data(), c.bytes.size()), c.hex);
  for (std::size_t piece : {1u, 63u, 1000u, 65537u}) {
    SCOPED_TRACE(piece);
    tools::PayloadDigest digest;
    for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
      digest.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
    }
    digest.Add(c.bytes.data(), 0);
    EXPECT_EQ(digest.Hex(), c.hex);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Known, PayloadDigestCases,
    ::testing::Values(KnownDigest{"empty", "", "99aa06d3014798d86001c324468d497f"},
                      KnownDigest{"abc", "abc", "06b05ab6733a618578af5f94892f3950"},
                      KnownDigest{"pattern_1MiB", DigestPattern(1 << 20),
                                  "0a613220bcc4557a6c503e13379075ad"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DigestTableTest, NamesAreTakenInCapitalsAndLinesThatAreNoEntryAreLeftOut) {
  platform::Host host;
  auto store = std::make_unique<testing_support::MemoryResourceStore>();
  store->Add(tools::kDigestTableName,
             "FILE_LST aed3\r\nruvodo_exe 22e1\r\n no_name\r\nnoblank\r\n\r\nVX_12_DEF 0ad8");
  host.resources = std::move(store);
  const tools::DigestTable expected = {
      {"FILE_LST", "aed3"}, {"RUVODO_EXE", "22e1"}, {"VX_12_DEF", "0ad8"}};
  EXPECT_EQ(tools::LoadDigestTable(host), expected);

  host.resources = std::make_unique<testing_support::MemoryResourceStore>();
  static_cast<testing_support::MemoryResourceStore&>(*host.resources).LeaveOutDigests();
  EXPECT_TRUE(tools::LoadDigestTable(host).empty());
}

}  // namespace
