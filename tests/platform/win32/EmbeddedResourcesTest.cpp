// The payload as RT_RCDATA resources of this very test program (windres
// compiled payload/Setup.rc into it), found through FindResourceA.
#include <gtest/gtest.h>

#include <string>

#include "platform/EmbeddedResources.h"

namespace {

std::string Text(const platform::ResourceView& view) {
  return std::string(reinterpret_cast<const char*>(view.data), view.size);
}

TEST(EmbeddedResources, FileListAskedForInLowerCase) {
  auto store = platform::MakeEmbeddedResources();
  const auto list = store->Find("file_lst");
  ASSERT_TRUE(list.has_value());
  const std::string text = Text(*list);
  EXPECT_EQ(text.substr(0, 12), "RuvodO.cnt\r\n");
  EXPECT_EQ(text.substr(text.size() - 10), "1.05.001\r\n");
}

TEST(EmbeddedResources, EveryPayloadFileWithTheEditionsSize) {
  const struct {
    const char* name;
    std::size_t size;
  } kCases[] = {
      {"RuvodO_cnt", 2216},   {"RUVODO_EXE", 933376}, {"ruvodo_hlp", 277905},
      {"RuvodO_hu", 1163776}, {"SorbiX_HU", 36864},   {"VX_12_def", 65540},
      {"VX_24_DEF", 65540},   {"vx_48p_def", 65540},  {"VX240_def", 65540},
  };
  auto store = platform::MakeEmbeddedResources();
  for (const auto& c : kCases) {
    const auto view = store->Find(c.name);
    ASSERT_TRUE(view.has_value()) << c.name;
    EXPECT_EQ(view->size, c.size) << c.name;
  }
}

TEST(EmbeddedResources, AbsentNamesFindNothing) {
  auto store = platform::MakeEmbeddedResources();
  // "#1" would be resource number 1 to FindResourceA; "MAINICON" is an icon,
  // not RT_RCDATA; the version line has no resource.
  for (const char* name : {"", "_RUVODO_EXE", "1_05_001", "#1", "MAINICON"}) {
    EXPECT_FALSE(store->Find(name).has_value()) << name;
  }
  EXPECT_FALSE(store->Find(std::string_view("FILE_LST\0x", 10)).has_value());
}

}  // namespace
