// Windows path texts taken apart and put together again, and the map from
// drive letters to host folders.
#include "platform/posix/PathMap.h"

#include <algorithm>
#include <system_error>

#include "platform/CaseFold.h"

namespace platform::posix {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HasDriveSpec(std::string_view text) {
  return text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == ':';
}

// Adds the names of `rest` to `path`, resolving "." and ".." lexically as
// Windows does: ".." above a root stays at the root.
void AppendNames(std::string_view rest, WinPath& path) {
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view name = rest.substr(start, end - start);
    if (name == "..") {
      if (!path.names.empty()) path.names.pop_back();
    } else if (!name.empty() && name != ".") {
      path.names.emplace_back(name);
    }
    start = end + 1;
  }
  path.trailingSeparator = !rest.empty() && IsSeparator(rest.back()) && !path.names.empty();
}

// Only a full path with a drive serves as the base of a relative one.
std::optional<WinPath> ParseCurrentDir(std::string_view currentDir) {
  if (!HasDriveSpec(currentDir) || currentDir.size() < 3 || !IsSeparator(currentDir[2])) {
    return std::nullopt;
  }
  WinPath base;
  base.drive = currentDir[0];
  AppendNames(currentDir.substr(2), base);
  base.trailingSeparator = false;
  return base;
}

std::optional<WinPath> ParseWithDrive(std::string_view text, std::string_view currentDir) {
  std::string_view rest = text.substr(2);
  WinPath path;
  if (rest.empty() || !IsSeparator(rest[0])) {
    // "c:a": below the current folder when that is on the same drive; with
    // no remembered folder for another drive, below its root.
    auto base = ParseCurrentDir(currentDir);
    if (base && LowerCase(base->drive) == LowerCase(text[0])) path = std::move(*base);
  }
  path.drive = text[0];
  AppendNames(rest, path);
  return path;
}

std::string BackslashesFor(std::string_view hostRelative) {
  std::string out(hostRelative);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::string WithoutTrailingSlash(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The part of `path` below `prefix`, or nothing when it lies elsewhere.
std::optional<std::string_view> Below(std::string_view path, std::string_view prefix) {
  if (prefix.empty() || path.substr(0, prefix.size()) != prefix) return std::nullopt;
  if (path.size() == prefix.size()) return std::string_view{};
  if (path[prefix.size()] != '/') return std::nullopt;
  return path.substr(prefix.size() + 1);
}

}  // namespace

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsFullyQualified(std::string_view text) {
  if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) return true;
  return HasDriveSpec(text) && text.size() >= 3 && IsSeparator(text[2]);
}

bool IsValidName(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    switch (c) {
      case '<':
      case '>':
      case ':':
      case '"':
      case '|':
      case '?':
      case '*': return false;
      default: break;
    }
  }
  return true;
}

std::optional<WinPath> ParseFullPath(std::string_view text, std::string_view currentDir) {
  if (text.empty()) return std::nullopt;
  if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
    WinPath unc;  // \\server\share\...: no drive letter
    AppendNames(text.substr(2), unc);
    return unc;
  }
  if (HasDriveSpec(text)) return ParseWithDrive(text, currentDir);
  auto base = ParseCurrentDir(currentDir);
  if (!base) return std::nullopt;
  if (IsSeparator(text[0])) {
    WinPath rooted;
    rooted.drive = base->drive;
    AppendNames(text, rooted);
    return rooted;
  }
  AppendNames(text, *base);
  return base;
}

std::string FormatWinPath(const WinPath& path) {
  std::string text = path.drive != 0 ? std::string{path.drive, ':'} : std::string{"\\"};
  for (const auto& name : path.names) {
    text += '\\';
    text += name;
  }
  if (path.names.empty() || path.trailingSeparator) text += '\\';
  return text;
}

DriveMap::DriveMap(const std::filesystem::path& machineRoot)
    : driveC_(WithoutTrailingSlash((machineRoot / "drive_c").lexically_normal().string())) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(driveC_, ec);
  driveCCanonical_ = ec ? driveC_ : WithoutTrailingSlash(canonical.string());
}

std::string DriveMap::DriveRoot(char drive) const {
  switch (LowerCase(drive)) {
    case 'c': return driveC_;
    case 'z': return "/";
    default: return {};
  }
}

std::string DriveMap::WindowsPathOf(const std::filesystem::path& hostPath) const {
  std::string host = WithoutTrailingSlash(hostPath.lexically_normal().string());
  for (const std::string* prefix : {&driveCCanonical_, &driveC_}) {
    if (auto rest = Below(host, *prefix)) return "c:\\" + BackslashesFor(*rest);
  }
  return "z:" + BackslashesFor(host);
}

}  // namespace platform::posix
