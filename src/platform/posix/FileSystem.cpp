// The port's file system: Windows path texts resolved on the machine root,
// with the Windows rules the program leans on (case-insensitive names,
// read-only files that bind root, renames that never replace).
#include "platform/posix/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/posix/PosixError.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

namespace platform::posix {

namespace {

bool IsDirectoryAt(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the name exists, and what it is: a link is followed where it
// leads somewhere, and taken as itself where it dangles.
bool StatName(const std::string& host, struct stat& info) {
  return ::stat(host.c_str(), &info) == 0 || ::lstat(host.c_str(), &info) == 0;
}

// The read-only attribute. Root's writes ignore the mode bits, so the port
// checks the bit itself before it writes or deletes.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// Windows refuses to delete or rename a file that another holds open
// without sharing; the port's writers hold an exclusive flock while they
// write. The lock is kept (in `lock`) until the change is made.
WinError LockForChange(const std::string& host, UniqueFd& lock) {
  lock.Reset(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!lock.Valid()) return kErrorSuccess;  // unreadable: the change itself will tell
  if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    return kErrorSharingViolation;
  }
  return kErrorSuccess;
}

// The piece a write moves at a time: read into a buffer that stays in the
// processor's cache, handed to the write's sink, and written out of it.
constexpr std::size_t kCopyPiece = 256 * 1024;

// Up to `size` bytes of `file` from `offset`: fewer only where the file ends.
WinError ReadAt(int file, unsigned char* into, std::size_t size, off_t offset, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t read = ::pread(file, into + got, size - got, offset + static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return WinErrorFromErrno(errno);
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  return kErrorSuccess;
}

// The bytes written piece by piece, each handed to the sink as it goes
// out: read from where they lie in another file when they lie in one
// (the program's pages are then never read in), else from memory. `done`
// as for WriteAll. A file that ends before the bytes do leaves what it
// held written, and fails.
WinError WritePieces(int fd, const WriteBytes& bytes, std::size_t& done) {
  done = 0;
  const auto* memory = static_cast<const unsigned char*>(bytes.data);
  std::vector<unsigned char> buffer(bytes.file >= 0 ? std::min(bytes.size, kCopyPiece) : 0);
  while (done < bytes.size) {
    std::size_t piece = std::min(bytes.size - done, kCopyPiece);
    const unsigned char* from = memory + done;
    bool cut = false;
    if (bytes.file >= 0) {
      std::size_t got = 0;
      const off_t at = bytes.offset + static_cast<off_t>(done);
      if (WinError error = ReadAt(bytes.file, buffer.data(), piece, at, got)) return error;
      cut = got < piece;
      piece = got;
      from = buffer.data();
    }
    if (bytes.seen) bytes.seen->Add(from, piece);
    std::size_t wrote = 0;
    const WinError error = WriteAll(fd, from, piece, wrote);
    done += wrote;
    if (error) return error;
    if (cut) return kErrorWriteFault;
  }
  return kErrorSuccess;
}

constexpr int kOpenExisting = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
constexpr int kOpenNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;

// Opens the file for writing, creating it when the lookup found no such
// name; tells whether it was made. A name made or removed by someone else
// since the lookup gets the other kind of open once.
UniqueFd OpenForWrite(const std::string& host, bool exists, bool& created) {
  UniqueFd fd(::open(host.c_str(), exists ? kOpenExisting : kOpenNew, 0666));
  if (!fd.Valid() && errno == (exists ? ENOENT : EEXIST)) {
    exists = !exists;
    fd.Reset(::open(host.c_str(), exists ? kOpenExisting : kOpenNew, 0666));
  }
  created = fd.Valid() && !exists;
  return fd;
}

// Writes the bytes into a file just opened for writing, and closes it. A
// file this call `created` is new and regular, and nobody else has it yet.
WinError WriteThrough(UniqueFd& fd, bool created, const WriteBytes& bytes) {
  struct stat info {};
  if (!created) {
    if (::fstat(fd.Get(), &info) != 0) return WinErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode) || IsReadOnly(info)) return kErrorAccessDenied;
  }
  // Lock before writing, so that a file another writer holds keeps its bytes.
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return WinErrorFromErrno(errno);
  // An existing file is written over from its start and its tail cut after,
  // not emptied first: ext4 forces a file emptied and rewritten out to disk
  // at close (auto_da_alloc), milliseconds a file when a setup runs again.
  // Either way the file ends holding exactly the bytes written.
  std::size_t written = 0;
  WinError error = bytes.file >= 0 || bytes.seen ? WritePieces(fd.Get(), bytes, written)
                                                : WriteAll(fd.Get(), bytes.data, bytes.size, written);
  const auto end = static_cast<off_t>(written);
  if (!created && info.st_size > end && ::ftruncate(fd.Get(), end) != 0 && !error) {
    error = WinErrorFromErrno(errno);
  }
  if (error) return error;
  return WinErrorFromErrno(fd.Close());
}

// Making a name fails with ENOENT only when a folder above it is missing
// (gone since the lookup, or a drive folder that was never made).
WinError CreationError(int error) {
  return error == ENOENT ? kErrorPathNotFound : WinErrorFromErrno(error);
}

bool ListedBefore(const DirEntry& a, const DirEntry& b) {
  std::string ka = FoldCase(a.name), kb = FoldCase(b.name);
  return ka != kb ? ka < kb : a.name < b.name;
}

}  // namespace

PosixFileSystem::PosixFileSystem(const std::filesystem::path& machineRoot,
                                 std::filesystem::path programFile)
    : drives_(machineRoot), programFile_(std::move(programFile)) {}

int PosixFileSystem::ProgramFile() const {
  std::call_once(programOpened_, [this] {
    program_.Reset(::open(programFile_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  });
  return program_.Get();
}

std::optional<WinPath> PosixFileSystem::Parse(const std::string& path) const {
  if (IsFullyQualified(path)) return ParseFullPath(path, {});
  return ParseFullPath(path, CurrentFolder());
}

WinError PosixFileSystem::Locate(const std::string& path, Located& out) const {
  out = Located{};
  auto parsed = Parse(path);
  if (!parsed) return kErrorPathNotFound;
  for (const auto& name : parsed->names) {
    if (!IsValidName(name)) return kErrorInvalidName;
  }
  std::string folder = parsed->drive != 0 ? drives_.DriveRoot(parsed->drive) : std::string{};
  if (folder.empty()) return kErrorPathNotFound;
  out.trailingSeparator = parsed->trailingSeparator;
  if (parsed->names.empty()) {
    out.folder = folder;
    out.folderExists = true;
    out.exists = StatName(folder, out.info);
    return kErrorSuccess;
  }
  bool found = true;
  for (std::size_t i = 0; i + 1 < parsed->names.size(); ++i) {
    const std::string& name = parsed->names[i];
    if (found) {
      folder = JoinHost(folder, names_.Find(folder, name).value_or(name));
      found = IsDirectoryAt(folder);
    } else {
      folder = JoinHost(folder, name);
    }
  }
  out.folder = std::move(folder);
  out.givenName = parsed->names.back();
  out.folderExists = found;
  auto stored = found ? names_.Find(out.folder, out.givenName) : std::nullopt;
  out.name = stored.value_or(out.givenName);
  out.exists = stored && StatName(out.Host(), out.info);
  return kErrorSuccess;
}

std::optional<std::string> PosixFileSystem::HostPathOf(const std::string& path) const {
  Located target;
  if (Locate(path, target) != kErrorSuccess) return std::nullopt;
  return target.Host();
}

bool PosixFileSystem::DirectoryExists(const std::string& path) const {
  Located target;
  return Locate(path, target) == kErrorSuccess && target.IsDirectory();
}

BusyFiles PosixFileSystem::FindBusy(const std::vector<std::string>& paths) const {
  BusyFiles busy;
  for (const std::string& path : paths) {
    Located target;
    if (Locate(path, target) != kErrorSuccess || !target.exists || target.IsDirectory()) continue;
    UniqueFd lock;
    if (LockForChange(target.Host(), lock) == kErrorSharingViolation) busy.files.push_back(path);
  }
  return busy;
}

bool PosixFileSystem::FileExists(const std::string& path) const {
  Located target;
  return Locate(path, target) == kErrorSuccess && target.exists && !target.IsDirectory() &&
         !target.trailingSeparator;
}

WinError PosixFileSystem::CreateFolder(const std::string& path) {
  Located target;
  if (WinError error = Locate(path, target)) return error;
  if (!target.folderExists) return kErrorPathNotFound;
  if (target.name.empty() || target.exists) return kErrorAlreadyExists;
  if (::mkdir(target.Host().c_str(), 0777) != 0) return CreationError(errno);
  names_.Added(target.folder, target.name);
  return kErrorSuccess;
}

std::optional<PosixFileSystem::AsWritten> PosixFileSystem::AsWrittenOf(
    const std::string& path) const {
  auto parsed = Parse(path);
  if (!parsed || parsed->names.empty() || parsed->trailingSeparator) return std::nullopt;
  std::string folder = parsed->drive != 0 ? drives_.DriveRoot(parsed->drive) : std::string{};
  if (folder.empty()) return std::nullopt;
  for (const auto& name : parsed->names) {
    if (!IsValidName(name)) return std::nullopt;
  }
  for (std::size_t i = 0; i + 1 < parsed->names.size(); ++i) {
    folder = JoinHost(folder, parsed->names[i]);
  }
  return AsWritten{std::move(folder), std::move(parsed->names.back())};
}

// Unpacking writes tens of thousands of files, so the common cases cost a
// few calls and one walk of the whole path each. The folder as written is
// stat'ed (its stamp serves the name index too) and the name is opened in
// it, relative to the folder held open from the last write: that settles
// an existing file. On a miss no name of another letter case may exist,
// and the exclusive create makes the file. Anything else (a folder or a
// name in another case, a link, an error) is left to the full lookup:
// nothing comes back then, and nothing has been changed.
std::optional<WinError> PosixFileSystem::WriteAsWritten(const AsWritten& target,
                                                        const WriteBytes& bytes) {
  struct stat folderInfo {};
  if (::stat(target.folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
    return std::nullopt;
  }
  std::lock_guard<std::mutex> lock(heldMutex_);
  const int folder = HeldFolder(target.folder, folderInfo);
  if (folder < 0) return std::nullopt;
  if (names_.KnownAbsent(target.folder, target.name, folderInfo)) {
    // A large folder being filled: its kept listing has no such name, so
    // the exclusive create comes first; a name made since goes the usual way.
    UniqueFd made(::openat(folder, target.name.c_str(), kOpenNew, 0666));
    if (made.Valid()) {
      names_.Added(target.folder, target.name, folder);
      return WriteThrough(made, true, bytes);
    }
    if (errno != EEXIST) return CreationError(errno);
  }
  UniqueFd fd(::openat(folder, target.name.c_str(), kOpenExisting));
  if (fd.Valid()) return WriteThrough(fd, false, bytes);
  if (errno != ENOENT) return std::nullopt;
  if (names_.FindOtherCase(target.folder, target.name, folderInfo)) return std::nullopt;
  fd.Reset(::openat(folder, target.name.c_str(), kOpenNew, 0666));
  if (!fd.Valid()) return errno == EEXIST ? std::nullopt : std::optional(CreationError(errno));
  names_.Added(target.folder, target.name, folder);
  return WriteThrough(fd, true, bytes);
}

// The folder stays open between writes; the stat each write makes of its
// path tells whether that path still names the same folder.
int PosixFileSystem::HeldFolder(const std::string& folder, const struct stat& info) {
  if (held_.fd.Valid() && held_.path == folder && held_.dev == info.st_dev &&
      held_.ino == info.st_ino) {
    return held_.fd.Get();
  }
  UniqueFd opened(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat now {};
  if (!opened.Valid() || ::fstat(opened.Get(), &now) != 0 || now.st_dev != info.st_dev ||
      now.st_ino != info.st_ino) {
    return -1;  // replaced since the stat: the full lookup will tell
  }
  held_ = Held{folder, std::move(opened), info.st_dev, info.st_ino};
  return held_.fd.Get();
}

WinError PosixFileSystem::WriteNewFile(const std::string& path, const void* data,
                                       std::size_t size) {
  return Write(path, WriteBytes{data, size});
}

// A resource that lies in the program's file is copied from there, without
// reading the program's pages into memory first.
WinError PosixFileSystem::WriteNewFileFrom(const std::string& path, const ResourceView& resource,
                                           ByteSink& written) {
  WriteBytes bytes{resource.data, resource.size};
  bytes.seen = &written;
  if (resource.fileOffset >= 0 && resource.size > 0) {
    bytes.file = ProgramFile();
    bytes.offset = static_cast<off_t>(resource.fileOffset);
  }
  return Write(path, bytes);
}

WinError PosixFileSystem::Write(const std::string& path, const WriteBytes& bytes) {
  if (auto target = AsWrittenOf(path)) {
    if (auto done = WriteAsWritten(*target, bytes)) return *done;
  }
  Located target;
  if (WinError error = Locate(path, target)) return error;
  if (!target.folderExists) return kErrorPathNotFound;
  if (target.name.empty() || target.IsDirectory()) return kErrorAccessDenied;
  if (target.trailingSeparator) return kErrorInvalidName;
  return WriteOpened(target, bytes);
}

WinError PosixFileSystem::WriteOpened(const Located& target, const WriteBytes& bytes) {
  bool created = false;
  UniqueFd fd = OpenForWrite(target.Host(), target.exists, created);
  if (!fd.Valid()) return CreationError(errno == EEXIST ? EACCES : errno);
  if (created) names_.Added(target.folder, target.name);
  return WriteThrough(fd, created, bytes);
}

WinError PosixFileSystem::RemoveFile(const std::string& path) {
  Located target;
  if (WinError error = Locate(path, target)) return error;
  if (!target.folderExists) return kErrorPathNotFound;
  if (!target.exists) return kErrorFileNotFound;
  if (target.name.empty() || target.IsDirectory() || IsReadOnly(target.info)) {
    return kErrorAccessDenied;
  }
  if (target.trailingSeparator) return kErrorInvalidName;
  UniqueFd lock;
  if (WinError error = LockForChange(target.Host(), lock)) return error;
  if (::unlink(target.Host().c_str()) != 0) return WinErrorFromErrno(errno);
  names_.Removed(target.folder, target.name);
  return kErrorSuccess;
}

WinError PosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
  Located source, dest;
  if (WinError error = Locate(from, source)) return error;
  if (WinError error = Locate(to, dest)) return error;
  if (!source.folderExists || !dest.folderExists) return kErrorPathNotFound;
  if (!source.exists) return kErrorFileNotFound;
  if (source.name.empty() || dest.name.empty()) return kErrorAccessDenied;
  // A name that differs from the source in letter case only is the source
  // itself: Windows renames it to the new spelling.
  bool sameEntry = dest.exists && dest.Host() == source.Host();
  if (dest.exists && !sameEntry) return kErrorAlreadyExists;
  if (sameEntry && dest.givenName == source.name) return kErrorSuccess;
  dest.name = dest.givenName;
  return RenameLocated(source, dest);
}

WinError PosixFileSystem::RenameLocated(const Located& from, const Located& to) {
  UniqueFd lock;
  if (!from.IsDirectory()) {
    if (WinError error = LockForChange(from.Host(), lock)) return error;
  }
  std::string source = from.Host(), dest = to.Host();
  // RENAME_NOREPLACE keeps "never replaces" true against a name made since
  // the lookup; file systems without it get the plain rename.
  int rc = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, dest.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) rc = ::rename(source.c_str(), dest.c_str());
  if (rc != 0) return WinErrorFromErrno(errno);
  names_.Removed(from.folder, from.name);
  names_.Added(to.folder, to.name);
  return kErrorSuccess;
}

std::string PosixFileSystem::CurrentFolder() const {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string{} : drives_.WindowsPathOf(cwd);
}

WinError PosixFileSystem::SetCurrentFolder(const std::string& path) {
  Located target;
  if (WinError error = Locate(path, target)) return error;
  if (!target.folderExists) return kErrorPathNotFound;
  if (!target.exists) return kErrorFileNotFound;
  if (!target.IsDirectory()) return kErrorDirectory;
  if (::chdir(target.Host().c_str()) != 0) return WinErrorFromErrno(errno);
  return kErrorSuccess;
}

std::string PosixFileSystem::FullPath(const std::string& path) const {
  auto parsed = Parse(path);
  return parsed ? FormatWinPath(*parsed) : std::string{};
}

WinError PosixFileSystem::ListDirectory(const std::string& path, std::vector<DirEntry>& out) const {
  out.clear();
  Located target;
  if (WinError error = Locate(path, target)) return error;
  if (!target.IsDirectory()) return kErrorPathNotFound;
  std::string folder = target.Host();
  UniqueDir dir(::opendir(folder.c_str()));
  if (!dir) return WinErrorFromErrno(errno);
  while (const dirent* item = ::readdir(dir.get())) {
    std::string name(item->d_name);
    // A host name that a Windows path cannot spell is left out: "." and
    // "..", and names with a backslash or a character Windows forbids.
    if (name == "." || name == ".." || !IsValidName(name) || name.find('\\') != std::string::npos) {
      continue;
    }
    bool isDirectory = item->d_type == DT_DIR;
    if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
      isDirectory = IsDirectoryAt(JoinHost(folder, name));
    }
    const bool hidden = name.front() == '.';  // what ls and file managers leave out
    out.push_back(DirEntry{std::move(name), isDirectory, hidden});
  }
  std::sort(out.begin(), out.end(), ListedBefore);
  return kErrorSuccess;
}

std::vector<std::string> PosixFileSystem::LogicalDrives() const { return {"c:\\", "z:\\"}; }

}  // namespace platform::posix
