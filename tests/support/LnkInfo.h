// Reads a shell link file with `lnkinfo` (Debian's liblnk-utils), a reader
// this project did not write, and picks out the fields the program sets.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

struct LnkInfoFields {
  bool parsed = false;  // lnkinfo ran and accepted the file
  std::string output;   // its whole standard output, for failure messages
  std::optional<std::string> localPath;
  std::optional<std::string> workingDirectory;
  std::optional<std::string> arguments;
};

// A field lnkinfo does not print stays empty (std::nullopt).
LnkInfoFields ReadWithLnkInfo(const std::filesystem::path& linkFile);

}  // namespace testing_support
