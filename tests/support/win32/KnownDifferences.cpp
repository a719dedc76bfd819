// What Windows, or Wine standing in for it, does otherwise than the seam's
// description, each found out once per test program by trying it.
#include "support/KnownDifferences.h"

#include <map>
#include <string>

#include "platform/win32/Handles.h"
#include "platform/win32/WindowsSupport.h"

namespace testing_support {

namespace {

using platform::win32::UniqueFile;

// A scratch folder of its own under %TEMP%, gone again afterwards.
class Scratch {
 public:
  Scratch() {
    // GetTempPathA ends its answer with a backslash, so the name is joined on without one.
    // CreateDirectoryA's result is not looked at: a folder left from an earlier run is taken over
    // as it is.
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "tovra-probe";
    CreateDirectoryA(folder_.c_str(), nullptr);
  }
  ~Scratch() {
    WIN32_FIND_DATAA found{};
    platform::win32::UniqueFind find(FindFirstFileA((folder_ + "\\*").c_str(), &found));
    if (find.Valid()) {
      do {
        const std::string path = folder_ + "\\" + found.cFileName;
        // A read-only file cannot be deleted, and one of the probes leaves its file so; the
        // attribute comes off first.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      } while (FindNextFileA(find.Get(), &found));
    }
    // An open search keeps a handle on the folder, and RemoveDirectoryA would not get rid of it
    // while that is held.
    find.Reset();
    RemoveDirectoryA(folder_.c_str());
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string Path(const char* name) const { return folder_ + "\\" + name; }
  // True when CREATE_ALWAYS could open the name for writing, whether it made the file or emptied
  // an old one. The handle shares nothing, so it is held just for this call; a later Make or
  // MoveFileA on the name would otherwise be refused.
  bool Make(const char* name) const {
    UniqueFile file(CreateFileA(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid();
  }
  // The spelling the folder stores for a name, "" when it has none.
  std::string Stored(const char* name) const {
    WIN32_FIND_DATAA found{};
    // A search ignores case but reports the name as stored, so asking for "probe.txt" can answer
    // "PROBE.TXT".
    platform::win32::UniqueFind find(FindFirstFileA(Path(name).c_str(), &found));
    return find.Valid() ? found.cFileName : "";
  }

 private:
  std::string folder_;
};

// Gives nullopt where the system does as described, or else the text that says how it differs. The
// last two cases return their text without trying anything.
std::optional<std::string> Probe(Difference difference) {
  Scratch scratch;
  switch (difference) {
    case Difference::ReadOnlyFileOverwritten:
      scratch.Make("ro.txt");
      SetFileAttributesA(scratch.Path("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
      if (!scratch.Make("ro.txt")) return std::nullopt;
      return "this system (Wine run by root) lets CreateFileA(CREATE_ALWAYS) overwrite a "
             "read-only file";
    case Difference::CaseOnlyRenameKeepsSpelling:
      scratch.Make("Probe.txt");
      MoveFileA(scratch.Path("Probe.txt").c_str(), scratch.Path("PROBE.TXT").c_str());
      if (scratch.Stored("probe.txt") == "PROBE.TXT") return std::nullopt;
      return "this system's MoveFileA to a new spelling of the same name succeeds but keeps the "
             "old spelling (Wine)";
    case Difference::ColonInNameAccepted:
      scratch.Make("a");
      if (!scratch.Make("a:b")) return std::nullopt;
      return "a colon after the drive names a stream of the file (NTFS) or, under Wine, is "
             "taken into the name; Windows refuses it only on file systems without streams";
    case Difference::OtherSystemTexts: {
      char text[256] = {};
      // The buffer starts zeroed: should FormatMessageA fail, it compares as "" and counts as a
      // difference. Inserts are ignored because no arguments are passed for them.
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     ERROR_FILE_NOT_FOUND, 0, text, sizeof text, nullptr);
      if (std::string(text) == "The system cannot find the file specified.\r\n")
        return std::nullopt;
      return "this system's message texts are not Windows' English ones (for ERROR_FILE_NOT_FOUND "
             "it says \"" +
             std::string(text, strcspn(text, "\r\n")) +
             "\"), and it has none "
             "for COM's codes";
    }
    case Difference::StringGetsNul: {
      HKEY key = nullptr;
      if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Probe", 0, nullptr, 0, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return std::nullopt;
      }
      // Two bytes are handed over for "ab", its NUL left out; a query with no buffer then gives
      // the stored size, 2 when kept as written and 3 when a NUL was added.
      RegSetValueExA(key, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 2);
      DWORD size = 0;
      RegQueryValueExA(key, "s", nullptr, nullptr, nullptr, &size);
      RegCloseKey(key);
      RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Probe");
      if (size == 2) return std::nullopt;
      return "this system (Wine) stores a REG_SZ written without its NUL with one";
    }
    case Difference::RegistryRightsFixedAtOpen:
      return "Windows grants a key's rights when it is opened: a key opened for all access "
             "keeps them when the hive's access lists change (and Wine makes keys under a key "
             "whose list grants reading only)";
    case Difference::PayloadAlignedTo8:
      return "the linker lays resource data on 8-byte boundaries in a PE file";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> KnownDifference(Difference difference) {
  static std::map<Difference, std::optional<std::string>> found;
  auto it = found.find(difference);
  // An answer of nullopt is kept as well, so a second question about the same difference makes no
  // files or keys.
  if (it == found.end()) it = found.emplace(difference, Probe(difference)).first;
  return it->second;
}

}  // namespace testing_support
