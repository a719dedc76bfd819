// The payload catalogue: splitting a text resource into lines, the resource
// name of a listed file, and the edition's payload as the program carries it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/EmbeddedResources.h"
#include "support/KnownDifferences.h"
#include "support/TestSupport.h"
#include "tools/Exception.h"
#include "tools/MyTools.h"

namespace {

using namespace std::string_literals;
using testing_support::MemoryResourceStore;
using tools::StringList;

// A host that has nothing but resources: reading lines touches nothing else.
platform::Host HostWith(std::unique_ptr<platform::ResourceStore> store) {
  platform::Host host;
  host.resources = std::move(store);
  return host;
}

// The name is stored in capitals while the tests ask for "file_lst", so these tests also rely on a
// lookup that ignores case.
platform::Host HostWithText(const std::string& text) {
  auto store = std::make_unique<MemoryResourceStore>();
  store->Add("FILE_LST", text);
  return HostWith(std::move(store));
}

struct SplitCase {
  const char* what;
  // A std::string, so that the s-suffixed literals can carry NULs within the text.
  std::string text;
  StringList lines;
};

// CR LF together is one line end; a lone CR or LF is one each, so LF CR makes two. Text after the
// last line end counts as a line only if there is some: "a\r\nb\r\n" gives two lines, and one more
// CR LF adds an empty third. A NUL stops the reading, whatever follows it.
TEST(LoadResourceLines, SplitsByTheLineEndRule) {
  const std::vector<SplitCase> cases = {
      {"CR LF between", "a\r\nb", {"a", "b"}},
      {"CR LF after the last line", "a\r\nb\r\n", {"a", "b"}},
      {"an empty last line", "a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"an empty line between", "a\r\n\r\nb", {"a", "", "b"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"lone LF", "a\nb", {"a", "b"}},
      {"NUL ends the text", "a\0b"s, {"a"}},
      {"NUL right after a line end", "a\r\n\0b\r\n"s, {"a"}},
      {"NUL first", "\0a"s, {}},
      {"empty", "", {}},
      {"no final line end", "a", {"a"}},
      {"a line end alone", "\r\n", {""}},
      {"CR CR", "\r\r", {"", ""}},
      {"blanks kept", " a \r\n b\r\n", {" a ", " b"}},
      {"duplicates kept in order", "b\r\na\r\nb\r\n", {"b", "a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto host = HostWithText(c.text);
    // Filled beforehand to show that loading replaces the list instead of adding to it.
    StringList lines = {"left from before"};
    tools::LoadResourceLines(host, "file_lst", lines);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(LoadResourceLines, MissingResourceThrowsWithTheCallersNameAndEmptiesTheList) {
  auto store = std::make_unique<MemoryResourceStore>();
  store->Add("OTHER", "x\r\n");
  const auto host = HostWith(std::move(store));
  for (const std::string name : {"file_lst", "File_Lst", "", "file.lst"}) {
    SCOPED_TRACE(name);
    StringList lines = {"stale", "lines"};
    try {
      tools::LoadResourceLines(host, name, lines);
      ADD_FAILURE() << "no exception";
    } catch (const tools::Exception& e) {
      // The message repeats the name exactly as the caller wrote it, letter case included, and an
      // empty name leaves two blanks in a row.
      EXPECT_EQ(std::string(e.what()), "Resource " + name + " not found");
    }
    // The old lines are gone although the call threw, so a caller that catches the exception
    // cannot go on with a stale list.
    EXPECT_TRUE(lines.empty());
  }
}

TEST(LoadResourceLines, HostWithoutResourcesIsAMissingResource) {
  const platform::Host host;
  StringList lines = {"stale"};
  EXPECT_THROW(tools::LoadResourceLines(host, "file_lst", lines), tools::Exception);
  EXPECT_TRUE(lines.empty());
}

// Each of the four characters becomes one underscore, so the length never changes. Slash, colon
// and letter case stay as they are, and so do the bytes of non-ASCII letters.
TEST(ResourceNameOf, ReplacesBlankHyphenFullStopAndBackslashOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"RuvodO.cnt", "RuvodO_cnt"},
      {"help\\read me.txt", "help_read_me_txt"},
      {"VX-48P.def", "VX_48P_def"},
      {" lead", "_lead"},
      {"a/b_c:d", "a/b_c:d"},
      {"\xc3\x81rv\xc3\xadz.def", "\xc3\x81rv\xc3\xadz_def"},  // UTF-8 bytes stay
      {"", ""},
  };
  for (const auto& [listed, name] : cases) EXPECT_EQ(tools::ResourceNameOf(listed), name) << listed;
}

// "a-b.txt" becomes "a_b_txt" and "A B.TXT" becomes "A_B_TXT", and both find the one entry
// A_B_TXT. Two listed files whose names differ only in this way would therefore get the same
// bytes.
TEST(ResourceNameOf, NamesDifferingOnlyInReplacedCharactersOrCaseShareOneResource) {
  MemoryResourceStore store;
  store.Add("A_B_TXT", "shared");
  EXPECT_EQ(tools::ResourceNameOf("a-b.txt"), tools::ResourceNameOf("a.b.txt"));
  const auto first = store.Find(tools::ResourceNameOf("a-b.txt"));
  const auto second = store.Find(tools::ResourceNameOf("A B.TXT"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->data, second->data);
}

// The edition as the build embeds it.
class EmbeddedPayload : public ::testing::Test {
 protected:
  std::unique_ptr<platform::ResourceStore> store_ = platform::MakeEmbeddedResources();

  // An absent resource gives an empty string, just as an empty one would, so callers check
  // presence or size separately. The explicit length keeps NULs within binary data.
  std::string Bytes(const std::string& name) const {
    const auto view = store_->Find(name);
    if (!view) return {};
    return std::string(reinterpret_cast<const char*>(view->data), view->size);
  }
};

TEST_F(EmbeddedPayload, FileListHasTheEditionsElevenLines) {
  // The host takes ownership of its store, so it gets one of its own instead of the fixture's.
  const auto host = HostWith(platform::MakeEmbeddedResources());
  StringList lines;
  tools::LoadResourceLines(host, "file_lst", lines);
  const StringList expected = {"RuvodO.cnt", "RuvodO.exe", "RUVODO.HLP", "ruvodO.hu",
                               "SorbiX.HU",  "file.lst",   "VX-12.def",  "VX-24.def",
                               "VX-48P.def", "VX240.def",  "1.05.001"};
  EXPECT_EQ(lines, expected);
  // The last line is no file name, so eleven lines list ten files, file.lst itself among them.
  EXPECT_EQ(lines.size() - 1, 10u) << "file lines";
}

TEST_F(EmbeddedPayload, FileListIsEmbeddedByteForByteWithCrLfAfterEveryLine) {
  const char* source = std::getenv("TOVRA_SOURCE_DIR");
  // Has to stop the test here, since building a std::string from a null pointer is undefined.
  ASSERT_NE(source, nullptr) << "the test runs under CTest, which names the source tree";
  // Binary mode matters on Windows, where text mode would turn CR LF into LF and the comparison
  // would fail.
  std::ifstream in(std::string(source) + "/payload/file.lst", std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  const std::string list = Bytes("FILE_LST");
  EXPECT_EQ(list, file.str());
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list.substr(list.size() - 2), "\r\n");
  std::size_t lineEnds = 0;
  // Stepping by 2 passes the pair just found. Eleven line ends for eleven lines mean that the last
  // line is closed as well.
  for (std::size_t at = 0; (at = list.find("\r\n", at)) != std::string::npos; at += 2) ++lineEnds;
  EXPECT_EQ(lineEnds, 11u);
  // The length of 1 is needed: a plain "\0" would be an empty search set and match nothing. A NUL
  // in the list would make LoadResourceLines drop all lines after it.
  EXPECT_EQ(list.find_first_of(std::string("\0", 1)), std::string::npos);
}

TEST_F(EmbeddedPayload, EveryListedFileIsPresentAtItsSize) {
  const std::vector<std::pair<std::string, std::size_t>> table = {
      {"RuvodO.cnt", 2216},   {"RuvodO.exe", 933376}, {"RUVODO.HLP", 277905},
      {"ruvodO.hu", 1163776}, {"SorbiX.HU", 36864},   {"VX-12.def", 65540},
      {"VX-24.def", 65540},   {"VX-48P.def", 65540},  {"VX240.def", 65540},
  };
  // Blocks must start on a multiple of 16, or of 8 where that known difference applies.
  const std::uintptr_t alignment =
      testing_support::KnownDifference(testing_support::Difference::PayloadAlignedTo8) ? 8 : 16;
  std::vector<std::string> contents;
  for (const auto& [listed, size] : table) {
    SCOPED_TRACE(listed);
    const auto view = store_->Find(tools::ResourceNameOf(listed));
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->size, size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(view->data) % alignment, 0u) << "block alignment";
    const std::string bytes = Bytes(tools::ResourceNameOf(listed));
    // The right size alone does not prove the right content. This catches a block of zeros, and
    // the loop below catches one file embedded under two names, which the four .def files of equal
    // size would otherwise hide.
    EXPECT_NE(bytes.find_first_not_of('\0'), std::string::npos) << "all zero";
    for (const auto& other : contents) EXPECT_NE(bytes, other) << "same bytes as another file";
    contents.push_back(bytes);
  }
}

// The build's digest table names the list and every listed file, each with
// the digest of the bytes the program carries: the build's tool and the
// program's own code agree on every payload file, so none fails a sound
// copy. The list itself stays the file it is (the test above).
TEST_F(EmbeddedPayload, DigestTableHoldsTheDigestOfEveryResourceButItself) {
  const auto host = HostWith(platform::MakeEmbeddedResources());
  const tools::DigestTable table = tools::LoadDigestTable(host);
  StringList lines;
  tools::LoadResourceLines(host, "FILE_LST", lines);
  ASSERT_FALSE(lines.empty());
  lines.pop_back();  // the version
  std::vector<std::string> names;
  for (const auto& line : lines) names.push_back(platform::UpperCase(tools::ResourceNameOf(line)));
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = Bytes(name);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(table.count(name), 1u);
    EXPECT_EQ(table.at(name), tools::DigestHexOf(bytes.data(), bytes.size()));
  }
  EXPECT_EQ(table.size(), names.size()) << "no line for the table itself, nor for anything unlisted";
  EXPECT_EQ(table.count(tools::kDigestTableName), 0u);
}

TEST_F(EmbeddedPayload, HelpContentsFileIsCrLfText) {
  const std::string cnt = Bytes("RUVODO_CNT");
  // Stops the test on a wrong size, so the substr below cannot start before the text when the
  // resource is absent.
  ASSERT_EQ(cnt.size(), 2216u);
  EXPECT_EQ(cnt.substr(cnt.size() - 2), "\r\n");
  for (std::size_t i = 0; i < cnt.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up pass the test for control characters instead of turning
    // negative where char is signed.
    const unsigned char c = static_cast<unsigned char>(cnt[i]);
    if (c == '\n') {
      ASSERT_TRUE(i > 0 && cnt[i - 1] == '\r') << "bare LF at " << i;
    } else if (c == '\r') {
      ASSERT_TRUE(i + 1 < cnt.size() && cnt[i + 1] == '\n') << "bare CR at " << i;
    } else {
      // A tab fails here too, being below 0x20.
      ASSERT_TRUE(c >= 0x20 && c != 0x7f) << "control byte at " << i;
    }
  }
}

TEST_F(EmbeddedPayload, LookupIgnoresCaseAndFailsForAbsentNames) {
  const auto exe = store_->Find("RUVODO_EXE");
  ASSERT_TRUE(exe.has_value());
  for (const char* name : {"RuvodO_exe", "ruvodo_exe", "rUvOdO_ExE"}) {
    const auto found = store_->Find(name);
    ASSERT_TRUE(found.has_value()) << name;
    // Comparing addresses, not contents, shows that every spelling reaches the same entry.
    EXPECT_EQ(found->data, exe->data) << name;
  }
  EXPECT_EQ(store_->Find("SorbiX_HU")->size, 36864u);
  // Names before the first entry, after the last, between two, prefixes,
  // extensions of real names and the underived listed name.
  for (const std::string& name : {""s, "A"s, "ZZZ"s, "FILE"s, "FILE_LST_"s, "RUVODO"s, "RUVODO_EX"s,
                                  "RuvodO.exe"s, "SORBIX_HU\0"s, "VX_12_DEF "s, "_"s}) {
    // Matching must be on the whole name and its length. "SORBIX_HU" with a NUL appended has ten
    // characters and must fail, though a comparison that stops at the NUL would accept it.
    // "RuvodO.exe" fails because lookup does not apply ResourceNameOf; the caller has to.
    EXPECT_FALSE(store_->Find(name).has_value()) << name;
  }
}

}  // namespace
