// The program's host on Windows: the machine with the resources of the
// running program's own module.
#include "platform/MakeHost.h"

#include "platform/EmbeddedResources.h"
#include "platform/win32/Host.h"

namespace platform {

Host MakeHost() { return win32::MakeHost(MakeEmbeddedResources()); }

}  // namespace platform
