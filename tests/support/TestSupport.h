// What the tests share: a test machine with a host on it, a resource store
// made in memory, and a gauge that counts its repaints.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "support/TestMachine.h"
#include "tools/Gauge.h"

namespace testing_support {

// All bytes of a host file ("" when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);
// Writes a host file as another program would, past the host's seam.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The stored names in a host folder, sorted by byte; throws when the folder
// cannot be listed.
std::vector<std::string> HostNames(const std::filesystem::path& folder);
// A folder path of exactly `length` characters below `first`, in levels of
// up to 20 characters ("xxxx..."), for the limits of path lengths.
std::string LongFolder(const std::string& first, std::size_t length);

// The message of the tools::Exception a call throws, or "<nothing thrown>".
std::string ThrownMessage(const std::function<void()>& call);

// Named byte blocks held in memory; lookup ignores letter case, as the
// embedded store's does. Like the build, the store carries a digest table
// (tools::kDigestTableName) of every block as it was added, unless a block
// of that name is added or the table is left out.
class MemoryResourceStore : public platform::ResourceStore {
 public:
  MemoryResourceStore& Add(const std::string& name, std::string bytes);
  // Flips the byte at `at` of a block after its digest was taken: the block
  // of a copy of the program damaged on its way.
  MemoryResourceStore& Damage(const std::string& name, std::size_t at);
  // No digest table, as an edition built without one.
  MemoryResourceStore& LeaveOutDigests();
  std::optional<platform::ResourceView> Find(std::string_view name) const override;

 private:
  std::map<std::string, std::string> blocks_;   // folded name -> bytes
  std::map<std::string, std::string> digests_;  // upper-case name -> digest
  bool withDigests_ = true;
  mutable std::string table_;
  mutable bool tableStale_ = true;
};

// Keeps every byte handed to it, in order.
class RecordingSink : public platform::ByteSink {
 public:
  void Add(const void* data, std::size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
  }
  std::string bytes;
};

class CountingGauge : public tools::Gauge {
 public:
  int repaints = 0;

 protected:
  void Repaint() override { ++repaints; }
};

// Each test gets a machine of its own (see TestMachine.h) and a host on it;
// the machine is gone after the test.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TestMachine& machine() const { return *machine_; }
  // Replaces the host's resources (the host keeps the store).
  MemoryResourceStore& UseResources();
  // The path std::filesystem uses for a Windows path of the machine ("" when none).
  std::filesystem::path HostPath(const std::string& windowsPath) const;
  std::string ReadHostFile(const std::string& windowsPath) const;
  // Whether the host's registry has the key (opened for reading, never made).
  bool KeyExists(const std::string& path) const;

  std::unique_ptr<TestMachine> machine_;
  platform::Host host_;
};

}  // namespace testing_support
