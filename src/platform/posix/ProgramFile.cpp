// The program's loaded segments as the ELF program headers describe them:
// a byte at load address a of a segment lies in the file at
// p_offset + (a - load address of the segment).
#include "platform/posix/ProgramFile.h"

#include <link.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::posix {

namespace {

struct Segment {
  std::uintptr_t start = 0;  // load address of the segment's first byte
  std::uintptr_t end = 0;    // past its last byte that comes from the file
  std::uint64_t offset = 0;  // where its first byte lies in the file
};

// The first object dl_iterate_phdr reports is the program itself.
int CollectProgramSegments(dl_phdr_info* info, std::size_t, void* out) {
  auto& segments = *static_cast<std::vector<Segment>*>(out);
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const auto& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || header.p_filesz == 0) continue;
    const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    segments.push_back(Segment{start, start + header.p_filesz, header.p_offset});
  }
  return 1;  // stop after the program
}

class OffsetStore : public ResourceStore {
 public:
  explicit OffsetStore(std::unique_ptr<ResourceStore> inner) : inner_(std::move(inner)) {
    dl_iterate_phdr(CollectProgramSegments, &segments_);
  }

  std::optional<ResourceView> Find(std::string_view name) const override {
    auto view = inner_->Find(name);
    if (view && view->fileOffset < 0) view->fileOffset = OffsetOf(*view);
    return view;
  }

 private:
  std::int64_t OffsetOf(const ResourceView& view) const {
    const auto first = reinterpret_cast<std::uintptr_t>(view.data);
    for (const auto& segment : segments_) {
      if (first >= segment.start && first <= segment.end && view.size <= segment.end - first) {
        return static_cast<std::int64_t>(segment.offset + (first - segment.start));
      }
    }
    return -1;
  }

  std::unique_ptr<ResourceStore> inner_;
  std::vector<Segment> segments_;
};

}  // namespace

std::unique_ptr<ResourceStore> WithProgramFileOffsets(std::unique_ptr<ResourceStore> store) {
  return std::make_unique<OffsetStore>(std::move(store));
}

}  // namespace platform::posix
