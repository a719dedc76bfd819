// System queries of the POSIX port: the system folder, the program's own
// file name through the drive map, and the Windows system message texts.
#pragma once
#include <filesystem>

#include "platform/System.h"
#include "platform/posix/PathMap.h"

namespace platform::posix {

class PosixSystem : public System {
 public:
  explicit PosixSystem(const std::filesystem::path& machineRoot);

  unsigned GetSystemFolder(char* buffer, unsigned size) const override;
  std::string ModuleFileName() const override;
  std::string SystemErrorText(std::uint32_t code) const override;
  void Pause(unsigned milliseconds) const override;
  std::unique_ptr<InstanceClaim> ClaimInstance() const override;
  std::string InstanceChannel() const override;

 private:
  DriveMap drives_;
  std::filesystem::path root_;
};

// The system folder of every machine the port makes.
inline constexpr char kSystemFolder[] = "c:\\windows\\system32";

}  // namespace platform::posix
