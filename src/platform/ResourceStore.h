// Named read-only byte blocks carried inside the program (module resources of
// type RT_RCDATA on Windows). Names compare without regard to letter case.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Bytes of one resource; valid for as long as the store lives.
struct ResourceView {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  // Where the same bytes lie in the program's own file, when the store
  // knows it (-1 otherwise): a port may then copy them file to file without
  // reading them into the process.
  std::int64_t fileOffset = -1;
};

class ResourceStore {
 public:
  virtual ~ResourceStore() = default;
  // The resource of that name, or nothing when the store has none.
  virtual std::optional<ResourceView> Find(std::string_view name) const = 0;
};

}  // namespace platform
