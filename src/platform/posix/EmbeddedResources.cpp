// The store over the resource index that payload/make_payload.py lays into
// the program from payload/Setup.rc (assembler .incbin blocks); built into
// the payload library, beside the index it reads.
//
// Layout of the generated index (symbols with C linkage, read-only after
// load):
//
//   tovra_resource_count   size_t        number of records
//   tovra_resource_index   record[count] sorted by name, byte order
//
//   record (EmbeddedResourceRecord, three machine words):
//     name   const char*            resource name in capitals, NUL-ended
//                                   ("FILE_LST", "RUVODO_EXE"), unique
//     data   const unsigned char*   first byte of the block, 16-byte aligned,
//                                   the file's bytes unchanged (no header,
//                                   no compression, no trailing NUL)
//     size   size_t                 byte count of the block, may be 0
//
// Lookup upper-cases the asked name (platform::UpperCase) and searches the
// index by halves, so it costs O(log n) and touches no block.
#include "platform/EmbeddedResources.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/CaseFold.h"

namespace platform {

// One record of the index, as make_payload.py lays it out.
struct EmbeddedResourceRecord {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

}  // namespace platform

extern "C" const platform::EmbeddedResourceRecord tovra_resource_index[];
extern "C" const std::size_t tovra_resource_count;

namespace platform {
namespace {

class EmbeddedResourceStore : public ResourceStore {
 public:
  std::optional<ResourceView> Find(std::string_view name) const override {
    const std::string key = UpperCase(name);
    const EmbeddedResourceRecord* first = tovra_resource_index;
    const EmbeddedResourceRecord* last = first + tovra_resource_count;
    // char_traits<char> orders bytes as unsigned, as the generator sorts them.
    const auto* it = std::lower_bound(first, last, key, [](const auto& record, const auto& k) {
      return std::string_view(record.name) < std::string_view(k);
    });
    if (it == last || std::string_view(it->name) != key) return std::nullopt;
    return ResourceView{it->data, it->size};
  }
};

}  // namespace

std::unique_ptr<ResourceStore> MakeEmbeddedResources() {
  return std::make_unique<EmbeddedResourceStore>();
}

}  // namespace platform
