// CreateFileA, WriteFile, CreateDirectoryA, GetFileAttributesA, DeleteFileA,
// MoveFileA, the current folder and GetFullPathNameA, as Windows has them.
#include "platform/win32/FileSystem.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/win32/Handles.h"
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

WinError Win32FileSystem::WriteNewFile(const std::string& path, const void* data,
                                       std::size_t size) {
  UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0 /* no sharing */, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return GetLastError();
  if (WinError error = WriteAll(file.Get(), data, size)) return error;
  return file.Close();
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
