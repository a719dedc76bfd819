// The host of the machine the program runs on, made once by main: the port's
// file system, registry, shell links and system queries, and the resources
// carried inside the running program. Each port defines it; CMake links the
// port of the platform being built. A machine it cannot set up (on POSIX, a
// machine root that cannot be made) throws std::runtime_error with a message
// for the user.
#pragma once
#include "platform/Host.h"

namespace platform {

Host MakeHost();

}  // namespace platform
