// The REGEDIT4 reader on any bytes: whatever it accepts, written out and
// read again, gives the same store (keys with their spelling, values with
// their names, types and bytes, in order).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/posix/Regedit4.h"

namespace {

using platform::posix::regedit4::Hive;
using platform::posix::regedit4::Value;

using ValueRow = std::tuple<std::string, std::uint32_t, std::string>;
// Folded key path -> the path as stored and its values in order.
using Store = std::map<std::string, std::pair<std::string, std::vector<ValueRow>>>;

Store Contents(const Hive& hive) {
  Store store;
  for (std::size_t i = 0; i < hive.Keys().size(); ++i) {
    const std::string path = hive.PathOf(i);
    auto& [stored, values] = store[platform::FoldCase(path)];
    stored = path;
    for (const Value& value : hive.Keys()[i].Values()) {
      values.emplace_back(value.name, static_cast<std::uint32_t>(value.type), value.data);
    }
  }
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto first = platform::posix::regedit4::Parse(text);
  if (!first) return 0;
  const std::string written = platform::posix::regedit4::Format(*first);
  const auto second = platform::posix::regedit4::Parse(written);
  if (!second) std::abort();  // what the store writes it must read back
  if (Contents(*first) != Contents(*second)) std::abort();
  // The written form is the store's own: writing it again changes nothing.
  if (platform::posix::regedit4::Format(*second) != written) std::abort();
  return 0;
}
