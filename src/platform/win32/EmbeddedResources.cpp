// The resource store of the running program: its own module's RT_RCDATA
// resources, which windres laid in from payload/Setup.rc. FindResourceA
// compares names without regard to case, as the store must.
#include "platform/EmbeddedResources.h"

#include <string>

#include "platform/win32/WindowsSupport.h"

namespace platform {

namespace {

class ModuleResourceStore : public ResourceStore {
 public:
  std::optional<ResourceView> Find(std::string_view name) const override {
    // A name that is a number ("#12") or holds a NUL is no resource of ours.
    const std::string key(name);
    if (key.empty() || key.find('\0') != std::string::npos || key.front() == '#') {
      return std::nullopt;
    }
    HRSRC info = FindResourceA(module_, key.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (info == nullptr) return std::nullopt;
    // A module's resources stay mapped while the module is loaded: LoadResource
    // hands out no handle to free, and the bytes live as long as the program.
    HGLOBAL loaded = LoadResource(module_, info);
    const DWORD size = SizeofResource(module_, info);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr && size != 0) return std::nullopt;
    return ResourceView{static_cast<const unsigned char*>(data), size};
  }

 private:
  HMODULE module_ = GetModuleHandleA(nullptr);
};

}  // namespace

std::unique_ptr<ResourceStore> MakeEmbeddedResources() {
  return std::make_unique<ModuleResourceStore>();
}

}  // namespace platform
