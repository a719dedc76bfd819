// The Windows file system stood in by a machine root on the host: drive c:
// is <root>/drive_c, z: the host's "/". Names compare without regard to
// letter case and keep the case they were made with; the read-only attribute
// is a missing owner-write bit and binds root as well.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/posix/NameIndex.h"
#include "platform/posix/PathMap.h"

namespace platform::posix {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(const std::filesystem::path& machineRoot);

  bool DirectoryExists(const std::string& path) const override;
  bool FileExists(const std::string& path) const override;
  WinError CreateFolder(const std::string& path) override;
  WinError WriteNewFile(const std::string& path, const void* data, std::size_t size) override;
  WinError RemoveFile(const std::string& path) override;
  WinError RenameFile(const std::string& from, const std::string& to) override;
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
    struct stat info {};        // of the path, links followed where they lead somewhere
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
  std::optional<WinError> WriteAsWritten(const AsWritten& target, const void* data,
                                         std::size_t size);
  std::optional<WinPath> Parse(const std::string& path) const;
  WinError WriteOpened(const Located& target, const void* data, std::size_t size);
  WinError RenameLocated(const Located& from, const Located& to);

  DriveMap drives_;
  mutable NameIndex names_;
};

}  // namespace platform::posix
