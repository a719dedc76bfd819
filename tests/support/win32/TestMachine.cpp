// The Win32 port's test machine: the machine Wine gives the test program,
// a prefix made for this program alone (tests/wine/run-in-wine.sh). Drive
// c: and the current user's hive are the system's own, so the machine takes
// a snapshot of c: when it is made and puts back what the test changed
// when it goes: names it made are removed, the program's registry keys are
// deleted and the shell-folder values restored.
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/win32/Handles.h"
#include "platform/win32/Host.h"
#include "platform/win32/Registry.h"
#include "platform/win32/WindowsSupport.h"
#include "support/ForwardingFileSystem.h"
#include "support/win32/RegistryGuard.h"
#include "support/win32/ShellLinkReader.h"
// After windows.h: the shell's folders.
#include <shlobj.h>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// The keys of the program and of the tests; gone before each test.
constexpr const char* kTestKeys[] = {
    "Software\\Tovra", "Software\\Probe", "SOFTWARE\\Borland", "K", "A", "Types", "Shared"};
// Where tests make keys: any key made below these goes after the test.
constexpr const char* kKeyParents[] = {"", "Software"};
constexpr char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::int64_t Join(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
}

// Every name below `folder` (a Windows path ending in "\"), with its kind,
// and a file's size and last write (FILETIME). The system's own folders
// under c:\windows are taken as names only: tests make names right below
// c:\windows, never inside the system's folders, and Wine keeps thousands
// of files there.
void Scan(const std::string& folder, TestMachine::DriveSnapshot& names) {
  WIN32_FIND_DATAA found{};
  platform::win32::UniqueFind find(FindFirstFileA((folder + "*").c_str(), &found));
  if (!find.Valid()) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const std::string path = folder + name;
    auto& stamp = names[path];
    stamp.folder = isFolder;
    if (!isFolder) {
      stamp.size = static_cast<std::uint64_t>(Join(found.nFileSizeHigh, found.nFileSizeLow));
      stamp.written =
          Join(found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime);
    }
    if (isFolder && !isLink && _stricmp(folder.c_str(), "c:\\windows\\") != 0) {
      Scan(path + "\\", names);
    }
  } while (FindNextFileA(find.Get(), &found));
}

// The names in `now` that were not there `before`.
TestMachine::DriveSnapshot MadeSince(TestMachine::DriveSnapshot now,
                                     const TestMachine::DriveSnapshot& before) {
  std::erase_if(now, [&before](const auto& entry) { return before.count(entry.first) != 0; });
  return now;
}

// Removes a name the test made, read-only or not; folders after their contents.
void RemoveMade(const std::string& path, bool isFolder) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (isFolder) {
    RemoveDirectoryA(path.c_str());
  } else {
    DeleteFileA(path.c_str());
  }
}

// Makes every missing folder of a Windows path such as c:\users\x\Desktop.
void MakeFolders(const std::string& path) {
  for (std::size_t next = path.find('\\', 3);; next = path.find('\\', next + 1)) {
    CreateDirectoryA(path.substr(0, next).c_str(), nullptr);
    if (next == std::string::npos) break;
  }
}

// Writes a file's first `limit` bytes and then fails as a full disk does:
// CREATE_ALWAYS has emptied the file and WriteFile wrote fewer bytes than
// asked. Windows has no per-process file size limit, so this stands in.
class CutShortFileSystem : public ForwardingFileSystem {
 public:
  CutShortFileSystem(std::unique_ptr<platform::FileSystem> inner, std::size_t limit)
      : ForwardingFileSystem(std::move(inner)), limit_(limit) {}

  platform::WinError WriteNewFile(const std::string& path, const void* data,
                                  std::size_t size) override {
    if (size <= limit_) return inner().WriteNewFile(path, data, size);
    const platform::WinError error = inner().WriteNewFile(path, data, limit_);
    return error != platform::kErrorSuccess ? error : platform::kErrorDiskFull;
  }

 private:
  std::size_t limit_;
};

class OpenFile : public HeldFile {
 public:
  explicit OpenFile(platform::win32::UniqueFile file) : file_(std::move(file)) {}

 private:
  platform::win32::UniqueFile file_;
};

}  // namespace

struct TestMachine::Port {
  std::map<std::string, std::vector<std::string>> keysBefore;   // parent -> subkeys
  std::map<std::string, std::optional<RegValue>> shellFolders;  // value name -> as it was
  std::unique_ptr<win32::RegistryGuard> readOnly;               // while the hive refuses changes
  int emptyHives = 0;  // keys MakeEmptyRegistry made, each "Tovra empty hive <n>"
};

TestMachine::TestMachine() : port_(std::make_unique<Port>()) {
  // The shell writes the Shell Folders values afresh, from User Shell
  // Folders, the first time a process resolves the desktop, which
  // IShellLinkA::SetPath does: settled here, before the values are saved,
  // so that values a test sets are not undone under it.
  IShellFolder* desktop = nullptr;
  if (SUCCEEDED(SHGetDesktopFolder(&desktop))) desktop->Release();
  for (const char* key : kTestKeys) RegDeleteTreeA(HKEY_CURRENT_USER, key);
  for (const char* name : {"Desktop", "Programs"}) {
    auto value = ReadRegistryValue(kShellFolders, name);
    port_->shellFolders[name] = value;
    if (value && value->type == platform::RegType::Sz) MakeFolders(value->data.c_str());
  }
  for (const char* parent : kKeyParents) port_->keysBefore[parent] = win32::SubkeysOf(parent);
  before_ = DriveC();
}

TestMachine::~TestMachine() {
  port_->readOnly.reset();
  for (const auto& [parent, before] : port_->keysBefore) {
    for (const std::string& name : win32::SubkeysOf(parent)) {
      if (std::find(before.begin(), before.end(), name) != before.end()) continue;
      RegDeleteTreeA(HKEY_CURRENT_USER, (parent.empty() ? name : parent + "\\" + name).c_str());
    }
  }
  win32::RestoreValues(kShellFolders, port_->shellFolders);
  // Reverse order: a folder's contents sort after the folder itself.
  const DriveSnapshot made = MadeSince(DriveC(), before_);
  for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveMade(it->first, it->second.folder);
  EXPECT_TRUE(MadeSince(DriveC(), before_).empty()) << "names the test made are left behind";
}

platform::Host TestMachine::MakeHost(std::unique_ptr<platform::ResourceStore> resources) const {
  return platform::win32::MakeHost(std::move(resources));
}

fs::path TestMachine::HostPath(const std::string& windowsPath) const {
  // Wine knows drives c: and z: and whatever the prefix maps; the others are absent.
  if (windowsPath.size() < 2 || windowsPath[1] != ':') return fs::path(windowsPath);
  const std::string root = windowsPath.substr(0, 2) + "\\";
  if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return {};
  return fs::path(windowsPath);
}

void TestMachine::MakeReadOnly(const std::string& windowsPath) const {
  const DWORD attributes = GetFileAttributesA(windowsPath.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << windowsPath;
  ASSERT_TRUE(SetFileAttributesA(windowsPath.c_str(), attributes | FILE_ATTRIBUTE_READONLY));
}

std::string TestMachine::MakeHiddenFolder(const std::string& parent,
                                          const std::string& name) const {
  const std::string path = parent + "\\" + name;
  EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
  EXPECT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN)) << path;
  return name;
}

void TestMachine::MakeRegistryReadOnly() const {
  if (!port_->readOnly) port_->readOnly = std::make_unique<win32::RegistryGuard>();
}

std::unique_ptr<platform::Registry> TestMachine::MakeEmptyRegistry() const {
  // A key of the hive's root: the destructor deletes it with the test's keys.
  const std::string name = "Tovra empty hive " + std::to_string(++port_->emptyHives);
  HKEY root = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &root, nullptr),
            ERROR_SUCCESS)
      << name;
  return platform::win32::MakeRegistryOn(root);
}

int TestMachine::RunWithWritesCutShort(platform::Host& host, std::size_t bytes,
                                       const std::function<int()>& run) const {
  auto cutShort = std::make_unique<CutShortFileSystem>(std::move(host.files), bytes);
  CutShortFileSystem& front = *cutShort;
  host.files = std::move(cutShort);
  struct PutBack {
    platform::Host& host;
    CutShortFileSystem& front;
    ~PutBack() { host.files = front.Release(); }
  } putBack{host, front};
  return run();
}

std::unique_ptr<HeldFile> TestMachine::HoldWithoutSharing(const std::string& windowsPath) const {
  platform::win32::UniqueFile file(CreateFileA(windowsPath.c_str(), GENERIC_READ,
                                               0 /* no sharing */, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return nullptr;
  return std::make_unique<OpenFile>(std::move(file));
}

std::optional<RegValue> TestMachine::ReadRegistryValue(const std::string& keyPath,
                                                       const std::string& name) const {
  return win32::ReadValue(keyPath, name);
}

LinkFields TestMachine::ReadShellLink(const std::string& windowsPath) const {
  return win32::ReadShellLink(windowsPath);
}

TestMachine::DriveSnapshot TestMachine::DriveC() const {
  DriveSnapshot names;
  Scan("c:\\", names);
  return names;
}

std::map<std::string, std::string> TestMachine::RegistryListing() const {
  return win32::HiveListing();
}

}  // namespace testing_support
