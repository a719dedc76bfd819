// The Windows program holds its Polish texts in code page 1250, the ANSI
// code page of a Polish Windows, not in the UTF-8 of the sources: the
// licence byte for byte as its source file converted, and the captions of
// the forms that carry Polish ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "WizardFixture.h"
#include "platform/win32/WindowsSupport.h"
#include "wizard/Assets.h"
#include "wizard/Licencja.h"
#include "wizard/Unit3.h"

namespace {

using wizard_testing::WizardTest;

// UTF-8 to code page 1250 through the system's own tables.
std::string Cp1250(const std::string& utf8) {
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), wide);
  BOOL lossy = FALSE;
  const int size = WideCharToMultiByte(1250, 0, text.data(), wide, nullptr, 0, nullptr, &lossy);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(1250, 0, text.data(), wide, out.data(), size, nullptr, &lossy);
  EXPECT_FALSE(lossy) << "a character code page 1250 lacks";
  return out;
}

TEST(CodePageTexts, ThePolishLicenceIsItsSourceInCodePage1250) {
  const char* source = std::getenv("TOVRA_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // A host path seen from Wine: drive Z: is the host's root.
  std::ifstream file(std::string("Z:") + source + "/assets/licence-pl.txt", std::ios::binary);
  ASSERT_TRUE(file) << "the source's licence";
  const std::string utf8{std::istreambuf_iterator<char>(file), {}};
  ASSERT_NE(utf8.find("\xC4\x99"), std::string::npos) << "the source holds UTF-8 \"e with ogonek\"";
  const std::string_view carried = wizard::assets::LicencePolish();
  EXPECT_EQ(carried.find("\xC4\x99"), std::string_view::npos) << "UTF-8 left in the program";
  EXPECT_EQ(std::string(carried), Cp1250(utf8));
}

using CodePageCaptionsTest = WizardTest;

TEST_F(CodePageCaptionsTest, PolishCaptionsAreInCodePage1250) {
  auto licence = gui::MakeForm<wizard::TFormLicencja>();
  EXPECT_EQ(licence->RadioButton1->Caption(), "akceptuj\xEA umow\xEA");
  EXPECT_EQ(licence->RadioButton2->Caption(), "nie akceptuj\xEA");
  auto shortcuts = gui::MakeForm<wizard::TForm3>(host_);
  EXPECT_EQ(shortcuts->Caption(), "Skr\xF3t");
  EXPECT_EQ(shortcuts->GroupBox1->Caption(), "Utw\xF3rz skr\xF3t do programu:");
}

}  // namespace
