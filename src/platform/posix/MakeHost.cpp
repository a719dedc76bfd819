// The program's host on POSIX: the user's machine root with the resources
// linked into this executable. Apart from the rest of the port so that tests,
// which bring their own resources, need not link the payload.
#include "platform/MakeHost.h"

#include "platform/EmbeddedResources.h"
#include "platform/posix/Host.h"

namespace platform {

Host MakeHost() { return posix::MakeHost(posix::DefaultMachineRoot(), MakeEmbeddedResources()); }

}  // namespace platform
