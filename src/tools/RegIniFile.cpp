// Reads ini-style entries from the registry with TRegIniFile's rules.
#include "tools/RegIniFile.h"

#include <cstdint>

#include "tools/Exception.h"

namespace tools {

namespace {

bool IsStringType(platform::RegType type) {
  return type == platform::RegType::Sz || type == platform::RegType::ExpandSz;
}

// Works for narrow and UTF-16 text alike. Without a NUL, find gives npos and substr keeps the
// whole text; "ab\0c" becomes "ab".
template <class Text>
Text UpToFirstNul(const Text& data) {
  return data.substr(0, data.find(typename Text::value_type{}));
}

}  // namespace

RegIniFile::RegIniFile(platform::Registry& registry, const std::string& keyPath)
    : registry_(registry) {
  if (registry_.CreateKey(keyPath, platform::RegAccess::AllAccess, key_) !=
      platform::kErrorSuccess) {
    // The closed key is the state SectionPath tests for, so a failed open does not throw here.
    key_.Close();
  }
}

std::string RegIniFile::SectionPath(const std::string& section) const {
  // With the key at "A\B", section "C" gives "A\B\C"; with no key it stays "C".
  if (!key_.IsOpen() || key_.Path().empty()) return section;
  return key_.Path() + "\\" + section;
}

template <class Text, class Query>
Text RegIniFile::Read(const std::string& section, const std::string& name, const Text& def,
                      const Query& query) {
  platform::RegKey sub;
  // Any failure to open counts as a missing section, a refusal of these access rights included.
  if (registry_.OpenKey(SectionPath(section), platform::RegAccess::AllAccess, sub) !=
      platform::kErrorSuccess) {
    return def;
  }
  platform::RegType type = platform::RegType::None;
  std::uint32_t size = 0;
  if (registry_.QueryValueInfo(sub, name, type, size) != platform::kErrorSuccess) return def;
  // An entry of zero size yields empty text rather than `def`, and returns before the type check,
  // so even a non-string one does not throw.
  if (size == 0) return Text();
  Text data;
  if (query(sub, type, data) != platform::kErrorSuccess) {
    throw Exception("Failed to get data for '" + name + "'");
  }
  // Tested after the read, so an unreadable entry of a wrong type reports the failed read instead.
  if (!IsStringType(type)) throw Exception("Invalid data type for '" + name + "'");
  return UpToFirstNul(data);
}

std::string RegIniFile::ReadString(const std::string& section, const std::string& name,
                                   const std::string& def) {
  // `def` fixes Text, and with it the buffer type the query fills.
  return Read(section, name, def, [&](const platform::RegKey& key, auto& type, auto& data) {
    return registry_.QueryValue(key, name, type, data);
  });
}

std::u16string RegIniFile::ReadWideString(const std::string& section, const std::string& name,
                                          const std::u16string& def) {
  return Read(section, name, def, [&](const platform::RegKey& key, auto& type, auto& data) {
    return registry_.QueryValueWide(key, name, type, data);
  });
}

}  // namespace tools
