// The resource store carried inside the program: the file list and one
// block per payload file, as payload/Setup.rc names them, laid into the
// program at build time. Lookup ignores letter case and copies nothing:
// each view points into the program's own image. How the blocks are laid
// in is the port's (posix/EmbeddedResources.cpp: an index of assembler
// .incbin blocks; win32/EmbeddedResources.cpp: the module's RT_RCDATA
// resources, compiled by windres).
#pragma once
#include <memory>

#include "platform/ResourceStore.h"

namespace platform {

// The store over the blocks linked into this program (library tovra_payload).
std::unique_ptr<ResourceStore> MakeEmbeddedResources();

}  // namespace platform
