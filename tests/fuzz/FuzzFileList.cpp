// The file list's splitter on any bytes: the lines it gives are the text
// between CR LF, CR or LF up to the first NUL, in order, nothing lost or
// added; and each line's resource name replaces exactly the four characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/Host.h"
#include "tools/MyTools.h"

namespace {

// The one resource, the list, under any name.
class OneResource : public platform::ResourceStore {
 public:
  explicit OneResource(const std::string& bytes) : bytes_(bytes) {}
  std::optional<platform::ResourceView> Find(std::string_view) const override {
    return platform::ResourceView{reinterpret_cast<const unsigned char*>(bytes_.data()),
                                  bytes_.size()};
  }

 private:
  const std::string& bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::Host host;
  host.resources = std::make_unique<OneResource>(text);
  tools::StringList lines{"left over"};
  tools::LoadResourceLines(host, "FILE_LST", lines);

  const std::size_t end = std::min(text.find('\0'), text.size());
  std::size_t at = 0;
  for (const std::string& line : lines) {
    if (at >= end || text.compare(at, line.size(), line) != 0) std::abort();
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) std::abort();
    at += line.size();
    if (at < end && text[at] == '\r') ++at;
    if (at < end && text[at] == '\n') ++at;
    const std::string name = tools::ResourceNameOf(line);
    if (name.size() != line.size()) std::abort();
    for (std::size_t i = 0; i < line.size(); ++i) {
      const bool replaced = line[i] == ' ' || line[i] == '-' || line[i] == '.' || line[i] == '\\';
      if (name[i] != (replaced ? '_' : line[i])) std::abort();
    }
  }
  if (at != end) std::abort();
  return 0;
}
