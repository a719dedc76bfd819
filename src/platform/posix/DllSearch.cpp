// POSIX: nothing to limit. The Linux program loads its libraries through
// the dynamic linker's own paths, never from the folder it was started in.
#include "platform/DllSearch.h"

namespace platform {

void LimitDllSearchToSystemFolder() {}

}  // namespace platform
