// The layer's basic vocabulary in the VCL's shape: the object root, event
// handler types, shift states and the string list that memos, list boxes
// and combo boxes hold.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace gui {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// Every handler receives the object that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Modifier keys as a bit set (ssShift | ssAlt ...).
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;

// The keys the layer's keyboard rules know, numbered as Windows numbers its
// virtual keys. A letter or digit is its upper-case ASCII code (KeyOf('a')
// is Key{'A'}).
enum class Key : int {
  Tab = 0x09,
  Return = 0x0D,
  Escape = 0x1B,
  Space = 0x20,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  F4 = 0x73
};

constexpr Key KeyOf(char c) { return Key{(c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c}; }
constexpr int KeyCode(Key key) { return static_cast<int>(key); }

// An ordered list of lines. Reading or writing past the end throws
// base::Exception("List index out of bounds (<index>)"), as the VCL does.
class TStrings {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetStrings(int index, std::string line);

  void Clear();
  int Add(std::string line);  // returns the new line's index
  void Insert(int index, std::string line);
  void Delete(int index);
  void Assign(std::vector<std::string> lines);
  const std::vector<std::string>& Lines() const { return lines_; }
  // ASCII case-insensitive; -1 when absent.
  int IndexOf(const std::string& line) const;

  // Every line followed by CR LF, as TStrings.Text gives it.
  std::string Text() const;
  // Splits at CR LF, LF or a lone CR; a final line break adds no empty line.
  void SetText(const std::string& text);

  // Called after every change; the owning control mirrors the list with it.
  std::function<void()> OnChange;

 private:
  void CheckIndex(int index, int limit) const;
  void Changed();
  std::vector<std::string> lines_;
};

}  // namespace gui
