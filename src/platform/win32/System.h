// System queries of the Win32 port.
#pragma once
#include "platform/System.h"

namespace platform::win32 {

class Win32System : public System {
 public:
  unsigned GetSystemFolder(char* buffer, unsigned size) const override;
  std::string ModuleFileName() const override;
  std::string SystemErrorText(std::uint32_t code) const override;
  void Pause(unsigned milliseconds) const override;
  std::unique_ptr<InstanceClaim> ClaimInstance() const override;
};

}  // namespace platform::win32
