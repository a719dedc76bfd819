// The resource store of the running program: its own module's RT_RCDATA
// resources, which windres laid in from payload/Setup.rc. FindResourceA
// compares names without regard to case, as the store must. Each view
// also says where its bytes lie in the program's file, worked out from the
// image's section table: a byte at RVA r of a section lies in the file at
// PointerToRawData + (r - VirtualAddress), when r falls within the part of
// the section that the file holds (SizeOfRawData).
#include "platform/EmbeddedResources.h"

#include <cstdint>
#include <string>

#include "platform/win32/WindowsSupport.h"

namespace platform {

namespace {

std::int64_t FileOffsetOf(HMODULE module, const void* data, std::size_t size) {
  const auto base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const std::uintptr_t rva =
      reinterpret_cast<std::uintptr_t>(data) - reinterpret_cast<std::uintptr_t>(base);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    const std::uintptr_t start = section->VirtualAddress;
    if (rva >= start && rva - start <= section->SizeOfRawData &&
        size <= section->SizeOfRawData - (rva - start)) {
      return static_cast<std::int64_t>(section->PointerToRawData + (rva - start));
    }
  }
  return -1;
}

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
    return ResourceView{static_cast<const unsigned char*>(data), size,
                        data != nullptr ? FileOffsetOf(module_, data, size) : -1};
  }

 private:
  HMODULE module_ = GetModuleHandleA(nullptr);
};

}  // namespace

std::unique_ptr<ResourceStore> MakeEmbeddedResources() {
  return std::make_unique<ModuleResourceStore>();
}

}  // namespace platform
