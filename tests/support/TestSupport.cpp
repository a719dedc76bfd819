#include "support/TestSupport.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/CaseFold.h"
#include "platform/posix/Host.h"
#include "tools/Exception.h"

namespace testing_support {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ThrownMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const tools::Exception& e) {
    return e.what();
  }
  return "<nothing thrown>";
}

MemoryResourceStore& MemoryResourceStore::Add(const std::string& name, std::string bytes) {
  blocks_[platform::FoldCase(name)] = std::move(bytes);
  return *this;
}

std::optional<platform::ResourceView> MemoryResourceStore::Find(std::string_view name) const {
  auto it = blocks_.find(platform::FoldCase(name));
  if (it == blocks_.end()) return std::nullopt;
  return platform::ResourceView{reinterpret_cast<const unsigned char*>(it->second.data()),
                                it->second.size()};
}

void MachineTest::SetUp() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tovra-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  root_ = tmpl;
  host_ = platform::posix::MakeHost(root_, std::make_unique<MemoryResourceStore>());
}

void MachineTest::TearDown() {
  host_ = platform::Host{};
  // Tests leave read-only files behind; give write back so the tree can go.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(root_, ec);
  EXPECT_FALSE(std::filesystem::exists(root_)) << root_;
}

MemoryResourceStore& MachineTest::UseResources() {
  auto store = std::make_unique<MemoryResourceStore>();
  auto& ref = *store;
  host_.resources = std::move(store);
  return ref;
}

std::filesystem::path MachineTest::HostPath(const std::string& windowsPath) const {
  return platform::posix::HostPathOf(root_, windowsPath).value_or(std::filesystem::path{});
}

std::string MachineTest::ReadHostFile(const std::string& windowsPath) const {
  return ReadBytes(HostPath(windowsPath));
}

bool MachineTest::KeyExists(const std::string& path) const {
  platform::RegKey key;
  if (host_.registry->OpenKey(path, platform::RegAccess::Read, key) != platform::kErrorSuccess) {
    return false;
  }
  key.Close();
  return true;
}

}  // namespace testing_support
