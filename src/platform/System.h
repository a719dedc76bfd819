// System queries that are neither files nor the registry.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Held by the one Setup that runs, for as long as it lives.
class InstanceClaim {
 public:
  virtual ~InstanceClaim() = default;
};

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
  // The claim of the one Setup that may run at a time: a named mutex in the
  // user's session on Windows, a lock on a file of the machine root on
  // POSIX (so that machines of their own never see each other). nullptr
  // while another start holds it. Where the claim cannot be made at all,
  // it is given as held: a lock the system refuses must not keep the
  // program from running.
  virtual std::unique_ptr<InstanceClaim> ClaimInstance() const {
    return std::make_unique<InstanceClaim>();
  }
  // Where the running Setup listens for later starts, for a window system
  // in which one program cannot raise another's window; "" where the window
  // is found instead (Windows).
  virtual std::string InstanceChannel() const { return {}; }
};

}  // namespace platform
