// WriteRegString: one REG_SZ value under the current user's hive, with the
// key made when missing. Reports every failure as false and never throws.
#include "tools/MyTools.h"

namespace tools {

bool WriteRegString(const platform::Host& host, const std::string& keyPath,
                    const std::string& valueName, const std::string& text) {
  try {
    if (!host.registry) return false;
    // Relative to the hive's root with or without one leading backslash.
    std::string path = keyPath;
    if (!path.empty() && path.front() == '\\') path.erase(0, 1);
    platform::RegKey key;
    if (host.registry->CreateKey(path, platform::RegAccess::AllAccess, key) !=
        platform::kErrorSuccess) {
      return false;
    }
    std::string data = text;
    data.push_back('\0');  // stored size: length + 1
    return host.registry->SetValue(key, valueName, platform::RegType::Sz, data) ==
           platform::kErrorSuccess;
  } catch (...) {
    return false;
  }
}

}  // namespace tools
