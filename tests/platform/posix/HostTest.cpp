// The POSIX host: where the machine root lies, what a fresh root holds, and
// how Windows paths map onto it.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/posix/Host.h"
#include "support/posix/PosixMachine.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform::posix::HostPathOf;

std::string Login() { return getpwuid(getuid())->pw_name; }

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultMachineRootTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/tovra-setup"},
      {nullptr, "/home/u", "/home/u/.local/share/tovra-setup"},
      {"", "/home/u", "/home/u/.local/share/tovra-setup"},
      {"relative/xdg", "/home/u", "/home/u/.local/share/tovra-setup"},  // XDG: ignored
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(posix::DefaultMachineRoot(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(posix::DefaultMachineRoot(),
            fs::path(getpwuid(getuid())->pw_dir) / ".local/share/tovra-setup");
}

class HostTest : public testing_support::posix::PosixMachineTest {};

TEST_F(HostTest, FreshRootHasTheFoldersOfAWindowsUser) {
  const fs::path c = root_ / "drive_c";
  EXPECT_TRUE(fs::is_directory(c / "windows" / "system32"));
  EXPECT_TRUE(fs::is_directory(c / "users" / Login() / "Desktop"));
  EXPECT_TRUE(fs::is_directory(c / "users" / Login() / "Start Menu" / "Programs"));
  ASSERT_TRUE(host_.resources && host_.files && host_.registry && host_.shell && host_.system);
}

TEST_F(HostTest, ShellFoldersAreSeededInTheUsersProfile) {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  const std::string profile = "c:\\users\\" + Login();
  for (const auto& [name, folder] : {std::pair<std::string, std::string>{"Desktop", profile + "\\Desktop"},
                                     {"Programs", profile + "\\Start Menu\\Programs"}}) {
    const auto value = machine().ReadRegistryValue(key, name);
    ASSERT_TRUE(value) << name;
    EXPECT_EQ(value->data.substr(0, value->data.find('\0')), folder);
  }
}

// A second preparation reuses folders that exist in another letter case
// instead of making look-alikes beside them.
TEST_F(HostTest, PreparingAgainReusesFoldersInAnyCase) {
  const fs::path c = root_ / "drive_c";
  fs::rename(c / "users", c / "Users");
  fs::rename(c / "Users" / Login() / "Desktop", c / "Users" / Login() / "DESKTOP");
  posix::PrepareMachineRoot(root_);
  std::vector<std::string> top;
  for (const auto& e : fs::directory_iterator(c)) top.push_back(e.path().filename().string());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"Users", "windows"}));
  EXPECT_FALSE(fs::exists(c / "Users" / Login() / "Desktop"));
  EXPECT_TRUE(fs::is_directory(c / "Users" / Login() / "DESKTOP"));
}

TEST_F(HostTest, HostPathOfResolvesLikeTheFileSystem) {
  const fs::path c = root_ / "drive_c";
  EXPECT_EQ(HostPathOf(root_, "C:\\WINDOWS\\SYSTEM32"), c / "windows" / "system32");
  EXPECT_EQ(HostPathOf(root_, "c:\\Windows\\New\\Thing.txt"), c / "windows" / "New" / "Thing.txt");
  EXPECT_EQ(HostPathOf(root_, "c:\\"), c);
  EXPECT_EQ(HostPathOf(root_, "z:\\usr\\bin"), fs::path("/usr/bin"));
  EXPECT_EQ(HostPathOf(root_, "d:\\x"), std::nullopt);
  EXPECT_EQ(HostPathOf(root_, "c:\\a|b"), std::nullopt);
}

}  // namespace
