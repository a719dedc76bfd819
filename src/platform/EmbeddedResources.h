// The resource store carried inside the executable: the file list and one
// block per payload file, laid into the program at build time from
// payload/Setup.rc by payload/make_payload.py (assembler .incbin blocks).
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
#pragma once
#include <cstddef>
#include <memory>

#include "platform/ResourceStore.h"

namespace platform {

struct EmbeddedResourceRecord {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The store over the index linked into this program (library tovra_payload).
std::unique_ptr<ResourceStore> MakeEmbeddedResources();

}  // namespace platform
