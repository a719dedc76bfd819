// Shortcuts for a user whose profile folder is named in a script the ANSI
// code page cannot spell ("Иван" under code page 1250, and 1252 alike):
// Windows keeps the shell folders' true names only in UTF-16, and an ANSI
// read gives question marks, a name no folder has. Both links must land in
// his profile, with their fields the ANSI texts the program gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/WindowsSupport.h"
#include "support/TestSupport.h"
#include "support/win32/ShellLinkReader.h"
#include "tools/MyTools.h"

namespace {

namespace fs = std::filesystem;

const std::u16string kProfile = u"c:\\users\\Иван";
const std::u16string kDesktop = kProfile + u"\\Desktop";
const std::u16string kPrograms = kProfile + u"\\Start Menu\\Programs";
constexpr const char* kProgram = "c:\\Program Files\\Tovra\\VANTIRA\\RuvodO.exe";
constexpr const char* kWorking = "c:\\Program Files\\Tovra\\VANTIRA";
constexpr wchar_t kShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

void SetShellFolder(const wchar_t* name, const std::u16string& folder) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  const auto bytes = static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t));
  EXPECT_EQ(
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()), bytes),
      ERROR_SUCCESS);
  RegCloseKey(key);
}

class ProfileOutsideTheCodePage : public testing_support::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The test's premise: this system's ANSI code page cannot spell the name.
    BOOL lossy = FALSE;
    char ansi[64] = {};
    WideCharToMultiByte(CP_ACP, 0, Wide(kProfile), -1, ansi, sizeof ansi, nullptr, &lossy);
    ASSERT_TRUE(lossy) << "code page " << GetACP() << " spells the profile's name";
    fs::create_directories(fs::path(kDesktop));
    fs::create_directories(fs::path(kPrograms));
    SetShellFolder(L"Desktop", kDesktop);
    SetShellFolder(L"Programs", kPrograms);
    ASSERT_EQ(host_.shell->CoInitialize(), platform::kSOk);
  }
  void TearDown() override {
    host_.shell->CoUninitialize();
    // The machine's own clean-up lists c:\ through the ANSI calls.
    fs::remove_all(fs::path(kProfile));
    fs::remove_all("c:\\links");
    MachineTest::TearDown();
  }

  // The link's fields as a reader of its own sees them, from a copy under
  // a name the ANSI reader can open.
  testing_support::LinkFields FieldsOf(const std::u16string& link, const char* copy) {
    fs::create_directories("c:\\links");
    fs::copy_file(fs::path(link), fs::path(copy));
    return testing_support::win32::ReadShellLink(copy);
  }
};

TEST_F(ProfileOutsideTheCodePage, BothLinksLandInHisProfileWithTheirAnsiFields) {
  tools::CreateShortcut(host_, kProgram, "", kWorking, "Tovra", true);
  tools::CreateShortcut(host_, kProgram, "", kWorking, "Tovra", false);

  const std::u16string desktopLink = kDesktop + u"\\RuvodO.lnk";
  const std::u16string menuLink = kPrograms + u"\\Tovra\\RuvodO.lnk";
  ASSERT_TRUE(fs::is_regular_file(fs::path(desktopLink)));
  ASSERT_TRUE(fs::is_regular_file(fs::path(menuLink)));
  for (const auto& [link, copy] : {std::pair{desktopLink, "c:\\links\\desktop.lnk"},
                                   std::pair{menuLink, "c:\\links\\menu.lnk"}}) {
    const auto fields = FieldsOf(link, copy);
    ASSERT_TRUE(fields.parsed) << fields.report;
    EXPECT_EQ(fields.localPath, kProgram);
    EXPECT_EQ(fields.workingDirectory, kWorking);
  }
}

}  // namespace
