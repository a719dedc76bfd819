// The one place where the POSIX port turns an errno value into the Windows
// error code of the call it stands in for.
#pragma once
#include "platform/WinError.h"

namespace platform::posix {

WinError WinErrorFromErrno(int error);

}  // namespace platform::posix
