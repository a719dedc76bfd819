// Unpacking of the payload: every file line of the embedded file list is
// written from its resource into the target folder, under the gauge, and
// checked against the build's digest of it as it is written.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "platform/CaseFold.h"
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
                       const std::string& fileName, const DigestTable& digests, Gauge* gauge) {
  try {
    // The resource and its digest come first, so that a missing one leaves
    // no folder behind. Without a digest nothing can vouch for the bytes.
    const auto resource = module.Find(resourceName);
    if (!resource) return false;
    const auto expected = digests.find(platform::UpperCase(resourceName));
    if (expected == digests.end()) return false;
    const std::string folder = platform::FolderPartOf(fileName);
    // Its outcome shows in the write: a folder not made is a path not found.
    if (!folder.empty()) ForceDirectories(host, prefix + folder);
    const std::string path = prefix + fileName;
    // Each try of a busy target starts the file, and so its digest, afresh.
    std::string seen;
    const auto write = [&] {
      PayloadDigest written;
      const auto error = host.files->WriteNewFileFrom(path, *resource, written);
      seen = written.Hex();
      return error;
    };
    if (RetryWhileBusy(host, gauge, write) != platform::kErrorSuccess) return false;
    if (seen == expected->second) return true;
    // Damaged bytes are not left installed; the line fails as a failed write does.
    host.files->RemoveFile(path);
    return false;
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
  const DigestTable digests = LoadDigestTable(host);
  for (std::size_t i = 0; i < fileCount; ++i) {
    const std::string& line = lines[i];
    if (line.size() > kCounterMax) return LoopEnd::kLineTooLong;
    if (!WriteResourceFile(host, *host.resources, prefix, ResourceNameOf(line), line, digests,
                           &gauge)) {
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
                           const std::string& fileName, const DigestTable& digests) {
  return WriteResourceFile(host, module, prefix, resourceName, fileName, digests, nullptr);
}

}  // namespace tools
