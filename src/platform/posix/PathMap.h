// Windows path texts on this machine: how a text becomes a full path
// (GetFullPathNameA's rules) and how drives map onto host folders.
//   c:  <root>/drive_c
//   z:  the host's "/"
//   any other drive, and UNC names ("\\server\share"): absent
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// A full Windows path taken apart: separators collapsed, "." and ".."
// resolved. A UNC path has no drive letter (drive == 0).
struct WinPath {
  char drive = 0;  // the letter as written
  std::vector<std::string> names;
  bool trailingSeparator = false;  // "c:\a\" names the folder c:\a
};

bool IsSeparator(char c);

// "c:\..." or "\\server\...": a text whose full form needs no current folder.
bool IsFullyQualified(std::string_view text);

// A single file or folder name may hold none of < > : " | ? * and no
// control character.
bool IsValidName(std::string_view name);

// The full form of `text`: "c:\a" as is, "\a" on the drive of the current
// folder, "a" and "c:a" below the current folder (c:a below the root of c:
// when the current folder is on another drive). `currentDir` is a full
// Windows path. Nothing for "" or when the text needs a current folder
// that cannot be parsed.
std::optional<WinPath> ParseFullPath(std::string_view text, std::string_view currentDir);

// "c:\a\b", "c:\", "\\server\share\x"; the trailing separator as parsed.
std::string FormatWinPath(const WinPath& path);

class DriveMap {
 public:
  explicit DriveMap(const std::filesystem::path& machineRoot);

  // The host folder of a drive's root, "" for a drive the machine lacks.
  std::string DriveRoot(char drive) const;
  // The Windows form of an absolute host path: c:\... inside drive_c,
  // z:\... anywhere else.
  std::string WindowsPathOf(const std::filesystem::path& hostPath) const;

 private:
  std::string driveC_;           // as given
  std::string driveCCanonical_;  // symbolic links resolved, as getcwd shows it
};

}  // namespace platform::posix
