// System queries that are neither files nor the registry.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class System {
 public:
  virtual ~System() = default;
  // GetSystemDirectoryA: writes the folder and returns its length without
  // the NUL; 0 on failure; the size needed when the buffer is too small.
  virtual unsigned GetSystemFolder(char* buffer, unsigned size) const = 0;
  // GetModuleFileNameA(nullptr): the running program's file, a Windows path.
  virtual std::string ModuleFileName() const = 0;
  // FormatMessageA(FROM_SYSTEM) for a code; empty when the system has no text.
  virtual std::string SystemErrorText(std::uint32_t code) const = 0;
  // Sleep: the calling thread waits; nothing else of the program runs.
  virtual void Pause(unsigned milliseconds) const = 0;
};

}  // namespace platform
