// The POSIX port's test machine: a machine root of its own under the
// system's temporary folder, removed afterwards and checked gone.
#include "support/TestMachine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/CaseFold.h"
#include "platform/posix/Host.h"
#include "platform/posix/Regedit4.h"
#include "platform/posix/Registry.h"
#include "platform/posix/UniqueFd.h"
#include "support/TestSupport.h"
#include "support/posix/LnkInfo.h"
#include "support/posix/PosixMachine.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Gives the Windows spelling of a host path below drive_c, in its stored letter case:
// drive_c/w/a.txt becomes c:\w\a.txt.
std::string WindowsNameOf(const fs::path& driveC, const fs::path& path) {
  std::error_code ec;
  std::string name = "c:\\" + fs::relative(path, driveC, ec).string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

class LockedFile : public HeldFile {
 public:
  explicit LockedFile(platform::posix::UniqueFd fd) : fd_(std::move(fd)) {}

 private:
  platform::posix::UniqueFd fd_;  // closing it drops the lock
};

}  // namespace

struct TestMachine::Port {
  fs::path root;
  int emptyHives = 0;  // stores MakeEmptyRegistry made, each on a file of its own
};

TestMachine::TestMachine() : port_(std::make_unique<Port>()) {
  // mkdtemp overwrites the six X's in place, so this must be a writable string; afterwards it
  // holds the real folder's path.
  std::string tmpl = (fs::temp_directory_path() / "tovra-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  port_->root = tmpl;
  platform::posix::PrepareMachineRoot(port_->root);
  // Taken after the root is prepared, so that the folders a new machine starts with do not count
  // as changes.
  before_ = DriveC();
}

TestMachine::~TestMachine() {
  // Tests leave read-only files behind; give write back so the tree can go.
  std::error_code ec;
  // The calls in this clean-up take an error code, so that a file which cannot be changed or
  // removed does not throw out of the destructor. The check at the end turns a leftover root into
  // a test failure instead.
  for (auto it = fs::recursive_directory_iterator(port_->root, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
  }
  fs::remove_all(port_->root, ec);
  EXPECT_FALSE(fs::exists(port_->root)) << port_->root;
}

platform::Host TestMachine::MakeHost(std::unique_ptr<platform::ResourceStore> resources) const {
  return platform::posix::MakeHost(port_->root, std::move(resources));
}

fs::path TestMachine::HostPath(const std::string& windowsPath) const {
  return platform::posix::HostPathOf(port_->root, windowsPath).value_or(fs::path{});
}

void TestMachine::MakeReadOnly(const std::string& windowsPath) const {
  // Takes away the three write bits and leaves the rest: mode 0644 becomes 0444.
  fs::permissions(HostPath(windowsPath),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

std::string TestMachine::MakeHiddenFolder(const std::string& parent,
                                          const std::string& name) const {
  // Only the last folder is made, so `parent` must exist already. With c:\w and x this makes
  // c:\w\.x and returns ".x".
  fs::create_directory(HostPath(parent + "\\." + name));
  return "." + name;
}

void TestMachine::MakeRegistryReadOnly() const {
  fs::permissions(posix::RegistryFile(*this),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

std::unique_ptr<platform::Registry> TestMachine::MakeEmptyRegistry() const {
  // Counting up first gives empty-1.reg, empty-2.reg and so on. The files lie beside drive_c, so
  // DriveC does not list them, and they go when the root is removed.
  const std::string name = "empty-" + std::to_string(++port_->emptyHives) + ".reg";
  return platform::posix::MakeRegistryStore(port_->root / name);
}

int TestMachine::RunWithWritesCutShort(platform::Host&, std::size_t bytes,
                                       const std::function<int()>& run) const {
  // The child gets a copy of the memory but shares the files on disk, so the parent sees what
  // `run` wrote there. The exit status carries its result, with 254 kept for an exception and 255
  // for a limit that could not be set.
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return 255;
  }
  if (child == 0) {
    // Nothing may leave the child but its exit status: not even an
    // exception, which would run the rest of the test program here.
    try {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      // Sets the soft and the hard limit alike, for every file the child writes. With 10 bytes, a
      // write of 25 to a new file stores the first 10, and the next one fails.
      const rlimit limit{bytes, bytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(255);
      // _exit runs no destructors or exit handlers. A normal exit could run clean-up meant for the
      // parent, which still needs the machine's files.
      _exit(run());
    } catch (...) {
      _exit(254);
    }
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 254) << "the child could not report";
  return WEXITSTATUS(status);
}

std::unique_ptr<HeldFile> TestMachine::HoldWithoutSharing(const std::string& windowsPath) const {
  platform::posix::UniqueFd fd(::open(HostPath(windowsPath).c_str(), O_RDONLY | O_CLOEXEC));
  // The lock belongs to this one opening of the file, so it also conflicts with a lock asked for
  // through another opening in the same process. It holds back only code that asks for a lock
  // itself. Without LOCK_NB the call waits while someone else has the file locked.
  if (!fd.Valid() || ::flock(fd.Get(), LOCK_EX) != 0) return nullptr;
  return std::make_unique<LockedFile>(std::move(fd));
}

std::optional<RegValue> TestMachine::ReadRegistryValue(const std::string& keyPath,
                                                       const std::string& name) const {
  // A new store on the same file shows what has reached the disk, not what a host's registry
  // object may hold in memory. It is declared before the key, so the key is closed first.
  auto fresh = platform::posix::MakeRegistryStore(posix::RegistryFile(*this));
  platform::RegKey key;
  RegValue value;
  if (fresh->OpenKey(keyPath, platform::RegAccess::Read, key) != platform::kErrorSuccess ||
      fresh->QueryValue(key, name, value.type, value.data) != platform::kErrorSuccess) {
    return std::nullopt;
  }
  return value;
}

LinkFields TestMachine::ReadShellLink(const std::string& windowsPath) const {
  return ReadWithLnkInfo(HostPath(windowsPath));
}

// A folder's time is left out: it moves with every name made in it.
TestMachine::DriveSnapshot TestMachine::DriveC() const {
  const fs::path driveC = port_->root / "drive_c";
  DriveSnapshot names;
  std::error_code ec;
  // With error codes, a missing drive_c gives an empty snapshot rather than an exception.
  for (auto it = fs::recursive_directory_iterator(driveC, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    Stamp& stamp = names[WindowsNameOf(driveC, it->path())];
    stamp.folder = it->is_directory(ec);
    if (stamp.folder) continue;
    stamp.size = it->file_size(ec);
    // A rewrite that keeps the size shows only through this time. The tick count is good for
    // comparing snapshots, not for reading as a date.
    stamp.written = it->last_write_time(ec).time_since_epoch().count();
  }
  return names;
}

std::map<std::string, std::string> TestMachine::RegistryListing() const {
  std::map<std::string, std::string> listing;
  auto hive = platform::posix::regedit4::Parse(ReadBytes(posix::RegistryFile(*this)));
  if (!hive) {
    // An empty map would look like a hive without keys; this entry makes a broken store differ
    // from it in a comparison.
    listing["<store does not parse>"] = "";
    return listing;
  }
  for (std::size_t i = 0; i < hive->Keys().size(); ++i) {
    const std::string key = platform::FoldCase(hive->PathOf(i));
    listing[key] = "<key>";
    for (const auto& value : hive->Keys()[i].Values()) {
      // A value of type 11 with the data x is listed as "11:x", so a change of type alone shows up
      // too.
      listing[key + "\\" + platform::FoldCase(value.name)] =
          std::to_string(static_cast<int>(value.type)) + ":" + value.data;
    }
  }
  return listing;
}

namespace posix {

// The reference points into the machine's own state and must not be used after the machine is
// destroyed.
const fs::path& MachineRoot(const TestMachine& machine) { return machine.port().root; }

// The read-only switch, the value reader and the listing all go through this path, so it has to
// name the very file that the host's registry store keeps.
fs::path RegistryFile(const TestMachine& machine) {
  return MachineRoot(machine) / "HKEY_CURRENT_USER.reg";
}

}  // namespace posix

}  // namespace testing_support
