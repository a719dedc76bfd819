// The ini-style registry reader that shortcut creation reads the shell
// folders with: a key of the current user's hive taken as an ini file, its
// sub-keys as sections and their values as entries.
#pragma once
#include <string>

#include "platform/Registry.h"

namespace tools {

class RegIniFile {
 public:
  // Opens `keyPath` with all access rights, creating it when it is missing.
  // When it can be neither opened nor created the reader keeps no key, and
  // sections are then looked for directly under the hive's root.
  RegIniFile(platform::Registry& registry, const std::string& keyPath);
  RegIniFile(const RegIniFile&) = delete;
  RegIniFile& operator=(const RegIniFile&) = delete;

  // A string entry of a section: `def` when the section or the entry is
  // missing; stored texts up to their first NUL, expandable ones unexpanded.
  // Throws Exception("Failed to get data for '<name>'") when the entry
  // cannot be read and Exception("Invalid data type for '<name>'") when it
  // is not a string.
  std::string ReadString(const std::string& section, const std::string& name,
                         const std::string& def);
  // The same entry in UTF-16, under the same rules: for paths that may hold
  // what the ANSI code page cannot spell.
  std::u16string ReadWideString(const std::string& section, const std::string& name,
                                const std::u16string& def);

 private:
  std::string SectionPath(const std::string& section) const;
  template <class Text, class Query>
  Text Read(const std::string& section, const std::string& name, const Text& def,
            const Query& query);

  platform::Registry& registry_;
  platform::RegKey key_;
};

}  // namespace tools
