// Reads ini-style entries from the registry with TRegIniFile's rules.
#include "tools/RegIniFile.h"

#include <cstdint>

#include "tools/Exception.h"

namespace tools {

namespace {

// Closes a key on every way out of a read, errors included.
class KeyCloser {
 public:
  KeyCloser(platform::Registry& registry, platform::RegKey& key) : registry_(registry), key_(key) {}
  ~KeyCloser() {
    if (key_.open) registry_.CloseKey(key_);
  }
  KeyCloser(const KeyCloser&) = delete;
  KeyCloser& operator=(const KeyCloser&) = delete;

 private:
  platform::Registry& registry_;
  platform::RegKey& key_;
};

bool IsStringType(platform::RegType type) {
  return type == platform::RegType::Sz || type == platform::RegType::ExpandSz;
}

std::string UpToFirstNul(const std::string& data) { return data.substr(0, data.find('\0')); }

}  // namespace

RegIniFile::RegIniFile(platform::Registry& registry, const std::string& keyPath)
    : registry_(registry) {
  if (registry_.CreateKey(keyPath, platform::RegAccess::AllAccess, key_) !=
      platform::kErrorSuccess) {
    key_ = platform::RegKey{};
  }
}

RegIniFile::~RegIniFile() {
  if (key_.open) registry_.CloseKey(key_);
}

std::string RegIniFile::SectionPath(const std::string& section) const {
  if (!key_.open || key_.path.empty()) return section;
  return key_.path + "\\" + section;
}

std::string RegIniFile::ReadString(const std::string& section, const std::string& name,
                                   const std::string& def) {
  platform::RegKey sub;
  if (registry_.OpenKey(SectionPath(section), platform::RegAccess::AllAccess, sub) !=
      platform::kErrorSuccess) {
    return def;
  }
  KeyCloser closer(registry_, sub);

  platform::RegType type = platform::RegType::None;
  std::uint32_t size = 0;
  if (registry_.QueryValueInfo(sub, name, type, size) != platform::kErrorSuccess) return def;
  if (size == 0) return "";

  std::string data;
  if (registry_.QueryValue(sub, name, type, data) != platform::kErrorSuccess) {
    throw Exception("Failed to get data for '" + name + "'");
  }
  if (!IsStringType(type)) throw Exception("Invalid data type for '" + name + "'");
  return UpToFirstNul(data);
}

}  // namespace tools
