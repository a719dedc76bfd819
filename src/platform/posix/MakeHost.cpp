// The program's host on POSIX: the user's machine root with the resources
// linked into this executable. Apart from the rest of the port so that tests,
// which bring their own resources, need not link the payload.
#include "platform/MakeHost.h"

#include "platform/EmbeddedResources.h"
#include "platform/posix/Host.h"
#include "platform/posix/ProgramFile.h"

namespace platform {

// The resources carry where they lie in this program's file, so that the
// unpacking copies them from there.
Host MakeHost() {
  return posix::MakeHost(posix::DefaultMachineRoot(),
                         posix::WithProgramFileOffsets(MakeEmbeddedResources()));
}

}  // namespace platform
