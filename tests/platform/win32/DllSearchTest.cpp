// The DLL search limited to the system folder: a DLL beside the program is
// found by name before the limit and not after it, while a system DLL
// still is. A program of its own: the limit holds for the whole process.
#include <gtest/gtest.h>

#include <string>

#include "platform/DllSearch.h"
#include "platform/win32/WindowsSupport.h"

namespace {

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string file(path, length);
  return file.substr(0, file.find_last_of('\\') + 1);
}

// A copy of the planted DLL (built beside this program) under a name no
// other module has, so that the loader must search for it. The same
// program runs in several prefixes at once (one per locale, more under the
// stress command), all in this one folder, and process ids repeat across
// prefixes: the copy takes the first free numbered name, made only where
// no file stands, so that no run loads or deletes another's.
class PlantedCopy {
 public:
  explicit PlantedCopy(const std::string& stem) {
    const std::string planted = ProgramFolder() + "planted_dll.dll";
    for (int number = 0; number < 1000 && !copied_; ++number) {
      name_ = stem + "_" + std::to_string(number) + ".dll";
      copied_ = CopyFileA(planted.c_str(), (ProgramFolder() + name_).c_str(), TRUE) != FALSE;
      if (!copied_ && GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  ~PlantedCopy() {
    if (copied_) DeleteFileA((ProgramFolder() + name_).c_str());
  }
  PlantedCopy(const PlantedCopy&) = delete;
  PlantedCopy& operator=(const PlantedCopy&) = delete;
  bool Copied() const { return copied_; }
  const char* Name() const { return name_.c_str(); }

 private:
  std::string name_;
  bool copied_ = false;
};

TEST(DllSearch, ADllBesideTheProgramLoadsBeforeTheLimitAndNotAfterIt) {
  PlantedCopy before("tovra_planted_before");
  ASSERT_TRUE(before.Copied()) << GetLastError();
  HMODULE found = LoadLibraryA(before.Name());
  ASSERT_NE(found, nullptr) << "the program's folder was not searched even without the limit";
  FreeLibrary(found);

  platform::LimitDllSearchToSystemFolder();

  PlantedCopy after("tovra_planted_after");
  ASSERT_TRUE(after.Copied()) << GetLastError();
  HMODULE planted = LoadLibraryA(after.Name());
  EXPECT_EQ(planted, nullptr) << "a DLL beside the program was loaded by name";
  if (planted) FreeLibrary(planted);
  HMODULE system = LoadLibraryA("version.dll");
  EXPECT_NE(system, nullptr) << "a system DLL was not found by name: " << GetLastError();
  if (system) FreeLibrary(system);
}

}  // namespace
