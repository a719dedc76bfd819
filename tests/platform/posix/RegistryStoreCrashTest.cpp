// The registry store against writers killed at any moment: a child writes
// values in a loop and reports each one whose write succeeded through a
// pipe; the parent kills it with SIGKILL after a random delay, then checks
// the store file and the lock the child held.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "platform/posix/Regedit4.h"
#include "platform/posix/Registry.h"
#include "platform/posix/UniqueFd.h"
#include "support/posix/PosixMachine.h"

namespace {

namespace fs = std::filesystem;
using platform::RegAccess;
using platform::RegKey;
using platform::RegType;
using platform::posix::UniqueFd;
using testing_support::ReadBytes;
using namespace std::string_literals;

const std::string kKey = "Software\\Tovra\\Crash";

std::string NameOf(std::uint32_t i) { return "v" + std::to_string(i); }
// Some length, so that a kill can land inside the write of the text.
std::string DataOf(std::uint32_t i) {
  std::string data(41, static_cast<char>('a' + i % 26));
  data.back() = '\0';
  return data;
}

// The child: writes v<first>, v<first+1>, ... until it is killed, and
// reports every value whose SetValue returned success.
[[noreturn]] void WriteUntilKilled(const fs::path& file, std::uint32_t first, int ackFd) {
  auto store = platform::posix::MakeRegistryStore(file);
  for (std::uint32_t i = first;; ++i) {
    RegKey key;
    if (store->CreateKey(kKey, RegAccess::AllAccess, key) != platform::kErrorSuccess) _exit(2);
    if (store->SetValue(key, NameOf(i), RegType::Sz, DataOf(i)) != platform::kErrorSuccess)
      _exit(3);
    if (::write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

// Whether the lock a dead writer held is free at once.
bool LockIsFree(const fs::path& lockFile) {
  UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.Valid()) return true;  // never made: nobody got as far as locking
  return ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

class RegistryStoreCrashTest : public testing_support::posix::PosixMachineTest {};

TEST_F(RegistryStoreCrashTest, KilledWritersNeitherCorruptTheStoreNorLoseAcknowledgedValues) {
  constexpr int kKills = 300;
  const fs::path file = root_ / "HKEY_CURRENT_USER.reg";
  const fs::path lockFile = root_ / "HKEY_CURRENT_USER.reg.lock";
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> delayMicros(0, 25000);
  std::set<std::uint32_t> acknowledged;
  std::uint32_t next = 0;
  int staleLockWaits = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      WriteUntilKilled(file, next, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // On a loaded machine (sanitizers, parallel tests) a child may not reach
    // its first write within the delay for many rounds running; every tenth
    // round waits for one acknowledged write first, so the store always
    // holds values for the later kills to endanger.
    if (kill % 10 == 9) {
      std::uint32_t first = 0;
      if (::read(pipeFds[0], &first, sizeof first) != static_cast<ssize_t>(sizeof first)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        FAIL() << "kill " << kill << ": the writer stopped before its first value";
      }
      acknowledged.insert(first);
      next = first + 1;
    }
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Anything but our SIGKILL means the child stopped on its own: a failure.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    std::uint32_t i = 0;
    while (::read(pipeFds[0], &i, sizeof i) == sizeof i) {
      acknowledged.insert(i);
      next = i + 1;
    }
    ::close(pipeFds[0]);

    if (!LockIsFree(lockFile)) ++staleLockWaits;
    if (!fs::exists(file)) {
      ASSERT_TRUE(acknowledged.empty()) << "kill " << kill;
      continue;
    }
    auto hive = platform::posix::regedit4::Parse(ReadBytes(file));
    ASSERT_TRUE(hive.has_value()) << "kill " << kill << ": the store no longer parses";
    const auto* key = hive->Find(kKey);
    for (std::uint32_t acked : acknowledged) {
      const auto* value = key ? key->Find(NameOf(acked)) : nullptr;
      ASSERT_NE(value, nullptr) << "kill " << kill << ": acknowledged " << NameOf(acked) << " lost";
      ASSERT_EQ(value->data, DataOf(acked));
    }
  }

  // The last store is whole, and the next writer gets in.
  auto hive = platform::posix::regedit4::Parse(ReadBytes(file));
  ASSERT_TRUE(hive.has_value());
  const auto* key = hive->Find(kKey);
  ASSERT_NE(key, nullptr);
  std::size_t found = 0;
  for (std::uint32_t acked : acknowledged) found += key->Find(NameOf(acked)) != nullptr;
  auto store = platform::posix::MakeRegistryStore(file);
  RegKey after;
  ASSERT_EQ(store->CreateKey(kKey, RegAccess::AllAccess, after), platform::kErrorSuccess);
  EXPECT_EQ(store->SetValue(after, "after", RegType::Sz, "x\0"s), platform::kErrorSuccess);

  EXPECT_EQ(staleLockWaits, 0);
  EXPECT_EQ(found, acknowledged.size());
  EXPECT_GT(acknowledged.size(), 0u);
  std::cout << "kills " << kKills << ", values acknowledged " << acknowledged.size()
            << ", acknowledged values found " << found << ", values in the store "
            << key->Values().size() << ", stale-lock waits " << staleLockWaits << "\n";
  // At most the one file a killed writer was filling, beside the store and its lock.
  for (const auto& entry : fs::directory_iterator(root_)) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name.rfind("HKEY_CURRENT_USER.reg", 0) != 0 || name == "HKEY_CURRENT_USER.reg" ||
                name == "HKEY_CURRENT_USER.reg.lock" || name == "HKEY_CURRENT_USER.reg.new")
        << name;
  }
}

}  // namespace
