// Assembles the Win32 port's host. Windows is the machine: nothing to
// prepare, no root to find.
#include "platform/win32/Host.h"

#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Shell.h"
#include "platform/win32/System.h"

namespace platform::win32 {

Host MakeHost(std::unique_ptr<ResourceStore> resources) {
  Host host;
  host.resources = std::move(resources);
  host.files = std::make_unique<Win32FileSystem>();
  host.registry = MakeRegistry();
  host.shell = MakeShell();
  host.system = std::make_unique<Win32System>();
  return host;
}

}  // namespace platform::win32
