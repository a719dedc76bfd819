// Named read-only byte blocks carried inside the program (module resources of
// type RT_RCDATA on Windows). Names compare without regard to letter case.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// Bytes of one resource; valid for as long as the store lives.
struct ResourceView {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

class ResourceStore {
 public:
  virtual ~ResourceStore() = default;
  // The resource of that name, or nothing when the store has none.
  virtual std::optional<ResourceView> Find(std::string_view name) const = 0;
};

}  // namespace platform
