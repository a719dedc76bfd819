// The Win32 port's system queries on the real calls.
#include <gtest/gtest.h>

#include <string>

#include "platform/AnsiText.h"
#include "platform/MakeHost.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowsSupport.h"

namespace {

TEST(Win32System, SystemFolderAndItsLength) {
  platform::win32::Win32System system;
  char buffer[261] = {};
  const unsigned length = system.GetSystemFolder(buffer, 260);
  ASSERT_GT(length, 3u);
  EXPECT_EQ(std::string(buffer).size(), length);
  EXPECT_EQ(std::string(buffer, 3).substr(1), ":\\");
  // Too small a buffer: the size needed, NUL included.
  char tiny[4] = {};
  EXPECT_EQ(system.GetSystemFolder(tiny, sizeof tiny), length + 1);
}

TEST(Win32System, ModuleFileNameIsThisProgram) {
  const std::string self = platform::win32::Win32System().ModuleFileName();
  ASSERT_GT(self.size(), 3u);
  EXPECT_EQ(self.substr(1, 2), ":\\");
  EXPECT_EQ(self.substr(self.size() - 18), "\\test_platform.exe") << self;
}

TEST(Win32System, SystemTextsCarryTheirLineEnd) {
  platform::win32::Win32System system;
  const std::string text = system.SystemErrorText(5);  // ERROR_ACCESS_DENIED
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(system.SystemErrorText(0xDEADBEEFu), "");
}

// A drive without a medium answers the program's questions with an error
// code; the system's "no disk" box never comes up in front of the program.
TEST(Win32Host, MakingTheProgramsHostTurnsTheNoDiskBoxOff) {
  SetErrorMode(0);
  const platform::Host host = platform::MakeHost();
  EXPECT_NE(SetErrorMode(0) & SEM_FAILCRITICALERRORS, 0u);
}

TEST(AnsiText, AsciiRoundTripAndEmpty) {
  EXPECT_EQ(platform::AnsiToWide("c:\\Desk\\RuvodO.lnk"), u"c:\\Desk\\RuvodO.lnk");
  EXPECT_EQ(platform::WideToAnsi(u"c:\\x y"), "c:\\x y");
  EXPECT_EQ(platform::AnsiToWide(""), u"");
  EXPECT_EQ(platform::AnsiToWide(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

}  // namespace
