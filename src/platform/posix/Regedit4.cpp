// Reads and writes the hive's REGEDIT4 text (layout in Regedit4.h).
#include "platform/posix/Regedit4.h"

#include <algorithm>
#include <cstdio>

#include "platform/CaseFold.h"

namespace platform::posix::regedit4 {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
// The only root key read or written. Section lines may spell it in any letter case, while the
// header line must match exactly.
constexpr std::string_view kHiveName = "HKEY_CURRENT_USER";
constexpr std::string_view kLineEnd = "\r\n";
// Regedit breaks byte lists once a line reaches this many characters.
constexpr std::size_t kHexLineLimit = 76;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithFolded(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads 1..maxDigits hex digits at the front of `s`.
std::optional<std::uint32_t> TakeHexNumber(std::string_view& s, std::size_t maxDigits) {
  std::uint32_t number = 0;
  std::size_t digits = 0;
  while (digits < s.size() && HexDigit(s[digits]) >= 0) {
    // Too many digits is a failure, not a place to stop: with maxDigits 2, "100" is refused
    // instead of being read as 10 with a 0 left over. The callers' limit of 8 digits also keeps
    // the number within 32 bits. On failure `s` is unchanged.
    if (++digits > maxDigits) return std::nullopt;
    number = number * 16 + static_cast<std::uint32_t>(HexDigit(s[digits - 1]));
  }
  if (digits == 0) return std::nullopt;
  s.remove_prefix(digits);
  return number;
}

// REG_DWORD data is the number's four bytes, least significant first.
std::string DwordBytes(std::uint32_t number) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<char>((number >> shift) & 0xFF));
  return bytes;
}

// The inverse of DwordBytes, walking from the last byte: 01 02 00 00 gives 2 << 8 | 1 = 513. The
// cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the higher bits.
std::uint32_t DwordOf(std::string_view bytes) {
  std::uint32_t number = 0;
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    number = number << 8 | static_cast<unsigned char>(*it);
  }
  return number;
}

// Calls `visit` with each name of a key path, outermost first; "" has none.
// Stops at the first call that returns false, and tells whether none did.
template <typename Visit>
bool ForEachName(std::string_view path, Visit visit) {
  if (path.empty()) return true;
  while (true) {
    // The last name has no backslash after it, so npos is clamped to the end. A path ending in a
    // backslash yields one more, empty name, which is how IsValidKeyPath comes to refuse it.
    const std::size_t cut = std::min(path.find('\\'), path.size());
    if (!visit(path.substr(0, cut))) return false;
    if (cut == path.size()) return true;
    path.remove_prefix(cut + 1);
  }
}

// ---- reading ---------------------------------------------------------------

// Hands out logical lines: CR LF or LF ends a line, and a line ending in "\"
// goes on with the next one, whose indent is dropped (regedit's hex wrap).
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // Blank lines are returned as empty text; false means the end of the input. A backslash on the
  // very last line has nothing to join, so it stays in the line and the parsing refuses it.
  bool Next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    line.assign(Physical());
    while (Continues(line) && pos_ < text_.size()) {
      // Cutting at the backslash also drops blanks after it: "hex:01,\" followed by "  02" becomes
      // "hex:01,02".
      line.resize(line.find_last_of('\\'));
      line.append(TrimBlanks(Physical()));
    }
    return true;
  }

 private:
  // A comment ends at its line whatever its last character is.
  static bool Continues(std::string_view line) {
    line = TrimBlanks(line);
    return !line.empty() && line.back() == '\\' && line.front() != ';';
  }

  std::string_view Physical() {
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    // Without a final line feed this lands one past the size of the text, so the end tests compare
    // with < and >=, not for equality.
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// A quoted text at the front of `s`, with \\ and \" as its only escapes.
std::optional<std::string> TakeQuoted(std::string_view& s) {
  // On success `s` is left just after the closing quote, so the caller can go on with the "=" or
  // check that nothing follows. On failure `s` is unchanged.
  if (s.empty() || s.front() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return out;
    }
    if (c == '\\') {
      // Steps onto the escaped character. A backslash at the end or before any other character
      // fails the whole text.
      if (++i == s.size() || (s[i] != '\\' && s[i] != '"')) return std::nullopt;
      c = s[i];
    }
    out.push_back(c);
  }
  return std::nullopt;
}

// An empty list is valid and gives data of no bytes. One digit is enough for a byte, so "1,2"
// gives 01 02, and blanks may stand around the commas.
std::optional<std::string> ParseByteList(std::string_view s) {
  std::string bytes;
  s = TrimBlanks(s);
  while (!s.empty()) {
    auto byte = TakeHexNumber(s, 2);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<char>(*byte));
    s = TrimBlanks(s);
    if (s.empty()) break;
    if (s.front() != ',') return std::nullopt;
    s = TrimBlanks(s.substr(1));
    if (s.empty()) return std::nullopt;  // a trailing comma drops a byte
  }
  return bytes;
}

std::optional<Value> ParseData(std::string_view s) {
  Value value;
  if (!s.empty() && s.front() == '"') {
    auto text = TakeQuoted(s);
    if (!text || !TrimBlanks(s).empty()) return std::nullopt;
    value.type = RegType::Sz;
    // The stored data of a text includes its closing NUL: "abc" becomes four bytes. FitsQuotedText
    // expects that NUL and AppendValue leaves it out again.
    value.data = *text + '\0';
    return value;
  }
  if (StartsWithFolded(s, "dword:")) {
    s.remove_prefix(6);
    auto number = TakeHexNumber(s, 8);
    if (!number || !TrimBlanks(s).empty()) return std::nullopt;
    // "dword:10" is hexadecimal, so it is 16 and is stored as 10 00 00 00.
    value.data = DwordBytes(*number);
    value.type = RegType::Dword;
    return value;
  }
  if (!StartsWithFolded(s, "hex")) return std::nullopt;
  s.remove_prefix(3);
  value.type = RegType::Binary;
  if (!s.empty() && s.front() == '(') {
    s.remove_prefix(1);
    auto type = TakeHexNumber(s, 8);
    if (!type || s.empty() || s.front() != ')') return std::nullopt;
    s.remove_prefix(1);
    // The number in "hex(7):" becomes the type without a check against the known ones, so a value
    // of an unfamiliar type survives being read and written back.
    value.type = static_cast<RegType>(*type);
  }
  if (s.empty() || s.front() != ':') return std::nullopt;
  auto bytes = ParseByteList(s.substr(1));
  if (!bytes) return std::nullopt;
  value.data = std::move(*bytes);
  return value;
}

// `line` must not be empty, as front() is read at once; ParseBody passes only lines that begin
// with a quote or "@".
std::optional<Value> ParseValueLine(std::string_view line) {
  std::string name;
  if (line.front() == '@') {
    line.remove_prefix(1);
  } else {
    auto quoted = TakeQuoted(line);
    if (!quoted) return std::nullopt;  // "" names the default value, as @ does
    name = std::move(*quoted);
  }
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '=') return std::nullopt;
  auto value = ParseData(TrimBlanks(line.substr(1)));
  if (value) value->name = std::move(name);
  return value;
}

// The key path of a section line's text between the brackets.
std::optional<std::string> ParseSectionName(std::string_view inner) {
  if (!StartsWithFolded(inner, kHiveName)) return std::nullopt;
  inner.remove_prefix(kHiveName.size());
  if (inner.empty()) return std::string();
  // Without this test a longer root name that merely begins with the hive's would be accepted.
  if (inner.front() != '\\') return std::nullopt;
  inner.remove_prefix(1);
  // IsValidKeyPath accepts "" as the root, so a section that ends right after the backslash has to
  // be refused here.
  if (inner.empty() || !IsValidKeyPath(inner)) return std::nullopt;
  return std::string(inner);
}

// The first line that cannot be read fails the whole text, so Parse never returns a partly filled
// hive. Regedit's deletion forms, a "-" before the root key or as a value's data, are refused too.
// Sections may repeat: Ensure finds the same key again, and a later value replaces an earlier one
// of the same name.
bool ParseBody(LineReader& lines, Hive& hive) {
  std::string line;
  Key* current = nullptr;  // the section the values belong to
  while (lines.Next(line)) {
    std::string_view text = TrimBlanks(line);
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[') {
      // A lone "[" fails here as well, so the text has at least two characters when both brackets
      // are cut off. Only the last character counts as the closing bracket, so a key name may
      // contain "]".
      if (text.back() != ']') return false;
      auto path = ParseSectionName(text.substr(1, text.size() - 2));
      if (!path) return false;
      current = &hive.Ensure(*path);
      continue;
    }
    if (current == nullptr || (text.front() != '"' && text.front() != '@')) return false;
    auto value = ParseValueLine(text);
    if (!value) return false;
    current->Set(value->name, value->type, std::move(value->data));
  }
  return true;
}

// ---- writing ---------------------------------------------------------------

void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
}

// A REG_SZ goes out as a quoted text only when reading that text back gives
// the same bytes: one NUL at the end, none before it, no line break.
bool FitsQuotedText(const Value& value) {
  // The set of characters is given with its length because it begins with a NUL, which would
  // otherwise end it at once. For "ab" with its NUL the first hit is at 2, which is size - 1, so
  // it fits.
  const std::string& d = value.data;
  return value.type == RegType::Sz && !d.empty() && d.back() == '\0' &&
         d.find_first_of(std::string_view("\0\r\n", 3)) == d.size() - 1;
}

// `lineStart` is where the value's line begins in `out`, so the name counts towards the limit.
// After `"a"=hex:`, 8 characters, the line reaches 8 + 23 * 3 = 77 and breaks after 23 bytes; a
// continuation line starts at 2 and breaks after 25.
void AppendHex(std::string& out, const Value& value, std::size_t lineStart) {
  char buffer[16];
  if (value.type == RegType::Binary) {
    out.append("hex:");
  } else {
    std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
    out.append(buffer);
  }
  std::size_t lineLength = out.size() - lineStart;
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned char>(value.data[i]));
    out.append(buffer);
    // No comma may follow the last byte, since ParseByteList refuses a trailing one.
    if (i + 1 == value.data.size()) break;
    out.push_back(',');
    lineLength += 3;
    if (lineLength >= kHexLineLimit) {
      out.append("\\").append(kLineEnd).append("  ");
      lineLength = 2;
    }
  }
}

void AppendValue(std::string& out, const Value& value) {
  std::size_t lineStart = out.size();
  if (value.name.empty()) {
    out.push_back('@');
  } else {
    AppendQuoted(out, value.name);
  }
  out.push_back('=');
  if (FitsQuotedText(value)) {
    // The closing NUL is left out; ParseData adds it back. A Dword whose data is not four bytes
    // long goes out as hex instead, so its bytes are kept as they are.
    AppendQuoted(out, std::string_view(value.data).substr(0, value.data.size() - 1));
  } else if (value.type == RegType::Dword && value.data.size() == 4) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(DwordOf(value.data)));
    out.append(buffer);
  } else {
    AppendHex(out, value, lineStart);
  }
  out.append(kLineEnd);
}

}  // namespace

const Value* Key::Find(std::string_view name) const {
  auto it = index_.find(FoldCase(name));
  return it == index_.end() ? nullptr : &values_[it->second];
}

void Key::Set(const std::string& name, RegType type, std::string data) {
  // For a new name, the size before the push is the position the value is about to take. A known
  // name keeps its place and first spelling: setting "Path" and then "PATH" leaves one value
  // called "Path" with the later type and data.
  auto [it, added] = index_.try_emplace(FoldCase(name), values_.size());
  if (added) values_.push_back(Value{name, type, {}});
  Value& value = values_[it->second];
  value.type = type;
  value.data = std::move(data);
}

// The root is key 0, with an empty name and no parent. keys_ and children_ grow together, so one
// index serves for both, and children_[i] maps the folded names of key i's subkeys to their
// indices.
Hive::Hive() {
  keys_.emplace_back(std::string(), Key::kNoParent);
  children_.emplace_back();
}

// Climbs from the key to the root, which gathers the names deepest first, then joins them in
// reverse. The root itself gives "".
std::string Hive::PathOf(std::size_t index) const {
  std::vector<const std::string*> names;
  std::size_t length = 0;
  for (; index != 0; index = keys_[index].Parent()) {
    names.push_back(&keys_[index].Name());
    length += keys_[index].Name().size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path.push_back('\\');
    path.append(**it);
  }
  return path;
}

// The first missing name ends the walk and gives null. "" visits no name, so it finds the root.
const Key* Hive::Find(std::string_view path) const {
  std::size_t index = 0;
  bool found = ForEachName(path, [&](std::string_view name) {
    auto it = children_[index].find(FoldCase(name));
    if (it == children_[index].end()) return false;
    index = it->second;
    return true;
  });
  return found ? &keys_[index] : nullptr;
}

Key* Hive::Find(std::string_view path) {
  return const_cast<Key*>(static_cast<const Hive&>(*this).Find(path));
}

// Makes every missing key along the path. The names are not checked here: an empty one would
// become a key, so pass only paths that IsValidKeyPath accepts, as ParseSectionName does.
Key& Hive::Ensure(std::string_view path) {
  std::size_t index = 0;
  ForEachName(path, [&](std::string_view name) {
    auto [it, added] = children_[index].try_emplace(FoldCase(name), keys_.size());
    if (added) {
      // A new key keeps the case it is given; its parents keep theirs.
      keys_.emplace_back(std::string(name), index);
      children_.emplace_back();
    }
    index = it->second;
    return true;
  });
  return keys_[index];
}

// "" passes as the root, but an empty name within a path does not. Control characters are refused
// because a section line has no way to escape them, and a line feed would split it.
bool IsValidKeyPath(std::string_view path) {
  std::size_t depth = 0;
  return ForEachName(path, [&depth](std::string_view name) {
    return !name.empty() && name.size() <= kMaxKeyNameLength && ++depth <= kMaxKeyDepth &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  });
}

// Quoted names can escape only the backslash and the quote, so a line break in a name would cut
// its line in two. The empty name passes: it is the default value, written as "@".
bool IsValidValueName(std::string_view name) {
  return name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

std::optional<Hive> Parse(std::string_view text) {
  LineReader lines(text);
  std::string line;
  if (!lines.Next(line) || TrimBlanks(line) != kHeader) return std::nullopt;
  Hive hive;
  if (!ParseBody(lines, hive)) return std::nullopt;
  return hive;
}

std::string Format(const Hive& hive) {
  std::string out(kHeader);
  out.append(kLineEnd);
  const auto& keys = hive.Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Key& key = keys[i];
    const bool implied = i == 0 || hive.HasSubkeys(i);  // the root, or a deeper section makes it
    // With "a" and "a\b" both empty, only the section for "a\b" is written, and Ensure makes "a"
    // again on reading. An empty key without subkeys needs its own section or it would be lost.
    if (key.Values().empty() && implied) continue;
    out.append(kLineEnd).append("[").append(kHiveName);
    if (i != 0) out.append("\\").append(hive.PathOf(i));
    out.append("]").append(kLineEnd);
    for (const Value& value : key.Values()) AppendValue(out, value);
  }
  out.append(kLineEnd);
  return out;
}

}  // namespace platform::posix::regedit4
