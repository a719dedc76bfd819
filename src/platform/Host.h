// Everything the program asks of the operating system, in one object that
// main makes once and hands down. A test makes its own, on a temporary
// machine root and with the resources it wants.
#pragma once
#include <memory>

#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/ResourceStore.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace platform {

struct Host {
  std::unique_ptr<ResourceStore> resources;  // the program's own module
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<Registry> registry;
  std::unique_ptr<Shell> shell;
  std::unique_ptr<System> system;
};

}  // namespace platform
