// CreateFileA, WriteFile, CreateDirectoryA, GetFileAttributesA, DeleteFileA,
// MoveFileA, the current folder and GetFullPathNameA, as Windows has them;
// and ReadFile of the program's own file, out of which resources are copied.
#include "platform/win32/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/win32/Handles.h"
#include "platform/win32/RestartManager.h"
#include "platform/win32/WindowsSupport.h"

namespace platform::win32 {

namespace {

WinError Result(BOOL done) { return done ? kErrorSuccess : GetLastError(); }

// GetFileAttributesA; INVALID_FILE_ATTRIBUTES when the name is not there.
// The empty text would be the current folder to some callers: never here.
DWORD AttributesOf(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
}

// The calls that fill a caller's buffer and report the size they need when
// it is too small (GetCurrentDirectoryA, GetFullPathNameA): asked until the
// text fits; "" when the call fails.
template <typename Call>
std::string GrowingText(const Call& call) {
  std::string text(MAX_PATH, '\0');
  while (true) {
    const DWORD length = call(static_cast<DWORD>(text.size()), text.data());
    if (length == 0) return {};
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length);  // the size needed, NUL included
  }
}

// WriteFile moves at most a DWORD's worth a call; a block as large as
// that goes out in pieces. Fewer bytes than asked is a full disk.
WinError WriteAll(HANDLE file, const void* data, std::size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 0x7FFFFFFF));
    DWORD written = 0;
    if (!WriteFile(file, next, piece, &written, nullptr)) return GetLastError();
    if (written != piece) return kErrorDiskFull;
    next += written;
    size -= written;
  }
  return kErrorSuccess;
}

// CreateFileA(CREATE_ALWAYS), exclusive: the file the program writes. A
// file that is not there yet is made with CREATE_NEW, which ends the same:
// Wine empties a file opened with CREATE_ALWAYS with ftruncate even when
// it has just made it, and on ext4 a file emptied so is written out to
// disk at its close (auto_da_alloc), 50 ms for each 256 MiB written.
UniqueFile CreateForWriting(const std::string& path) {
  const auto open = [&path](DWORD disposition) {
    return UniqueFile(CreateFileA(path.c_str(), GENERIC_WRITE, 0 /* no sharing */, nullptr,
                                  disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  };
  UniqueFile file = open(CREATE_NEW);
  if (file.Valid() || GetLastError() != ERROR_FILE_EXISTS) return file;
  return open(CREATE_ALWAYS);
}

// Reads exactly `size` bytes from where the file's pointer stands; false
// otherwise.
bool ReadExactly(HANDLE file, void* into, DWORD size) {
  DWORD read = 0;
  return ReadFile(file, into, size, &read, nullptr) && read == size;
}

// A resource's bytes copied out of the program's file through a buffer of
// 256 KiB, which stays in the processor's cache, read from where the file's
// pointer stands (a read at an offset of its own costs Wine a call to its
// server and a seek each). Writing them from the image's mapped pages
// instead makes the system fault every page of the payload in and copy
// from a user mapping: under Wine that took four to six times as long as
// this, and left the whole payload resident. The first piece is compared
// with the bytes in memory: a file that does not hold them (another put in
// the program's place before it was opened) gives way to the memory from
// there on. Every piece goes to the sink as it is written.
// The piece size is measured (bench/wine_copy_pieces.py): each write makes
// the kernel zero page-cache blocks as large as it, and 1 and 4 MiB pieces
// copied slower than 256 KiB ones, 64 KiB ones slower again, under Wine x64
// and x86 alike.
constexpr DWORD kCopyPiece = 256 * 1024;

// The memory's bytes from `done` on, in pieces as large as the copy's, so
// that each piece the sink reads is still in the cache when it is written.
WinError WriteSeen(HANDLE file, const unsigned char* data, std::size_t size, ByteSink& seen) {
  while (size > 0) {
    const std::size_t piece = std::min<std::size_t>(size, kCopyPiece);
    seen.Add(data, piece);
    if (WinError error = WriteAll(file, data, piece)) return error;
    data += piece;
    size -= piece;
  }
  return kErrorSuccess;
}

WinError CopyOut(HANDLE program, HANDLE file, const ResourceView& resource, ByteSink& seen) {
  std::vector<unsigned char> buffer(std::min<std::size_t>(resource.size, kCopyPiece));
  LARGE_INTEGER offset;
  offset.QuadPart = resource.fileOffset;
  bool fromFile = SetFilePointerEx(program, offset, nullptr, FILE_BEGIN) != FALSE;
  std::size_t done = 0;
  while (fromFile && done < resource.size) {
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(resource.size - done, kCopyPiece));
    fromFile = ReadExactly(program, buffer.data(), piece) &&
               (done > 0 || std::memcmp(buffer.data(), resource.data, piece) == 0);
    if (!fromFile) break;
    seen.Add(buffer.data(), piece);
    if (WinError error = WriteAll(file, buffer.data(), piece)) return error;
    done += piece;
  }
  return WriteSeen(file, resource.data + done, resource.size - done, seen);
}

// The running program's path, in UTF-16: its ANSI form may not spell a
// folder whose name the code page lacks.
std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The order of the VCL's directory list, a sorted string list: the user's
// collation without regard to case, "Ügyfelek" with the U's, not after
// every ASCII name. The names come from FindFirstFileA in the ANSI code
// page, which need not be the code page of the user's locale (Hungarian
// formats on a Western system, or the reverse), so the comparison reads
// them in the ANSI code page too. Names the locale calls equal keep a
// fixed order by their bytes.
bool ListedBefore(const DirEntry& a, const DirEntry& b) {
  const int order = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | LOCALE_USE_CP_ACP,
                                   a.name.data(), static_cast<int>(a.name.size()), b.name.data(),
                                   static_cast<int>(b.name.size()));
  return order != CSTR_EQUAL ? order == CSTR_LESS_THAN : a.name < b.name;
}

bool IsHidden(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

}  // namespace

bool Win32FileSystem::DirectoryExists(const std::string& path) const {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::FileExists(const std::string& path) const {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

WinError Win32FileSystem::CreateFolder(const std::string& path) {
  return Result(CreateDirectoryA(path.c_str(), nullptr));
}

BusyFiles Win32FileSystem::FindBusy(const std::vector<std::string>& paths) const {
  BusyFiles busy;
  busy.programs = ProgramsHolding(paths);
  if (!busy.programs.empty()) return busy;
  // What the run will do to each file: write over it, delete or rename it.
  // A running program's image refuses the first two, a scanner's open
  // handle without sharing all three.
  for (const std::string& path : paths) {
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid() && GetLastError() == ERROR_SHARING_VIOLATION) busy.files.push_back(path);
  }
  return busy;
}

WinError Win32FileSystem::CreateFolderWide(const std::u16string& path) {
  return Result(CreateDirectoryW(reinterpret_cast<const wchar_t*>(path.c_str()), nullptr));
}

WinError Win32FileSystem::WriteNewFile(const std::string& path, const void* data,
                                       std::size_t size) {
  UniqueFile file = CreateForWriting(path);
  if (!file.Valid()) return GetLastError();
  if (WinError error = WriteAll(file.Get(), data, size)) return error;
  return file.Close();
}

WinError Win32FileSystem::WriteNewFileFrom(const std::string& path, const ResourceView& resource,
                                           ByteSink& written) {
  HANDLE program = resource.fileOffset >= 0 && resource.size > 0 ? program_.Get() : nullptr;
  UniqueFile file = CreateForWriting(path);
  if (!file.Valid()) return GetLastError();
  const WinError error = program == nullptr || program == INVALID_HANDLE_VALUE
                             ? WriteSeen(file.Get(), resource.data, resource.size, written)
                             : CopyOut(program, file.Get(), resource, written);
  if (error) return error;
  return file.Close();
}

// Opened as the program starts, sharing reading only: from then on no one
// can rename, replace or write the file while the program runs (Windows
// lets a running program's file be renamed, and a new one put in its
// place). The loader's own opening asks for reading and running, which
// that sharing allows.
Win32FileSystem::Win32FileSystem() {
  const std::wstring path = ProgramPath();
  if (path.empty()) return;
  program_.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

WinError Win32FileSystem::RemoveFile(const std::string& path) {
  return Result(DeleteFileA(path.c_str()));
}

WinError Win32FileSystem::RenameFile(const std::string& from, const std::string& to) {
  return Result(MoveFileA(from.c_str(), to.c_str()));
}

std::string Win32FileSystem::CurrentFolder() const {
  return GrowingText([](DWORD size, char* buffer) { return GetCurrentDirectoryA(size, buffer); });
}

WinError Win32FileSystem::SetCurrentFolder(const std::string& path) {
  return Result(SetCurrentDirectoryA(path.c_str()));
}

std::string Win32FileSystem::FullPath(const std::string& path) const {
  if (path.empty()) return {};
  return GrowingText([&path](DWORD size, char* buffer) {
    return GetFullPathNameA(path.c_str(), size, buffer, nullptr);
  });
}

WinError Win32FileSystem::ListDirectory(const std::string& path, std::vector<DirEntry>& out) const {
  out.clear();
  if (!DirectoryExists(path)) return kErrorPathNotFound;
  std::string pattern = path;
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA found{};
  UniqueFind find(FindFirstFileA(pattern.c_str(), &found));
  if (!find.Valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? kErrorSuccess : error;  // an empty drive root
  }
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    out.push_back(DirEntry{name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           IsHidden(found.dwFileAttributes)});
  } while (FindNextFileA(find.Get(), &found));
  if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES) return error;
  std::sort(out.begin(), out.end(), ListedBefore);
  return kErrorSuccess;
}

std::vector<std::string> Win32FileSystem::LogicalDrives() const {
  // "C:\<NUL>D:\<NUL><NUL>"; the letters in lower case, as the program writes them.
  const std::string list =
      GrowingText([](DWORD size, char* buffer) { return GetLogicalDriveStringsA(size, buffer); });
  std::vector<std::string> drives;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find('\0', start), list.size());
    if (end > start) drives.push_back(LowerCase(list.substr(start, end - start)));
    start = end + 1;
  }
  return drives;
}

}  // namespace platform::win32
