// The host of the machine the program runs on, made once by main: the port's
// file system, registry, shell links and system queries, and the resources
// carried inside the running program. Each port defines it; CMake links the
// port of the platform being built.
#pragma once
#include "platform/Host.h"

namespace platform {

Host MakeHost();

}  // namespace platform
