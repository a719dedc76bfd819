// The payload catalogue: reading a text resource of the program into lines,
// and the rule that names the resource holding a listed file.
#include <algorithm>
#include <optional>

#include "tools/Exception.h"
#include "tools/MyTools.h"

namespace tools {
namespace {

bool EndsText(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// CR LF, a lone CR and a lone LF each end a line; NUL ends the text, as the
// original reader stops at the string's terminator.
void SplitLines(const char* text, const char* end, StringList& lines) {
  const char* p = text;
  while (p != end && *p != '\0') {
    const char* start = p;
    p = std::find_if(p, end, EndsText);
    lines.emplace_back(start, p);
    if (p != end && *p == '\r') ++p;
    if (p != end && *p == '\n') ++p;
  }
}

}  // namespace

void LoadResourceLines(const platform::Host& host, const std::string& name, StringList& lines) {
  lines.clear();
  std::optional<platform::ResourceView> view;
  if (host.resources) view = host.resources->Find(name);
  if (!view) throw Exception("Resource " + name + " not found");
  const char* text = reinterpret_cast<const char*>(view->data);
  SplitLines(text, text + view->size, lines);
}

std::string ResourceNameOf(const std::string& listedName) {
  std::string name = listedName;
  std::replace_if(
      name.begin(), name.end(),
      [](char c) { return c == ' ' || c == '-' || c == '.' || c == '\\'; }, '_');
  return name;
}

}  // namespace tools
