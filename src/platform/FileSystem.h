// The file system as the program sees it: every path is a Windows path text
// ("c:\Program Files\x", "\x", "x"); only the port turns it into a host path.
// Results are Windows error codes (0 = success), as the calls stood in for.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/AnsiText.h"
#include "platform/ResourceStore.h"
#include "platform/WinError.h"

namespace platform {

struct DirEntry {
  std::string name;  // as stored, letter case kept
  bool isDirectory = false;
  // Left out of the lists a user is shown: on Windows the hidden or system
  // attribute, on POSIX a name that starts with a full stop.
  bool hidden = false;
};

// What another program holds of a set of files.
struct BusyFiles {
  std::vector<std::string> programs;  // the programs the system names, as it names them
  std::vector<std::string> files;     // the files found held, when no program is named
  bool Any() const { return !programs.empty() || !files.empty(); }
};

// Receives, in order, every piece of bytes a write puts into a file, as it
// goes: the unpacking's digest of what it installs.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Add(const void* data, std::size_t size) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // GetFileAttributesA reporting the directory attribute. False for "".
  virtual bool DirectoryExists(const std::string& path) const = 0;
  virtual bool FileExists(const std::string& path) const = 0;
  // CreateDirectoryA: one level; fails when it exists or the parent is missing.
  virtual WinError CreateFolder(const std::string& path) = 0;
  // CreateDirectoryW: the same for a path in UTF-16, which may name what the
  // ANSI code page cannot. A port whose ANSI texts spell everything converts.
  virtual WinError CreateFolderWide(const std::u16string& path) {
    return CreateFolder(WideToAnsi(path));
  }
  // CreateFileA(CREATE_ALWAYS, no sharing) + one WriteFile + CloseHandle.
  // Fewer bytes written than asked is a failure (disk full, size limit).
  virtual WinError WriteNewFile(const std::string& path, const void* data, std::size_t size) = 0;
  // WriteNewFile of a resource's bytes, under the same rules, each piece
  // handed to `written` as it is written: the very bytes that go into the
  // file, so that a port copying straight out of the program's file (where
  // the resource lies) hands over what it read there, not the memory. The
  // others write from the resource's memory.
  virtual WinError WriteNewFileFrom(const std::string& path, const ResourceView& resource,
                                    ByteSink& written) {
    written.Add(resource.data, resource.size);
    return WriteNewFile(path, resource.data, resource.size);
  }
  // DeleteFileA: files only; a read-only file is refused.
  virtual WinError RemoveFile(const std::string& path) = 0;
  // MoveFileA: never replaces; fails when the new name exists in any case.
  virtual WinError RenameFile(const std::string& from, const std::string& to) = 0;
  // Which of `paths` another program holds so that they could not be
  // written, deleted or renamed now. Windows asks the Restart Manager
  // (rstrtmgr.dll from the system folder, loaded when first asked), which
  // names the programs; where it is missing or names none, each existing
  // file is opened for writing and deleting without sharing, and those
  // refused with a sharing violation are the busy ones. The POSIX port has
  // no sharing modes; what it has is its own writers' lock (see WriteNewFile),
  // tried the same way.
  virtual BusyFiles FindBusy(const std::vector<std::string>& paths) const = 0;
  // GetCurrentDirectoryA / SetCurrentDirectoryA.
  virtual std::string CurrentFolder() const = 0;
  virtual WinError SetCurrentFolder(const std::string& path) = 0;
  // GetFullPathNameA: the absolute Windows form of a path text.
  virtual std::string FullPath(const std::string& path) const = 0;
  // The entries of a folder (without "." and ".."), for the folder dialog,
  // in the order the VCL's directory list shows names: on Windows the
  // user's locale without regard to case (CompareStringA, names read in the
  // ANSI code page), on POSIX the folded names byte by byte.
  virtual WinError ListDirectory(const std::string& path, std::vector<DirEntry>& out) const = 0;
  // The roots of the drives the machine has, such as "c:\".
  virtual std::vector<std::string> LogicalDrives() const = 0;
};

}  // namespace platform
