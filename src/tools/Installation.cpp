// One installation run: unpack the payload, remove what earlier versions
// left, give the language modules their working names, write the locale
// value. Every step is tried; the last one that failed names the outcome.
#include "tools/Installation.h"

#include <array>
#include <string>
#include <utility>

#include "tools/MyTools.h"

namespace tools {

namespace {

// The last two are the names the renames below create: an earlier
// installation's modules must be gone first, since a rename never replaces.
constexpr std::array<const char*, 6> kObsoleteFiles = {
    "\\Talvo64.dll", "\\Sorbi64.dll", "\\Talvo64.cnt",
    "\\Talvo64.hlp", "\\RuvodO.dll",  "\\SorbiX.dll",
};

// The list writes the second module as "SorbiX.HU"; names compare without
// regard to case, so "\SorbiX.hu" finds it.
constexpr std::array<std::pair<const char*, const char*>, 2> kLanguageFiles = {{
    {"\\ruvodO.hu", "\\ruvodO.dll"},
    {"\\SorbiX.hu", "\\SorbiX.dll"},
}};

constexpr const char* kLocalesKey = "SOFTWARE\\Borland\\Locales";
constexpr const char* kLocaleData = "DLL";

// A delete's outcome is not looked at; not even a port that throws may
// stop the run.
void DeleteQuietly(const platform::Host& host, const std::string& path) {
  try {
    host.files->RemoveFile(path);
  } catch (...) {
  }
}

bool RenameFile(const platform::Host& host, const std::string& from, const std::string& to) {
  try {
    return host.files->RenameFile(from, to) == platform::kErrorSuccess;
  } catch (...) {
    return false;
  }
}

}  // namespace

InstallStatus RunInstallation(const platform::Host& host, const std::string& folder, Gauge& gauge) {
  InstallStatus status = kCopyFailed;
  if (UnpackFileList(host, folder, gauge)) status = kInstallOk;

  for (const char* name : kObsoleteFiles) DeleteQuietly(host, folder + name);

  for (const auto& [from, to] : kLanguageFiles) {
    if (!RenameFile(host, folder + from, folder + to)) status = kLanguageFilesFailed;
  }

  // The installed program looks its own full path up under this key; the
  // folder text goes in unchanged, a trailing backslash included.
  if (!WriteRegString(host, kLocalesKey, folder + "\\ruvodO.exe", kLocaleData)) {
    status = kRegistryFailed;
  }
  return status;
}

}  // namespace tools
