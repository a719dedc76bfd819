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
// - MakeRegistryReadOnly(): from now on every change to the current user's
//   hive is refused with ERROR_ACCESS_DENIED, also through keys opened
//   before; reads go on working.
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
// - Changes(): the Windows paths below c:\ ("c:\w\a.txt", as stored,
//   sorted by byte) of every file and folder made or removed, and of every
//   file written to (its size or modification time changed), since the
//   machine was made.
#pragma once
#include <filesystem>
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
  TestMachine();
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  platform::Host MakeHost(std::unique_ptr<platform::ResourceStore> resources) const;

  std::filesystem::path HostPath(const std::string& windowsPath) const;
  void MakeReadOnly(const std::string& windowsPath) const;
  void MakeRegistryReadOnly() const;
  std::unique_ptr<HeldFile> HoldWithoutSharing(const std::string& windowsPath) const;
  std::optional<RegValue> ReadRegistryValue(const std::string& keyPath,
                                            const std::string& name) const;
  LinkFields ReadShellLink(const std::string& windowsPath) const;
  std::vector<std::string> Changes() const;

  struct Port;  // the port's own state, defined in its TestMachine.cpp
  const Port& port() const { return *port_; }

 private:
  std::unique_ptr<Port> port_;
};

}  // namespace testing_support
