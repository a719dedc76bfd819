// The Windows file system itself, through its ANSI calls: Windows has the
// rules the program leans on (case, read-only files, renames that never
// replace), so the port passes every path through as written.
#pragma once
#include "platform/FileSystem.h"
#include "platform/win32/Handles.h"

namespace platform::win32 {

class Win32FileSystem : public FileSystem {
 public:
  Win32FileSystem();
  bool DirectoryExists(const std::string& path) const override;
  bool FileExists(const std::string& path) const override;
  WinError CreateFolder(const std::string& path) override;
  WinError CreateFolderWide(const std::u16string& path) override;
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

 private:
  // The program's own file, out of which resources are copied; invalid
  // when it could not be opened.
  UniqueFile program_;
};

}  // namespace platform::win32
