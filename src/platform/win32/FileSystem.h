// The Windows file system itself, through its ANSI calls: Windows has the
// rules the program leans on (case, read-only files, renames that never
// replace), so the port passes every path through as written.
#pragma once
#include <mutex>

#include "platform/FileSystem.h"
#include "platform/win32/Handles.h"

namespace platform::win32 {

class Win32FileSystem : public FileSystem {
 public:
  bool DirectoryExists(const std::string& path) const override;
  bool FileExists(const std::string& path) const override;
  WinError CreateFolder(const std::string& path) override;
  WinError WriteNewFile(const std::string& path, const void* data, std::size_t size) override;
  WinError WriteNewFileFrom(const std::string& path, const ResourceView& resource) override;
  WinError RemoveFile(const std::string& path) override;
  WinError RenameFile(const std::string& from, const std::string& to) override;
  std::string CurrentFolder() const override;
  WinError SetCurrentFolder(const std::string& path) override;
  std::string FullPath(const std::string& path) const override;
  WinError ListDirectory(const std::string& path, std::vector<DirEntry>& out) const override;
  std::vector<std::string> LogicalDrives() const override;

 private:
  // The program's own file, opened for reading at the first resource copied
  // out of it; invalid when it cannot be opened.
  HANDLE ProgramFile();

  std::once_flag programOpened_;
  UniqueFile program_;
};

}  // namespace platform::win32
