// A system that answers what a test sets and leaves the rest to the system
// it wraps (without one: the folder call fails, no program name, no texts).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/System.h"

namespace testing_support {

class ScriptedSystem : public platform::System {
 public:
  explicit ScriptedSystem(std::unique_ptr<platform::System> inner = nullptr)
      : inner_(std::move(inner)) {}

  // The system folder, given with GetSystemDirectory's buffer contract.
  ScriptedSystem& FolderIs(std::string folder);
  // The folder is copied when it fits, but the call returns `length`,
  // whatever that is: a system that misreports.
  ScriptedSystem& FolderReports(std::string folder, unsigned length);
  // The system cannot tell its folder: the call returns 0.
  ScriptedSystem& FolderUnknown();
  ScriptedSystem& ModuleIs(std::string fileName);
  // Once any text is set, codes without one have no text.
  ScriptedSystem& TextFor(std::uint32_t code, std::string text);

  // The buffer size the last folder call was offered.
  unsigned OfferedSize() const { return offered_; }

  unsigned GetSystemFolder(char* buffer, unsigned size) const override;
  std::string ModuleFileName() const override;
  std::string SystemErrorText(std::uint32_t code) const override;
  // Waits for nothing, so that a test of a wait takes no time; counts.
  void Pause(unsigned milliseconds) const override;
  // The wrapped system's instance claim (without one: always granted).
  std::unique_ptr<platform::InstanceClaim> ClaimInstance() const override;
  std::string InstanceChannel() const override;
  unsigned PausedFor() const { return paused_; }

 private:
  std::unique_ptr<platform::System> inner_;
  bool folderSet_ = false;
  std::optional<std::string> folder_;  // set but empty: unknown
  std::optional<unsigned> reported_;
  std::optional<std::string> module_;
  std::map<std::uint32_t, std::string> texts_;
  mutable unsigned offered_ = 0;
  mutable unsigned paused_ = 0;
};

}  // namespace testing_support
