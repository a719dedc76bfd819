// One installation run: unpack, remove files of earlier versions, put the
// language modules in place, write the locale value.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Host.h"
#include "tools/Gauge.h"

namespace tools {

// 1 on success; otherwise the code of the last step that failed.
enum InstallStatus : std::int32_t {
  kInstallOk = 1,
  kCopyFailed = -333,
  kLanguageFilesFailed = -444,
  kRegistryFailed = -222,
};

// The folder must exist; every step is tried whatever the earlier ones gave.
InstallStatus RunInstallation(const platform::Host& host, const std::string& folder, Gauge& gauge);

// Which of the files a run into `folder` would write, delete or rename
// another program holds now (FileSystem::FindBusy): asked before the run,
// so that nothing changes while a running RuvodO holds its own files.
platform::BusyFiles FindBusyFiles(const platform::Host& host, const std::string& folder);

}  // namespace tools
