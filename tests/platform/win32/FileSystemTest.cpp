// The Win32 port's copy of a resource out of the program's own file: the
// store says where each resource lies in the file, the file system copies
// from there, and falls back to the bytes in memory when the file does not
// hold them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/EmbeddedResources.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowsSupport.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceView;

// RUVODO_HU is 1,163,776 bytes: four whole pieces of the copy (256 KiB)
// and a short one.
// (The store's view points into the image, whose bytes are the file's.)
ResourceView Payload() {
  const auto view = platform::MakeEmbeddedResources()->Find("RUVODO_HU");
  return view ? *view : ResourceView{};
}

TEST(Win32ProgramFileCopy, ResourcesLieInTheProgramFileWhereTheStoreSays) {
  const std::string program =
      testing_support::ReadBytes(platform::win32::Win32System().ModuleFileName());
  for (const char* name : {"FILE_LST", "ruvodo_exe", "VX240_DEF"}) {
    SCOPED_TRACE(name);
    const auto view = platform::MakeEmbeddedResources()->Find(name);
    ASSERT_TRUE(view);
    ASSERT_GE(view->fileOffset, 0);
    const auto offset = static_cast<std::size_t>(view->fileOffset);
    ASSERT_LE(offset + view->size, program.size());
    EXPECT_EQ(program.compare(offset, view->size, reinterpret_cast<const char*>(view->data),
                              view->size),
              0);
  }
}

// What is copied out of the program's file must be what the program was
// started with: while the file system lives, the file cannot be moved
// aside for another, though anyone may still read it.
TEST(Win32ProgramFileCopy, TheProgramFileIsPinnedWhileTheFileSystemLives) {
  const std::string program = platform::win32::Win32System().ModuleFileName();
  const std::string aside = program + ".aside";
  platform::win32::Win32FileSystem files;
  const BOOL moved = MoveFileA(program.c_str(), aside.c_str());
  const DWORD error = GetLastError();
  if (moved) MoveFileA(aside.c_str(), program.c_str());
  EXPECT_FALSE(moved);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(testing_support::ReadBytes(program).empty());
}

struct CopyCase {
  const char* name;
  bool firstPieceDiffers;  // the memory's first bytes are not the file's
  bool offsetPastTheEnd;   // the offset lies beyond the program's file
  bool fromMemory;         // so the written file holds the memory's bytes, else the file's
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class Win32ProgramFileCopyCases : public ::testing::TestWithParam<CopyCase> {};

// The memory below differs from the file in its last byte in every case,
// so the written bytes tell where they were copied from: the file where it
// holds the resource, the memory where it does not.
TEST_P(Win32ProgramFileCopyCases, WrittenFromTheFileOnlyWhereItHoldsTheResource) {
  const ResourceView real = Payload();
  ASSERT_GT(real.size, 1024u * 1024);
  const std::string file(reinterpret_cast<const char*>(real.data), real.size);
  std::string memory = file;
  memory.back() = static_cast<char>(memory.back() ^ 0x5A);
  if (GetParam().firstPieceDiffers) memory[0] = static_cast<char>(memory[0] ^ 0x5A);
  ResourceView view{reinterpret_cast<const unsigned char*>(memory.data()), memory.size(),
                    real.fileOffset};
  if (GetParam().offsetPastTheEnd) view.fileOffset = std::int64_t{1} << 40;

  const fs::path target = fs::temp_directory_path() / "tovra-copy-out.bin";
  platform::win32::Win32FileSystem files;
  testing_support::RecordingSink seen;
  ASSERT_EQ(files.WriteNewFileFrom(target.string(), view, seen), platform::kErrorSuccess);
  const std::string written = testing_support::ReadBytes(target);
  fs::remove(target);
  const std::string& expected = GetParam().fromMemory ? memory : file;
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
  EXPECT_TRUE(seen.bytes == written) << "the sink saw other bytes than those written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32ProgramFileCopyCases,
    ::testing::Values(CopyCase{"from_the_file", false, false, false},
                      CopyCase{"file_holds_other_bytes", true, false, true},
                      CopyCase{"offset_past_the_file", false, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
