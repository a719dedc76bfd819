// The program's host on Windows: the machine with the resources of the
// running program's own module.
#include "platform/MakeHost.h"

#include "platform/EmbeddedResources.h"
#include "platform/win32/Host.h"
#include "platform/win32/WindowsSupport.h"

namespace platform {

// A drive without a medium (an empty card reader, a floppy drive) answers
// the folder dialog's questions with an error code, never with the
// system's "no disk" box in front of the program.
Host MakeHost() {
  SetErrorMode(SEM_FAILCRITICALERRORS);
  return win32::MakeHost(MakeEmbeddedResources());
}

}  // namespace platform
