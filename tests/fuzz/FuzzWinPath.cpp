// Windows paths on drive c: against the machine root: whatever follows
// "c:\", the host path it names stays inside <root>/drive_c.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/posix/FileSystem.h"
#include "platform/posix/PathMap.h"

namespace {

namespace fs = std::filesystem;

// A small machine root made once per process, with folders in letter cases
// of their own for the lookups to find, and a folder beside drive c: that
// no c: path may reach. Removed when the process ends.
struct Machine {
  fs::path root = fs::temp_directory_path() / ("tovra-fuzz-" + std::to_string(::getpid()));
  Machine() {
    fs::create_directories(root / "drive_c" / "Program Files" / "Tovra");
    fs::create_directories(root / "outside");
  }
  ~Machine() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const fs::path& MachineRoot() {
  static const Machine machine;
  return machine.root;
}

bool Inside(const std::string& host, const std::string& driveC) {
  const std::string normal = fs::path(host).lexically_normal().string();
  return normal.compare(0, driveC.size(), driveC) == 0 &&
         (normal.size() == driveC.size() || normal[driveC.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::posix::PosixFileSystem files(MachineRoot());
  static const std::string driveC = (MachineRoot() / "drive_c").lexically_normal().string();
  const std::string tail(reinterpret_cast<const char*>(data), size);
  for (const std::string& path : {"c:\\" + tail, "C:/" + tail}) {
    if (auto host = files.HostPathOf(path); host && !Inside(*host, driveC)) std::abort();
    // The parsed form keeps the drive, and formatting it parses to the same.
    auto parsed = platform::posix::ParseFullPath(path, "c:\\");
    if (!parsed || (parsed->drive != 'c' && parsed->drive != 'C')) std::abort();
    for (const auto& name : parsed->names) {
      if (name.empty() || name == "." || name == "..") std::abort();
    }
    auto again = platform::posix::ParseFullPath(platform::posix::FormatWinPath(*parsed), "c:\\");
    if (!again || again->names != parsed->names) std::abort();
  }
  return 0;
}
