/*
 * File helpers work on host paths directly, while the fixture ties a fresh machine to a host on it
 * for each test. The memory store keeps blocks beside digests taken when they were added, and Find
 * builds the digest table from those on demand.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/CaseFold.h"
#include "tools/Exception.h"
#include "tools/PayloadDigest.h"

namespace testing_support {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string LongFolder(const std::string& first, std::size_t length) {
  std::string path = first;
  while (path.size() < length) {
    // From 4 characters to 26, the first pass adds "\" and 20 x's, leaving 1; the second adds a
    // lone "x", so the last level has 21. A start already long enough comes back unchanged.
    const std::size_t left = length - path.size();
    // One character short: the last level grows rather than end in "\".
    path +=
        left == 1 ? std::string("x") : "\\" + std::string(std::min<std::size_t>(20, left - 1), 'x');
  }
  return path;
}

std::vector<std::string> HostNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so sorting keeps comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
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
  // The digest must be taken before the next line moves the bytes away. Adding a name again
  // replaces both block and digest.
  digests_[platform::UpperCase(name)] = tools::DigestHexOf(bytes.data(), bytes.size());
  blocks_[platform::FoldCase(name)] = std::move(bytes);
  tableStale_ = true;
  return *this;
}

MemoryResourceStore& MemoryResourceStore::Damage(const std::string& name, std::size_t at) {
  std::string& block = blocks_.at(platform::FoldCase(name));
  // XOR with 0xFF always changes the byte (0x41 becomes 0xBE), and a second call at the same place
  // restores it. The digest stays as it was; an unknown name or an offset past the end throws
  // std::out_of_range.
  block.at(at) = static_cast<char>(block.at(at) ^ 0xFF);
  return *this;
}

MemoryResourceStore& MemoryResourceStore::LeaveOutDigests() {
  withDigests_ = false;
  return *this;
}

std::optional<platform::ResourceView> MemoryResourceStore::Find(std::string_view name) const {
  const std::string key = platform::FoldCase(name);
  const std::string* bytes = nullptr;
  if (auto it = blocks_.find(key); it != blocks_.end()) {
    bytes = &it->second;
  } else if (withDigests_ && key == platform::FoldCase(tools::kDigestTableName)) {
    if (tableStale_) {
      table_.clear();
      for (const auto& [block, digest] : digests_) table_ += block + " " + digest + "\r\n";
      tableStale_ = false;
    }
    bytes = &table_;
  }
  if (bytes == nullptr) return std::nullopt;
  // The pointer leads into the store's own string, so it holds only until that block is replaced
  // or the table rebuilt.
  return platform::ResourceView{reinterpret_cast<const unsigned char*>(bytes->data()),
                                bytes->size()};
}

void MachineTest::SetUp() {
  machine_ = std::make_unique<TestMachine>();
  host_ = machine_->MakeHost(std::make_unique<MemoryResourceStore>());
}

void MachineTest::TearDown() {
  // The host goes before the machine whose files and registry it uses.
  host_ = platform::Host{};
  machine_.reset();
}

MemoryResourceStore& MachineTest::UseResources() {
  auto store = std::make_unique<MemoryResourceStore>();
  // Taken before the move, which leaves `store` null; the reference lasts as long as the host
  // keeps this store.
  auto& ref = *store;
  host_.resources = std::move(store);
  return ref;
}

std::filesystem::path MachineTest::HostPath(const std::string& windowsPath) const {
  return machine_->HostPath(windowsPath);
}

std::string MachineTest::ReadHostFile(const std::string& windowsPath) const {
  return ReadBytes(HostPath(windowsPath));
}

bool MachineTest::KeyExists(const std::string& path) const {
  platform::RegKey key;
  // Any failure to open counts as absent, not just a missing key.
  if (host_.registry->OpenKey(path, platform::RegAccess::Read, key) != platform::kErrorSuccess) {
    return false;
  }
  key.Close();
  return true;
}

}  // namespace testing_support
