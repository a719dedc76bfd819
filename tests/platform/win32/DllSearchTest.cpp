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
// other module has, so that the loader must search for it.
class PlantedCopy {
 public:
  explicit PlantedCopy(const std::string& name) : path_(ProgramFolder() + name) {
    copied_ = CopyFileA((ProgramFolder() + "planted_dll.dll").c_str(), path_.c_str(), FALSE);
  }
  ~PlantedCopy() { DeleteFileA(path_.c_str()); }
  PlantedCopy(const PlantedCopy&) = delete;
  PlantedCopy& operator=(const PlantedCopy&) = delete;
  bool Copied() const { return copied_ != FALSE; }

 private:
  std::string path_;
  BOOL copied_;
};

TEST(DllSearch, ADllBesideTheProgramLoadsBeforeTheLimitAndNotAfterIt) {
  PlantedCopy before("tovra_planted_before.dll");
  ASSERT_TRUE(before.Copied()) << GetLastError();
  HMODULE found = LoadLibraryA("tovra_planted_before.dll");
  ASSERT_NE(found, nullptr) << "the program's folder was not searched even without the limit";
  FreeLibrary(found);

  platform::LimitDllSearchToSystemFolder();

  PlantedCopy after("tovra_planted_after.dll");
  ASSERT_TRUE(after.Copied()) << GetLastError();
  HMODULE planted = LoadLibraryA("tovra_planted_after.dll");
  EXPECT_EQ(planted, nullptr) << "a DLL beside the program was loaded by name";
  if (planted) FreeLibrary(planted);
  HMODULE system = LoadLibraryA("version.dll");
  EXPECT_NE(system, nullptr) << "a system DLL was not found by name: " << GetLastError();
  if (system) FreeLibrary(system);
}

}  // namespace
