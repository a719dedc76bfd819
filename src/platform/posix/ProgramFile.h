// Where the resources linked into this program lie in the program's own
// file, so that the file system can copy them from there without reading the
// program's mapped pages in.
#pragma once
#include <memory>

#include "platform/ResourceStore.h"

namespace platform::posix {

// `store`'s resources, each with the offset of its bytes in the running
// program's file when they lie in a loaded segment of the program itself
// (the store linked into it); others come back unchanged.
std::unique_ptr<ResourceStore> WithProgramFileOffsets(std::unique_ptr<ResourceStore> store);

}  // namespace platform::posix
