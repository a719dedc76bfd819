// The POSIX host: where the machine root lies, what a fresh root holds, and
// how Windows paths map onto it.
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/EmbeddedResources.h"
#include "platform/posix/Host.h"
#include "platform/posix/ProgramFile.h"
#include "support/TestSupport.h"
#include "support/posix/PosixMachine.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform::posix::HostPathOf;

// Checks where the machine root goes by default, what a prepared root contains, which errors stop
// its making, and how Windows paths map onto it. The HostTest cases start from a prepared root and
// host; some then change that root from the host side and prepare it again, or try to make a host
// where it must fail. Changes to the environment go through ScopedEnv and end with its scope. The
// last test compares embedded resources with the bytes of the running program's own file.
std::string Login() { return getpwuid(getuid())->pw_name; }

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnv {
 public:
  // The old value is copied before the change, since the text getenv points to may not outlast
  // setenv. A null value clears the variable, whereas an empty string sets it to empty, which the
  // tests treat as a separate case.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // No saved value means the variable was unset before, so it is removed again rather than left
  // empty.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultMachineRootTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // Only an absolute XDG_DATA_HOME is used; unset, empty and relative ones all lead to
  // .local/share under HOME.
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
  // With both variables unset the home folder comes from the user's password entry. The pair made
  // in the loop is already undone here.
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
  for (const auto& [name, folder] :
       {std::pair<std::string, std::string>{"Desktop", profile + "\\Desktop"},
        {"Programs", profile + "\\Start Menu\\Programs"}}) {
    const auto value = machine().ReadRegistryValue(key, name);
    ASSERT_TRUE(value) << name;
    // The registry data may carry its terminating NUL, so the comparison stops at the first one;
    // without a NUL the whole data is compared.
    EXPECT_EQ(value->data.substr(0, value->data.find('\0')), folder);
  }
}

// A second preparation reuses folders that exist in another letter case
// instead of making look-alikes beside them.
TEST_F(HostTest, PreparingAgainReusesFoldersInAnyCase) {
  const fs::path c = root_ / "drive_c";
  fs::rename(c / "users", c / "Users");
  // Goes through "Users" because the rename above has already taken effect.
  fs::rename(c / "Users" / Login() / "Desktop", c / "Users" / Login() / "DESKTOP");
  posix::PrepareMachineRoot(root_);
  std::vector<std::string> top;
  for (const auto& e : fs::directory_iterator(c)) top.push_back(e.path().filename().string());
  std::sort(top.begin(), top.end());
  // A look-alike "users" made beside "Users" would show up as a third entry.
  EXPECT_EQ(top, (std::vector<std::string>{"Users", "windows"}));
  EXPECT_FALSE(fs::exists(c / "Users" / Login() / "Desktop"));
  EXPECT_TRUE(fs::is_directory(c / "Users" / Login() / "DESKTOP"));
}

// The message of the error that making a host on `root` throws.
std::string MakeHostError(const fs::path& root) {
  // Another exception type is not caught and fails the test. The text for no exception matches
  // none of the expected messages, so a host made by mistake fails the comparison too.
  try {
    posix::MakeHost(root, nullptr);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "<nothing thrown>";
}

TEST_F(HostTest, FileInThePlaceOfTheRootStopsWithTheFolderNamed) {
  std::ofstream(root_ / "file") << "x";
  fs::create_directory(root_ / "machine");
  std::ofstream(root_ / "machine" / "drive_c") << "x";
  // The file stands in for the root itself, for the root's parent, and for drive_c inside the
  // root. The message names the root asked for and then the file in the way, which differ in the
  // last two cases.
  struct Case {
    fs::path root;
    fs::path file;
  };
  for (const Case& c :
       {Case{root_ / "file", root_ / "file"}, Case{root_ / "file" / "tovra-setup", root_ / "file"},
        Case{root_ / "machine", root_ / "machine" / "drive_c"}}) {
    EXPECT_EQ(MakeHostError(c.root),
              "Cannot make the folder of the Windows machine " + c.root.string() +
                  ": a file stands in the place of the folder " + c.file.string());
  }
  EXPECT_EQ(testing_support::ReadBytes(root_ / "file"), "x");
}

// A home the user cannot write to. Root writes anywhere, so the making runs
// in a child that gives up root for nobody first.
TEST_F(HostTest, ReadOnlyHomeStopsWithTheFolderAndTheReason) {
  const fs::path home = root_ / "home";
  fs::create_directory(home);
  // After giving up root the child is another user, who must be able to pass through this folder
  // to reach the home inside it.
  fs::permissions(root_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(home, fs::perms::owner_write, fs::perm_options::remove);
  const fs::path machine = home / ".local" / "share" / "tovra-setup";
  const std::string expected =
      "Cannot make the folder of the Windows machine " + machine.string() + ": Permission denied";
  // The child answers through its exit code: 0 for the expected message, 1 for a different one, 2
  // when root could not be given up. It leaves by _exit, so it neither goes on to the remaining
  // tests nor runs the parent's exit handlers.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (getuid() == 0 && setuid(65534) != 0) _exit(2);
    const std::string message = MakeHostError(machine);
    if (message != expected) std::fprintf(stderr, "thrown: %s\n", message.c_str());
    _exit(message == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << ", expected: " << expected;
  // This is the first folder missing on the way to the machine root, so its absence means that
  // nothing was made.
  EXPECT_FALSE(fs::exists(home / ".local"));
  fs::permissions(home, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(HostTest, HostPathOfResolvesLikeTheFileSystem) {
  const fs::path c = root_ / "drive_c";
  EXPECT_EQ(HostPathOf(root_, "C:\\WINDOWS\\SYSTEM32"), c / "windows" / "system32");
  // Parts that exist take their stored case; from the first missing part on, the spelling given is
  // kept, so "Windows" becomes "windows" but "New" stays.
  EXPECT_EQ(HostPathOf(root_, "c:\\Windows\\New\\Thing.txt"), c / "windows" / "New" / "Thing.txt");
  EXPECT_EQ(HostPathOf(root_, "c:\\"), c);
  EXPECT_EQ(HostPathOf(root_, "z:\\usr\\bin"), fs::path("/usr/bin"));
  EXPECT_EQ(HostPathOf(root_, "d:\\x"), std::nullopt);
  // A character no Windows name may hold gives no path at all, just as an unknown drive does.
  EXPECT_EQ(HostPathOf(root_, "c:\\a|b"), std::nullopt);
}

// The resources linked into this test program say where their bytes lie
// in its file, and the bytes read there are theirs.
TEST(ProgramFileOffsetsTest, EmbeddedResourcesLieWhereTheySay) {
  const auto store = posix::WithProgramFileOffsets(MakeEmbeddedResources());
  const std::string program = testing_support::ReadBytes("/proc/self/exe");
  for (const char* name : {"FILE_LST", "ruvodo_exe", "VX240_DEF"}) {
    SCOPED_TRACE(name);
    const auto view = store->Find(name);
    ASSERT_TRUE(view);
    // Checked before the cast, which would turn the -1 of a resource without a place into a huge
    // offset. The bound below then keeps memcmp inside the bytes read.
    ASSERT_GE(view->fileOffset, 0);
    const auto offset = static_cast<std::size_t>(view->fileOffset);
    ASSERT_LE(offset + view->size, program.size());
    EXPECT_EQ(std::memcmp(program.data() + offset, view->data, view->size), 0);
  }
  EXPECT_FALSE(store->Find("NO_SUCH_NAME"));

  // Bytes outside the program's image have no place in its file.
  auto memory = std::make_unique<testing_support::MemoryResourceStore>();
  memory->Add("HEAP", "bytes on the heap");
  // Added as "HEAP" and looked up as "heap": the search ignores letter case.
  const auto heap = posix::WithProgramFileOffsets(std::move(memory))->Find("heap");
  ASSERT_TRUE(heap);
  EXPECT_EQ(heap->fileOffset, -1);
}

}  // namespace
