/*
 * Setters record scripted answers and return the object, so calls chain; the const overrides
 * prefer a scripted answer and otherwise ask the wrapped system, or give a fallback without one.
 * Pauses go into a running total and are never passed on.
 */
#include "support/ScriptedSystem.h"

#include <cstring>

namespace testing_support {

ScriptedSystem& ScriptedSystem::FolderIs(std::string folder) {
  folderSet_ = true;
  folder_ = std::move(folder);
  reported_.reset();
  return *this;
}

ScriptedSystem& ScriptedSystem::FolderReports(std::string folder, unsigned length) {
  // Must come first: it clears reported_, which the next line sets.
  FolderIs(std::move(folder));
  reported_ = length;
  return *this;
}

ScriptedSystem& ScriptedSystem::FolderUnknown() {
  // Set with no folder_ means a scripted failure, so the wrapped system is not asked.
  folderSet_ = true;
  folder_.reset();
  reported_.reset();
  return *this;
}

ScriptedSystem& ScriptedSystem::ModuleIs(std::string fileName) {
  module_ = std::move(fileName);
  return *this;
}

ScriptedSystem& ScriptedSystem::TextFor(std::uint32_t code, std::string text) {
  texts_[code] = std::move(text);
  return *this;
}

unsigned ScriptedSystem::GetSystemFolder(char* buffer, unsigned size) const {
  offered_ = size;
  if (!folderSet_) return inner_ ? inner_->GetSystemFolder(buffer, size) : 0;
  if (!folder_) return 0;
  const auto length = static_cast<unsigned>(folder_->size());
  // Strictly less leaves room for the terminator: "c:\windows\system32" has 19 characters, so size
  // 20 copies and returns 19, while size 19 leaves the buffer alone and returns 20.
  const bool fits = length < size;
  if (fits) std::memcpy(buffer, folder_->c_str(), length + 1);
  if (reported_) return *reported_;
  return fits ? length : length + 1;
}

std::string ScriptedSystem::ModuleFileName() const {
  if (module_) return *module_;
  return inner_ ? inner_->ModuleFileName() : std::string();
}

std::string ScriptedSystem::SystemErrorText(std::uint32_t code) const {
  if (!texts_.empty() || !inner_) {
    const auto it = texts_.find(code);
    return it == texts_.end() ? std::string() : it->second;
  }
  return inner_->SystemErrorText(code);
}

void ScriptedSystem::Pause(unsigned milliseconds) const { paused_ += milliseconds; }

std::unique_ptr<platform::InstanceClaim> ScriptedSystem::ClaimInstance() const {
  return inner_ ? inner_->ClaimInstance() : System::ClaimInstance();
}

std::string ScriptedSystem::InstanceChannel() const {
  return inner_ ? inner_->InstanceChannel() : std::string();
}

}  // namespace testing_support
