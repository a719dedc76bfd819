// What the tests share: a temporary machine root with a host on it, a
// resource store made in memory, and a gauge that counts its repaints.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Host.h"
#include "tools/Gauge.h"

namespace testing_support {

// All bytes of a host file ("" when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);

// The message of the tools::Exception a call throws, or "<nothing thrown>".
std::string ThrownMessage(const std::function<void()>& call);

// Named byte blocks held in memory; lookup ignores letter case, as the
// embedded store's does.
class MemoryResourceStore : public platform::ResourceStore {
 public:
  MemoryResourceStore& Add(const std::string& name, std::string bytes);
  std::optional<platform::ResourceView> Find(std::string_view name) const override;

 private:
  std::map<std::string, std::string> blocks_;  // upper-case name -> bytes
};

class CountingGauge : public tools::Gauge {
 public:
  int repaints = 0;

 protected:
  void Repaint() override { ++repaints; }
};

// Each test gets its own machine root under the system's temporary folder,
// and a host on it; the root is removed afterwards and checked gone.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the host's resources (the host keeps the store).
  MemoryResourceStore& UseResources();
  // The host path a Windows path names on this root ("" when none).
  std::filesystem::path HostPath(const std::string& windowsPath) const;
  std::string ReadHostFile(const std::string& windowsPath) const;
  // Whether the host's registry has the key (opened for reading, never made).
  bool KeyExists(const std::string& path) const;

  std::filesystem::path root_;
  platform::Host host_;
};

}  // namespace testing_support
