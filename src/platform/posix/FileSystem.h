// The Windows file system stood in by a machine root on the host: drive c:
// is <root>/drive_c, z: the host's "/". Names compare without regard to
// letter case and keep the case they were made with; the read-only attribute
// is a missing owner-write bit and binds root as well.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/posix/NameIndex.h"
#include "platform/posix/PathMap.h"
#include "platform/posix/UniqueFd.h"

namespace platform::posix {

// What a write puts into a file: bytes in memory, and where the same bytes
// lie in another file (`file` -1 when nowhere), to be copied from there;
// `seen`, when set, receives every piece as it is written.
struct WriteBytes {
  const void* data = nullptr;
  std::size_t size = 0;
  int file = -1;
  off_t offset = 0;
  ByteSink* seen = nullptr;
};

class PosixFileSystem : public FileSystem {
 public:
  // `programFile` is the file the resources' file offsets refer to: the
  // running program's own, unless a test says otherwise.
  explicit PosixFileSystem(const std::filesystem::path& machineRoot,
                           std::filesystem::path programFile = "/proc/self/exe");

  bool DirectoryExists(const std::string& path) const override;
  bool FileExists(const std::string& path) const override;
  WinError CreateFolder(const std::string& path) override;
  WinError WriteNewFile(const std::string& path, const void* data, std::size_t size) override;
  WinError WriteNewFileFrom(const std::string& path, const ResourceView& resource,
                            ByteSink& written) override;
  WinError RemoveFile(const std::string& path) override;
  WinError RenameFile(const std::string& from, const std::string& to) override;
  BusyFiles FindBusy(const std::vector<std::string>& paths) const override;
  std::string CurrentFolder() const override;
  WinError SetCurrentFolder(const std::string& path) override;
  std::string FullPath(const std::string& path) const override;
  WinError ListDirectory(const std::string& path, std::vector<DirEntry>& out) const override;
  std::vector<std::string> LogicalDrives() const override;

  // The host path a Windows path names, in the stored case of every name
  // that exists; nothing when the path is invalid or on an absent drive.
  std::optional<std::string> HostPathOf(const std::string& path) const;

 private:
  // A Windows path found on the host.
  struct Located {
    std::string folder;         // host folder that holds (or would hold) the last name
    std::string name;           // the last name, stored case when it exists; "" for a root
    std::string givenName;      // the last name as the caller wrote it
    bool folderExists = false;  // every folder above the last name exists
    bool exists = false;        // the last name exists (as a file, folder or link)
    bool trailingSeparator = false;
    struct stat info {};  // of the path, links followed where they lead somewhere
    std::string Host() const { return name.empty() ? folder : JoinHost(folder, name); }
    bool IsDirectory() const { return exists && S_ISDIR(info.st_mode); }
  };

  // A file path taken with every name as written: the host folder and the
  // last name, for the write's fast path.
  struct AsWritten {
    std::string folder;
    std::string name;
  };

  WinError Locate(const std::string& path, Located& out) const;
  std::optional<AsWritten> AsWrittenOf(const std::string& path) const;
  WinError Write(const std::string& path, const WriteBytes& bytes);
  std::optional<WinError> WriteAsWritten(const AsWritten& target, const WriteBytes& bytes);
  std::optional<WinPath> Parse(const std::string& path) const;
  int HeldFolder(const std::string& folder, const struct stat& info);
  WinError WriteOpened(const Located& target, const WriteBytes& bytes);
  int ProgramFile() const;
  WinError RenameLocated(const Located& from, const Located& to);

  // The folder the last write went into, held open so that the next write
  // into it opens its name relative to it: one step of lookup, not a walk.
  struct Held {
    std::string path;
    UniqueFd fd;
    dev_t dev = 0;
    ino_t ino = 0;
  };

  DriveMap drives_;
  mutable NameIndex names_;
  std::filesystem::path programFile_;
  mutable std::once_flag programOpened_;
  mutable UniqueFd program_;  // opened at the first copy out of it
  std::mutex heldMutex_;
  Held held_;
};

}  // namespace platform::posix
