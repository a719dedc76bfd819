// One installation run: unpack the payload, remove what earlier versions
// left, give the language modules their working names, write the locale
// value. Every step is tried; the last one that failed names the outcome.
#include "tools/Installation.h"

#include <array>
#include <string>
#include <vector>

#include "tools/BusyRetry.h"
#include "tools/MyTools.h"

namespace tools {

namespace {

// Files of earlier versions that no later one uses.
constexpr std::array<const char*, 4> kObsoleteFiles = {
    "\\Talvo64.dll",
    "\\Sorbi64.dll",
    "\\Talvo64.cnt",
    "\\Talvo64.hlp",
};

// The list writes the second module as "SorbiX.HU"; names compare without
// regard to case, so "\SorbiX.hu" finds it. Each working name is also an
// earlier installation's module ("\RuvodO.dll" is "\ruvodO.dll"), which
// must be gone before the rename, since a rename never replaces. It is
// deleted only when its successor is there: a copy that stopped before the
// ".hu" file leaves the working module in place rather than no module.
struct LanguageFile {
  const char* from;
  const char* to;
  const char* earlier;
};
constexpr std::array<LanguageFile, 2> kLanguageFiles = {{
    {"\\ruvodO.hu", "\\ruvodO.dll", "\\RuvodO.dll"},
    {"\\SorbiX.hu", "\\SorbiX.dll", "\\SorbiX.dll"},
}};

constexpr const char* kLocalesKey = "SOFTWARE\\Borland\\Locales";
constexpr const char* kLocaleData = "DLL";

// A delete's outcome is not looked at; not even a port that throws may
// stop the run.
void DeleteQuietly(const platform::Host& host, Gauge& gauge, const std::string& path) {
  try {
    RetryWhileBusy(host, &gauge, [&] { return host.files->RemoveFile(path); });
  } catch (...) {
  }
}

bool SuccessorIsThere(const platform::Host& host, const std::string& path) {
  try {
    return host.files->FileExists(path);
  } catch (...) {
    return false;
  }
}

bool RenameFile(const platform::Host& host, Gauge& gauge, const std::string& from,
                const std::string& to) {
  try {
    const auto rename = [&] { return host.files->RenameFile(from, to); };
    return RetryWhileBusy(host, &gauge, rename) == platform::kErrorSuccess;
  } catch (...) {
    return false;
  }
}

// Every path the run names: the listed files as the unpacking joins them,
// then the deletions' and the renames' names.
std::vector<std::string> FilesTheRunTouches(const platform::Host& host, const std::string& folder) {
  std::vector<std::string> paths;
  StringList lines;
  try {
    LoadResourceLines(host, "file_lst", lines);
  } catch (...) {
    lines.clear();
  }
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) paths.push_back(folder + "\\" + lines[i]);
  for (const char* name : kObsoleteFiles) paths.push_back(folder + name);
  for (const auto& file : kLanguageFiles) {
    paths.push_back(folder + file.from);
    paths.push_back(folder + file.earlier);
  }
  return paths;
}

}  // namespace

platform::BusyFiles FindBusyFiles(const platform::Host& host, const std::string& folder) {
  return host.files->FindBusy(FilesTheRunTouches(host, folder));
}

InstallStatus RunInstallation(const platform::Host& host, const std::string& folder, Gauge& gauge) {
  InstallStatus status = kCopyFailed;
  if (UnpackFileList(host, folder, gauge)) status = kInstallOk;

  for (const char* name : kObsoleteFiles) DeleteQuietly(host, gauge, folder + name);
  for (const auto& file : kLanguageFiles) {
    if (SuccessorIsThere(host, folder + file.from))
      DeleteQuietly(host, gauge, folder + file.earlier);
  }

  for (const auto& file : kLanguageFiles) {
    if (!RenameFile(host, gauge, folder + file.from, folder + file.to))
      status = kLanguageFilesFailed;
  }

  // The installed program looks its own full path up under this key; the
  // folder text goes in unchanged, a trailing backslash included.
  if (!WriteRegString(host, kLocalesKey, folder + "\\ruvodO.exe", kLocaleData)) {
    status = kRegistryFailed;
  }
  return status;
}

}  // namespace tools
