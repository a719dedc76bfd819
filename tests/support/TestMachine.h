// A machine for one test, as the port being built has it. The tests that
// state what the seam promises (tests/contract) reach the port only through
// this class, and so do the engine's tests except where they include a
// support/<port>/ header. Everything here but the class's declaration is
// the port's, in tests/support/<port>/TestMachine.cpp.
//
// What a port's test-support file must provide (besides TestMachine::Port,
// the port's own state, which the class holds):
//
// - TestMachine(): a fresh machine of the test's own. Drive c: of the machine
//   is the test's to use: tests make and remove names such as c:\w, c:\big,
//   c:\links and c:\windows\<name> below it, and set the current folder. The
//   machine has c:\windows\system32 and the user's Desktop and Programs
//   folders, named in the registry's Shell Folders values, as a new Windows
//   user has them, and a drive z: (where Wine, like the POSIX port, shows
//   the host's "/"). The registry's current-user hive starts with nothing of
//   the program's in it (no Software\Tovra, Software\Probe, SOFTWARE\Borland,
//   K, A, Types, Shared). A port whose c: and registry are the system's own
//   (win32 under a throw-away Wine prefix) puts both back as they were in
//   the destructor, from Changes() and the keys the test made.
// - ~TestMachine(): removes everything the machine made, leaving no file,
//   folder or registry key behind; files made read-only are removed too.
// - MakeHost(resources): a host on this machine, as the program's own
//   start-up makes it, but with `resources` as the program's module. It may
//   be called more than once: each host sees the same files and registry.
// - HostPath(windowsPath): a path std::filesystem can read, write, list and
//   stat for a Windows path of the machine (under Wine the Windows path
//   itself); empty when the machine lacks its drive. Names keep the letter
//   case they are stored with, so that listing a folder shows stored names.
// - MakeReadOnly(windowsPath): the file's read-only attribute, the one that
//   makes Windows refuse to write or delete it but lets it be renamed.
// - MakeHiddenFolder(parent, name): a folder in `parent` that the port
//   lists as hidden (win32: the hidden attribute; POSIX: the name with a
//   full stop before it); returns the name it is stored under.
// - MakeRegistryReadOnly(): from now on every change to the current user's
//   hive is refused with ERROR_ACCESS_DENIED, also through keys opened
//   before; reads go on working.
// - MakeEmptyRegistry(): a registry on a hive of its own that starts with
//   no key at all (no Software, no Shell Folders): what the program meets
//   on a bare hive. Each call gives a new one; whatever is written to it
//   goes with the machine. Its keys are not the machine hive's keys of the
//   same paths, nor what ReadRegistryValue reads. (POSIX: a store on a new
//   file beside the machine's; win32: a new key of the current user's hive
//   taken as the registry's root.)
// - RunWithWritesCutShort(host, bytes, run): calls `run` while every file
//   that `host` writes stops after its first `bytes` bytes, the write
//   failing as on a full disk or at a file-size limit, and returns what
//   `run` returned (0 to 253). POSIX makes it for real: `run` runs in a
//   child process under RLIMIT_FSIZE, so what it changes in memory stays
//   there and only the value comes back. win32 injects it: Windows has no
//   per-process file size limit and a test prefix no small drive to fill,
//   so a file system in front of host.files writes the first `bytes` and
//   answers ERROR_DISK_FULL, as WriteFile's short count makes the port do.
// - HoldWithoutSharing(windowsPath): the file opened by someone else who
//   shares neither reading, writing nor deleting, until the returned object
//   is destroyed; nullptr where the platform cannot hold a file so (the test
//   then skips).
// - ReadRegistryValue(key, name): the value as a reader that is not the
//   host's registry object sees it (POSIX: a store freshly made on the same
//   file; win32: RegQueryValueEx), nothing when the key or value is missing.
// - ReadShellLink(windowsPath): the fields of a link file as a reader that
//   is not the port's own writer sees them (POSIX: lnkinfo; win32:
//   IShellLinkA::Load). A field the link does not have, or has empty,
//   stays std::nullopt; any other text comes back byte for byte (a lone
//   blank as the arguments too). `parsed` is false when the reader refused
//   the file; `report` carries whatever helps a failure message.
// - DriveC(): every name below c:\ ("c:\w\a.txt", as stored) with its
//   kind, and a file's size and last write; the constructor keeps it in
//   before_. From the two, Changes() (tests/support/TestMachine.cpp, the
//   same for every port) gives the Windows paths, sorted by byte, of every
//   file and folder made or removed, and of every file written to, since
//   the machine was made. A port may leave out the insides of system
//   folders that no test writes into (win32: those of c:\windows).
// - RegistryListing(): the current user's whole hive as it is now, every
//   key by its path in folded case (platform::FoldCase), mapped to "<key>",
//   and every value as "<folded key path>\<folded name>", mapped to its
//   type number, ":" and its bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace testing_support {

struct RegValue {
  platform::RegType type = platform::RegType::None;
  std::string data;
  bool operator==(const RegValue&) const = default;
};

struct LinkFields {
  bool parsed = false;  // the reader accepted the file
  std::string report;   // what the reader said, for failure messages
  std::optional<std::string> localPath;
  std::optional<std::string> workingDirectory;
  std::optional<std::string> arguments;
};

// A file held open by "another program"; destroying it lets go.
class HeldFile {
 public:
  virtual ~HeldFile() = default;
};

class TestMachine {
 public:
  // A name's kind, and a file's size and last write (DriveC).
  struct Stamp {
    bool folder = false;
    std::uint64_t size = 0;
    std::int64_t written = 0;  // in the port's own clock
    bool operator==(const Stamp&) const = default;
  };
  using DriveSnapshot = std::map<std::string, Stamp>;

  TestMachine();
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  platform::Host MakeHost(std::unique_ptr<platform::ResourceStore> resources) const;

  std::filesystem::path HostPath(const std::string& windowsPath) const;
  void MakeReadOnly(const std::string& windowsPath) const;
  std::string MakeHiddenFolder(const std::string& parent, const std::string& name) const;
  void MakeRegistryReadOnly() const;
  std::unique_ptr<platform::Registry> MakeEmptyRegistry() const;
  int RunWithWritesCutShort(platform::Host& host, std::size_t bytes,
                            const std::function<int()>& run) const;
  std::unique_ptr<HeldFile> HoldWithoutSharing(const std::string& windowsPath) const;
  std::optional<RegValue> ReadRegistryValue(const std::string& keyPath,
                                            const std::string& name) const;
  LinkFields ReadShellLink(const std::string& windowsPath) const;
  std::vector<std::string> Changes() const;
  std::map<std::string, std::string> RegistryListing() const;
  DriveSnapshot DriveC() const;

  struct Port;  // the port's own state, defined in its TestMachine.cpp
  const Port& port() const { return *port_; }

 private:
  std::unique_ptr<Port> port_;
  DriveSnapshot before_;
};

}  // namespace testing_support
