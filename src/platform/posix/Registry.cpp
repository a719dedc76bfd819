// The per-user registry hive on POSIX, kept as one REGEDIT4 text file that
// every call reads afresh and every change replaces whole.
#include "platform/posix/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <utility>

#include "platform/posix/PosixError.h"
#include "platform/posix/Regedit4.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

namespace platform::posix {

namespace {

using regedit4::Hive;

// The exclusive right to change the store. The lock lives on a file of its
// own because the store itself is replaced by rename on every change.
class StoreLock {
 public:
  // The constructor blocks until the lock is granted and reports failure through Error() instead
  // of throwing, so a caller has to check Error() before it touches the store. The lock file is
  // created on first use and never removed here, so that every writer locks the same file.
  explicit StoreLock(const std::filesystem::path& lockFile)
      : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (!fd_.Valid()) {
      error_ = WinErrorFromErrno(errno);
      return;
    }
    // LOCK_EX waits for other holders, and a signal may interrupt that wait with EINTR. That is no
    // failure, so the call is made again; any other errno ends the attempt.
    while (::flock(fd_.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = WinErrorFromErrno(errno);
        return;
      }
    }
  }

  WinError Error() const { return error_; }

 private:
  UniqueFd fd_;  // closing it drops the lock
  WinError error_ = kErrorSuccess;
};

// Flushes the folder entry, because a rename is recorded in the folder and not in the file that
// was synced before it.
void SyncFolder(const std::filesystem::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());  // best effort: the rename itself is done
}

class RegistryStore : public Registry {
 public:
  explicit RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

  WinError CreateKey(const std::string& path, RegAccess access, RegKey& out) override;
  WinError OpenKey(const std::string& path, RegAccess access, RegKey& out) override;
  WinError SetValue(const RegKey& key, const std::string& name, RegType type,
                    const std::string& data) override;
  WinError QueryValueInfo(const RegKey& key, const std::string& name, RegType& type,
                          std::uint32_t& size) override;
  WinError QueryValue(const RegKey& key, const std::string& name, RegType& type,
                      std::string& data) override;

 private:
  // Appends to the whole file name instead of replacing its extension: "a.reg" gives "a.reg.lock"
  // and "a.reg.new". The result stays in the store's folder, which keeps the rename in Replace
  // within one file system.
  std::filesystem::path Beside(const char* suffix) const {
    return std::filesystem::path(file_.native() + suffix);
  }
  // The read-only attribute: no owner-write bit, which binds root as well.
  bool IsReadOnly() const;
  WinError Load(Hive& hive) const;
  // What opening and making a key both check first, then the hive read.
  WinError LoadForKey(const std::string& path, RegAccess access, Hive& hive) const;
  // Copies the value out, since the hive it is found in lives only for the call.
  WinError FindValue(const RegKey& key, const std::string& name, regedit4::Value& out) const;
  // Locks, reads afresh, applies `change`, then replaces the store.
  WinError Change(const std::function<void(Hive&)>& change) const;
  // Must be called with the StoreLock held, as all writers share one temporary name.
  WinError Replace(const std::string& text) const;

  std::filesystem::path file_;
};

bool RegistryStore::IsReadOnly() const {
  // A store that cannot be examined, above all one that does not exist yet, counts as writable;
  // otherwise the first CreateKey could never make it.
  struct stat st {};
  return ::stat(file_.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Takes no lock. Writers swap the file by rename, so a descriptor opened here keeps reading one
// complete version, old or new, even if a change lands in the middle. `hive` is assigned only on
// success.
WinError RegistryStore::Load(Hive& hive) const {
  UniqueFd fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno != ENOENT) return WinErrorFromErrno(errno);
    hive = Hive();  // no store yet: an empty hive
    return kErrorSuccess;
  }
  std::string text;
  char buffer[65536];
  while (true) {
    // A read may return fewer bytes than asked for, so the loop runs until it returns 0, the end
    // of the file.
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WinErrorFromErrno(errno);
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  auto parsed = regedit4::Parse(text);
  if (!parsed) return kErrorBadRegistryDatabase;
  hive = std::move(*parsed);
  return kErrorSuccess;
}

// The hive is loaded after the lock is taken, so changes made by another process in the meantime
// are kept. Loading before it would let two writers start from the same text, and the later rename
// would drop the earlier change. A text that does not parse stops the change here, and the file is
// left as it was.
WinError RegistryStore::Change(const std::function<void(Hive&)>& change) const {
  StoreLock lock(Beside(".lock"));
  if (lock.Error() != kErrorSuccess) return lock.Error();
  if (IsReadOnly()) return kErrorAccessDenied;
  Hive hive;
  if (WinError error = Load(hive); error != kErrorSuccess) return error;
  change(hive);
  return Replace(regedit4::Format(hive));
}

WinError RegistryStore::Replace(const std::string& text) const {
  // One name for the new text, used only under the lock: a writer killed
  // before its rename leaves at most this one file, which the next overwrites.
  const std::string tempName = Beside(".new").native();
  // O_TRUNC clears what a killed writer left behind, and O_NOFOLLOW makes the open fail if the
  // name is a symbolic link. Mode 0600 stays in force when there is no store yet to copy a mode
  // from.
  UniqueFd fd(
      ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Valid()) return WinErrorFromErrno(errno);
  std::size_t written = 0;
  WinError error = WriteAll(fd.Get(), text.data(), text.size(), written);
  struct stat st {};
  if (error == kErrorSuccess && ::stat(file_.c_str(), &st) == 0) {
    ::fchmod(fd.Get(), st.st_mode & 07777);  // keep the store's mode
  }
  // The data has to reach the disk before the rename; in the other order a crash could leave the
  // store's name on an incomplete file.
  if (error == kErrorSuccess && ::fsync(fd.Get()) != 0) error = WinErrorFromErrno(errno);
  // Closing can report a late write error, so it comes before the rename. An earlier error is kept
  // in preference to this one.
  if (int closeError = fd.Close(); closeError != 0 && error == kErrorSuccess) {
    error = WinErrorFromErrno(closeError);
  }
  if (error == kErrorSuccess && ::rename(tempName.c_str(), file_.c_str()) != 0) {
    error = WinErrorFromErrno(errno);
  }
  if (error != kErrorSuccess) {
    ::unlink(tempName.c_str());
    return error;
  }
  SyncFolder(file_.parent_path().empty() ? "." : file_.parent_path());
  return kErrorSuccess;
}

// AllAccess to a read-only store is refused when the key is opened, not only at the first
// SetValue.
WinError RegistryStore::LoadForKey(const std::string& path, RegAccess access, Hive& hive) const {
  if (!regedit4::IsValidKeyPath(path)) return kErrorInvalidParameter;
  if (access == RegAccess::AllAccess && IsReadOnly()) return kErrorAccessDenied;
  return Load(hive);
}

WinError RegistryStore::CreateKey(const std::string& path, RegAccess access, RegKey& out) {
  Hive hive;
  if (WinError error = LoadForKey(path, access, hive); error != kErrorSuccess) return error;
  // This first look is made without the lock, so an existing key costs no write. If another
  // process makes the key before Change gets the lock, Ensure simply finds it in the freshly
  // loaded hive.
  if (hive.Find(path) == nullptr) {
    WinError error = Change([&path](Hive& h) { h.Ensure(path); });
    if (error != kErrorSuccess) return error;
  }
  out = RegKey(path, access);
  return kErrorSuccess;
}

WinError RegistryStore::OpenKey(const std::string& path, RegAccess access, RegKey& out) {
  Hive hive;
  if (WinError error = LoadForKey(path, access, hive); error != kErrorSuccess) return error;
  if (hive.Find(path) == nullptr) return kErrorFileNotFound;
  out = RegKey(path, access);
  return kErrorSuccess;
}

WinError RegistryStore::SetValue(const RegKey& key, const std::string& name, RegType type,
                                 const std::string& data) {
  if (!key.IsOpen()) return kErrorInvalidHandle;
  if (key.Access() != RegAccess::AllAccess) return kErrorAccessDenied;
  if (!regedit4::IsValidValueName(name)) return kErrorInvalidParameter;
  // A key that vanished from the file since it was opened (an edit by hand)
  // is made again rather than losing the value.
  return Change([&](Hive& h) { h.Ensure(key.Path()).Set(name, type, data); });
}

// A missing key and a missing value both give kErrorFileNotFound, which is the one result
// SeedValue acts on. `out` is untouched on failure.
WinError RegistryStore::FindValue(const RegKey& key, const std::string& name,
                                  regedit4::Value& out) const {
  if (!key.IsOpen()) return kErrorInvalidHandle;
  Hive hive;
  if (WinError error = Load(hive); error != kErrorSuccess) return error;
  const regedit4::Key* stored = hive.Find(key.Path());
  const regedit4::Value* value = stored ? stored->Find(name) : nullptr;
  if (value == nullptr) return kErrorFileNotFound;
  out = *value;
  return kErrorSuccess;
}

WinError RegistryStore::QueryValueInfo(const RegKey& key, const std::string& name, RegType& type,
                                       std::uint32_t& size) {
  std::string data;
  const WinError error = QueryValue(key, name, type, data);
  // The size counts stored bytes, a REG_SZ's NUL included: a text of 6 characters written by
  // SeedValue reports 7.
  if (error == kErrorSuccess) size = static_cast<std::uint32_t>(data.size());
  return error;
}

WinError RegistryStore::QueryValue(const RegKey& key, const std::string& name, RegType& type,
                                   std::string& data) {
  regedit4::Value value;
  if (WinError error = FindValue(key, name, value); error != kErrorSuccess) return error;
  type = value.type;
  data = std::move(value.data);
  return kErrorSuccess;
}

void SeedValue(Registry& registry, const RegKey& key, const std::string& name,
               const std::string& folder) {
  RegType type{};
  std::uint32_t size = 0;
  // Only "not found" leads to a write. Any other error, such as a store that does not parse,
  // leaves the value alone, because it may well exist.
  if (registry.QueryValueInfo(key, name, type, size) == kErrorFileNotFound) {
    registry.SetValue(key, name, RegType::Sz, folder + '\0');
  }
}

}  // namespace

// Only records the path; the file is first touched when a method is called.
std::unique_ptr<Registry> MakeRegistryStore(const std::filesystem::path& storeFile) {
  return std::make_unique<RegistryStore>(storeFile);
}

void SeedShellFolders(Registry& registry, const std::string& desktop, const std::string& programs) {
  RegKey key;
  // CreateKey also opens a key that is already there, so this runs unchanged on every start.
  if (registry.CreateKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                         RegAccess::AllAccess, key) != kErrorSuccess) {
    return;
  }
  SeedValue(registry, key, "Desktop", desktop);
  SeedValue(registry, key, "Programs", programs);
}

}  // namespace platform::posix
