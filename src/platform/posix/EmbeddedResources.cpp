// The store over the resource index that make_payload.py lays into the
// program; see platform/EmbeddedResources.h for its layout.
#include "platform/EmbeddedResources.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/CaseFold.h"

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
