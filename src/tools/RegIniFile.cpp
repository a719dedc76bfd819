// Reads ini-style entries from the registry with TRegIniFile's rules.
#include "tools/RegIniFile.h"

#include <cstdint>

#include "tools/Exception.h"

namespace tools {

namespace {

bool IsStringType(platform::RegType type) {
  return type == platform::RegType::Sz || type == platform::RegType::ExpandSz;
}

// Stored text may carry its terminator: "ab\0" gives "ab". Without a NUL, find returns npos and
// substr keeps the whole text.
std::string UpToFirstNul(const std::string& data) { return data.substr(0, data.find('\0')); }

}  // namespace

RegIniFile::RegIniFile(platform::Registry& registry, const std::string& keyPath)
    : registry_(registry) {
  if (registry_.CreateKey(keyPath, platform::RegAccess::AllAccess, key_) !=
      platform::kErrorSuccess) {
    // Leaves IsOpen false, which is what SectionPath tests before it puts the key's path in front.
    key_.Close();
  }
}

// OpenKey is given a path from the hive's root, not one relative to key_, so the key's own path
// goes first; an empty one would leave a leading backslash.
std::string RegIniFile::SectionPath(const std::string& section) const {
  if (!key_.IsOpen() || key_.Path().empty()) return section;
  return key_.Path() + "\\" + section;
}

std::string RegIniFile::ReadString(const std::string& section, const std::string& name,
                                   const std::string& def) {
  platform::RegKey sub;
  if (registry_.OpenKey(SectionPath(section), platform::RegAccess::AllAccess, sub) !=
      platform::kErrorSuccess) {
    return def;
  }
  platform::RegType type = platform::RegType::None;
  std::uint32_t size = 0;
  // Asking for type and size first tells a missing entry, which gives `def`, from one that is
  // there but fails to read, which throws below.
  if (registry_.QueryValueInfo(sub, name, type, size) != platform::kErrorSuccess) return def;
  // An entry of size 0 counts as present, so it gives "" and not `def`; this comes before the type
  // check, so its type does not matter.
  if (size == 0) return "";

  std::string data;
  if (registry_.QueryValue(sub, name, type, data) != platform::kErrorSuccess) {
    throw Exception("Failed to get data for '" + name + "'");
  }
  if (!IsStringType(type)) throw Exception("Invalid data type for '" + name + "'");
  return UpToFirstNul(data);
}

}  // namespace tools
