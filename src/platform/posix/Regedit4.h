// The current user's hive held in memory, and its REGEDIT4 text form: the
// file regedit exports and imports, so a user can read, edit and import it.
//
// Layout of the text (CR LF line ends when written; LF alone is read too):
//   REGEDIT4                               first line, nothing before it
//   <blank line>
//   [HKEY_CURRENT_USER\key\path]           one section per key, parents first
//   "name"="text"                          REG_SZ ending in its one NUL; \\ and \" escaped
//   @="text"                               the key's default value (empty name)
//   "name"=dword:0000002a                  REG_DWORD of exactly four bytes
//   "name"=hex:01,02                       REG_BINARY
//   "name"=hex(2):41,00                    any other type, type number in hex; also
//                                          REG_SZ that a quoted text cannot hold
//   "name"=hex:00,01,...,\                 long byte lists go on over lines ending
//     02,03                                in "\"; the next line's indent is skipped
//   ; comment                              ignored, as are blank lines
// The hive's root is the section [HKEY_CURRENT_USER]; it is written only when
// it holds values. Key and value names match without regard to letter case and
// keep the case they were first written with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Registry.h"

namespace platform::posix::regedit4 {

struct Value {
  std::string name;  // "" is the default value
  RegType type = RegType::None;
  std::string data;  // the stored bytes, a REG_SZ's NUL included
};

class Key {
 public:
  explicit Key(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  const std::vector<Value>& Values() const { return values_; }
  const Value* Find(std::string_view name) const;
  // Creates the value, or replaces the type and data of the one that
  // matches `name` in any case; the stored name keeps its first case.
  void Set(const std::string& name, RegType type, std::string data);

 private:
  std::string path_;  // "" for the hive's root
  std::vector<Value> values_;
  std::unordered_map<std::string, std::size_t> index_;  // folded name -> values_
};

class Hive {
 public:
  Hive();

  const std::vector<Key>& Keys() const { return keys_; }
  const Key* Find(std::string_view path) const;
  Key* Find(std::string_view path);
  // The key at `path` ("a\b\c", no empty names), made with every missing key
  // above it, outermost first.
  Key& Ensure(std::string_view path);

 private:
  std::vector<Key> keys_;  // keys_[0] is the root; parents precede children
  std::unordered_map<std::string, std::size_t> index_;  // folded path -> keys_
};

// True when `path` names a key: "" (the root), or names joined by "\" none
// of which is empty or holds a control character (a section line cannot).
bool IsValidKeyPath(std::string_view path);
// True when a value of this name can be written: no CR, LF or NUL.
bool IsValidValueName(std::string_view name);

// The hive the text describes, or nothing when the text is not REGEDIT4
// that this module can read back in full.
std::optional<Hive> Parse(std::string_view text);
std::string Format(const Hive& hive);

}  // namespace platform::posix::regedit4
