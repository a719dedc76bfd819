// Unpacking of the payload: every file line of the embedded file list is
// written from its resource into the target folder, under the gauge.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "platform/PathText.h"
#include "tools/BusyRetry.h"
#include "tools/MyTools.h"

namespace tools {

namespace {

// The counters of the unpacking are 16-bit unsigned: this is their ceiling,
// both for the number of file lines and for the length of one line.
constexpr std::size_t kCounterMax = 65535;

// The gauge holds an int; a list longer than that cannot be held in memory
// anyway, and the counter check refuses it after the gauge has been set.
int GaugeMaxFor(std::size_t lineCount) {
  const std::size_t held = std::min<std::size_t>(lineCount, std::numeric_limits<int>::max());
  return static_cast<int>(held) - 1;
}

// ExtractResourceToFile, with the gauge that is kept painted while a busy
// target is waited for.
bool WriteResourceFile(const platform::Host& host, const platform::ResourceStore& module,
                       const std::string& prefix, const std::string& resourceName,
                       const std::string& fileName, Gauge* gauge) {
  try {
    // The resource comes first, so a missing one leaves no folder behind.
    const auto resource = module.Find(resourceName);
    if (!resource) return false;
    const std::string folder = platform::FolderPartOf(fileName);
    // Its outcome shows in the write: a folder not made is a path not found.
    if (!folder.empty()) ForceDirectories(host, prefix + folder);
    // Straight from the resource, in one piece: no copy of the bytes.
    const auto write = [&] { return host.files->WriteNewFileFrom(prefix + fileName, *resource); };
    return RetryWhileBusy(host, gauge, write) == platform::kErrorSuccess;
  } catch (...) {
    return false;
  }
}

// Writes the file lines in order; false at the first that fails. A line
// beyond the length counter is a failure that skips the delete of the list
// copy, so it is reported apart from a failed write.
enum class LoopEnd { kDone, kFileFailed, kLineTooLong };

LoopEnd WriteFileLines(const platform::Host& host, const std::string& prefix,
                       const StringList& lines, std::size_t fileCount, Gauge& gauge) {
  for (std::size_t i = 0; i < fileCount; ++i) {
    const std::string& line = lines[i];
    if (line.size() > kCounterMax) return LoopEnd::kLineTooLong;
    if (!WriteResourceFile(host, *host.resources, prefix, ResourceNameOf(line), line, &gauge)) {
      return LoopEnd::kFileFailed;
    }
    gauge.SetProgress(gauge.Progress() + 1);
  }
  return LoopEnd::kDone;
}

bool UnpackGuarded(const platform::Host& host, const std::string& prefix, Gauge& gauge) {
  StringList lines;
  LoadResourceLines(host, "file_lst", lines);
  gauge.SetProgress(0);
  gauge.SetMaxValue(GaugeMaxFor(lines.size()));  // -1 for an empty list: refused
  if (lines.empty() || lines.size() - 1 > kCounterMax) return false;

  const LoopEnd end = WriteFileLines(host, prefix, lines, lines.size() - 1, gauge);
  if (end == LoopEnd::kLineTooLong) return false;
  // The list names itself, so the loop may have left a copy; whatever stands
  // under that name goes, written by this call or not.
  RetryWhileBusy(host, &gauge, [&] { return host.files->RemoveFile(prefix + "file.lst"); });
  return end == LoopEnd::kDone;
}

}  // namespace

bool UnpackFileList(const platform::Host& host, const std::string& folder, Gauge& gauge) {
  try {
    // Always one more backslash, even after a root such as "c:\": the file
    // system reads the doubled one as one.
    return UnpackGuarded(host, folder + "\\", gauge);
  } catch (...) {
    return false;
  }
}

bool ExtractResourceToFile(const platform::Host& host, const platform::ResourceStore& module,
                           const std::string& prefix, const std::string& resourceName,
                           const std::string& fileName) {
  return WriteResourceFile(host, module, prefix, resourceName, fileName, nullptr);
}

}  // namespace tools
