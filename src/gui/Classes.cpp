// The string list: bounds checked as the VCL checks them, each change
// reported to the control that shows the list.
#include "gui/Classes.h"

#include "base/Exception.h"
#include "platform/CaseFold.h"

namespace gui {

// The limit is exclusive. With three lines, Strings accepts 0..2, while Insert passes Count() + 1
// and so accepts 3 as well, which appends.
void TStrings::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) {
    throw base::Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
}

void TStrings::Changed() {
  if (OnChange) OnChange();
}

const std::string& TStrings::Strings(int index) const {
  CheckIndex(index, Count());
  return lines_[static_cast<std::size_t>(index)];
}

void TStrings::SetStrings(int index, std::string line) {
  CheckIndex(index, Count());
  lines_[static_cast<std::size_t>(index)] = std::move(line);
  Changed();
}

void TStrings::Clear() {
  // Clearing an empty list is no change and raises no OnChange. The other writers report even when
  // the new content equals the old.
  if (lines_.empty()) return;
  lines_.clear();
  Changed();
}

int TStrings::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int index, std::string line) {
  CheckIndex(index, Count() + 1);
  lines_.insert(lines_.begin() + index, std::move(line));
  Changed();
}

void TStrings::Delete(int index) {
  CheckIndex(index, Count());
  lines_.erase(lines_.begin() + index);
  Changed();
}

void TStrings::Assign(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  // One report for the whole list, however many lines it has; SetText relies on this.
  Changed();
}

// Returns the first match when several lines differ only in case.
int TStrings::IndexOf(const std::string& line) const {
  for (int i = 0; i < Count(); ++i) {
    if (platform::EqualsIgnoreCase(lines_[static_cast<std::size_t>(i)], line)) return i;
  }
  return -1;
}

std::string TStrings::Text() const {
  std::string text;
  for (const auto& line : lines_) text += line + "\r\n";
  return text;
}

// The lines are collected apart and handed over in one Assign. "a\r\n\r\nb" gives "a", "" and "b".
void TStrings::SetText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    // The last line may lack a break; start then passes the end of the text and the loop stops.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Steps onto the LF of a CR LF pair so that the pair counts as one break. In the reverse
    // order, LF CR, each counts, which yields an empty line between them.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  Assign(std::move(lines));
}

}  // namespace gui
