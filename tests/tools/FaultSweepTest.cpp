// Every platform call of one installation failed in turn. A host wraps the
// test machine's port and fails its n-th file write, folder creation,
// deletion, rename, registry creation, open or write, or link save. One
// installation as the wizard makes it (the target folder made when
// missing, the run, both shortcuts after a success) is repeated on a fresh
// machine for every n over all the calls it makes. The outcome of each n is
// predicted from the table of calls below and the rules of the run, not by
// running twice; the machine's drive c: and hive are compared before and
// after, and nothing may change outside the target folder, the places of
// the links and the locale value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AnsiText.h"
#include "platform/CaseFold.h"
#include "platform/EmbeddedResources.h"
#include "support/ForwardingFileSystem.h"
#include "support/TestMachine.h"
#include "support/TestSupport.h"
#include "tools/Exception.h"
#include "tools/Installation.h"
#include "tools/MyTools.h"

namespace {

using namespace platform;
using testing_support::TestMachine;

// ---- the host that fails its n-th call -----------------------------------

enum class Call {
  CreateFolder,
  WriteFile,
  RemoveFile,
  RenameFile,
  CreateKey,
  OpenKey,
  SetValue,
  SaveLink
};

const char* NameOf(Call call) {
  static const char* const names[] = {"CreateFolder", "WriteFile", "RemoveFile", "RenameFile",
                                      "CreateKey",    "OpenKey",   "SetValue",   "SaveLink"};
  return names[static_cast<int>(call)];
}

struct Recorded {
  Call call;
  std::string path;  // the Windows path, key path or value name the call names
  bool operator==(const Recorded&) const = default;
};

// Counts the calls that may fail and says which one does.
class FaultPlan {
 public:
  explicit FaultPlan(std::size_t failAt) : failAt_(failAt) {}
  bool Fails(Call call, const std::string& path) {
    calls_.push_back({call, path});
    return calls_.size() == failAt_;
  }
  const std::vector<Recorded>& Calls() const { return calls_; }

 private:
  std::size_t failAt_;  // 1-based; 0 fails none
  std::vector<Recorded> calls_;
};

class FaultyFiles : public testing_support::ForwardingFileSystem {
 public:
  FaultyFiles(std::unique_ptr<FileSystem> real, FaultPlan& plan)
      : ForwardingFileSystem(std::move(real)), plan_(plan) {}
  WinError CreateFolder(const std::string& p) override {
    return plan_.Fails(Call::CreateFolder, p) ? kErrorAccessDenied : inner().CreateFolder(p);
  }
  WinError WriteNewFile(const std::string& p, const void* data, std::size_t size) override {
    return plan_.Fails(Call::WriteFile, p) ? kErrorAccessDenied
                                           : inner().WriteNewFile(p, data, size);
  }
  WinError RemoveFile(const std::string& p) override {
    return plan_.Fails(Call::RemoveFile, p) ? kErrorAccessDenied : inner().RemoveFile(p);
  }
  WinError RenameFile(const std::string& from, const std::string& to) override {
    return plan_.Fails(Call::RenameFile, from) ? kErrorAccessDenied : inner().RenameFile(from, to);
  }

 private:
  FaultPlan& plan_;
};

class FaultyRegistry : public Registry {
 public:
  FaultyRegistry(Registry& real, FaultPlan& plan) : real_(real), plan_(plan) {}
  WinError CreateKey(const std::string& path, RegAccess access, RegKey& out) override {
    return plan_.Fails(Call::CreateKey, path) ? kErrorAccessDenied
                                              : real_.CreateKey(path, access, out);
  }
  WinError OpenKey(const std::string& path, RegAccess access, RegKey& out) override {
    return plan_.Fails(Call::OpenKey, path) ? kErrorAccessDenied : real_.OpenKey(path, access, out);
  }
  WinError SetValue(const RegKey& key, const std::string& name, RegType type,
                    const std::string& data) override {
    return plan_.Fails(Call::SetValue, name) ? kErrorAccessDenied
                                             : real_.SetValue(key, name, type, data);
  }
  WinError QueryValueInfo(const RegKey& key, const std::string& name, RegType& type,
                          std::uint32_t& size) override {
    return real_.QueryValueInfo(key, name, type, size);
  }
  WinError QueryValue(const RegKey& key, const std::string& name, RegType& type,
                      std::string& data) override {
    return real_.QueryValue(key, name, type, data);
  }

 private:
  Registry& real_;
  FaultPlan& plan_;
};

// The real link object, with its save able to fail.
class FaultyLink : public ShellLinkObject, public IPersistFile {
 public:
  FaultyLink(std::unique_ptr<ShellLinkObject> real, FaultPlan& plan)
      : real_(std::move(real)), plan_(plan) {}
  IShellLinkA* QueryShellLink() override { return real_->QueryShellLink(); }
  IPersistFile* QueryPersistFile() override { return this; }
  HRESULT Save(const std::u16string& fileName, bool remember) override {
    if (plan_.Fails(Call::SaveLink, WideToAnsi(fileName))) return static_cast<HRESULT>(0x80070005u);
    return real_->QueryPersistFile()->Save(fileName, remember);
  }

 private:
  std::unique_ptr<ShellLinkObject> real_;
  FaultPlan& plan_;
};

class FaultyShell : public Shell {
 public:
  FaultyShell(Shell& real, FaultPlan& plan) : real_(real), plan_(plan) {}
  HRESULT CoInitialize() override { return real_.CoInitialize(); }
  void CoUninitialize() override { real_.CoUninitialize(); }
  HRESULT CreateShellLink(std::unique_ptr<ShellLinkObject>& out) override {
    std::unique_ptr<ShellLinkObject> real;
    const HRESULT result = real_.CreateShellLink(real);
    if (real) out = std::make_unique<FaultyLink>(std::move(real), plan_);
    return result;
  }

 private:
  Shell& real_;
  FaultPlan& plan_;
};

// A fresh test machine, and the host on it that fails.
struct FaultyMachine {
  explicit FaultyMachine(std::size_t failAt)
      : plan(failAt), real(machine.MakeHost(MakeEmbeddedResources())) {
    host.resources = std::move(real.resources);
    host.system = std::move(real.system);
    host.files = std::make_unique<FaultyFiles>(std::move(real.files), plan);
    host.registry = std::make_unique<FaultyRegistry>(*real.registry, plan);
    host.shell = std::make_unique<FaultyShell>(*real.shell, plan);
  }
  TestMachine machine;
  FaultPlan plan;
  Host real;
  Host host;
};

// ---- one installation as the wizard makes it -----------------------------

const std::string kTarget = "c:\\Program Files\\Tovra\\VANTIRA";
const std::string kLocalesKey = "SOFTWARE\\Borland\\Locales";
const std::string kExplorer = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";

// The status of the run; nothing when the folder could not be made (the
// wizard's error box ends the click there).
std::optional<tools::InstallStatus> InstallAsTheWizard(const Host& host) {
  if (!host.files->DirectoryExists(kTarget)) {
    try {
      tools::ForceDirectories(host, kTarget);
    } catch (const tools::Exception&) {
    }
  }
  if (!host.files->DirectoryExists(kTarget)) return std::nullopt;
  testing_support::CountingGauge gauge;
  const tools::InstallStatus status = tools::RunInstallation(host, kTarget, gauge);
  if (status > 0) {
    const std::string program = kTarget + "\\RuvodO.exe";
    tools::CreateShortcut(host, program, " ", kTarget, "Tovra", true);
    tools::CreateShortcut(host, program, " ", kTarget, "Tovra", false);
  }
  return status;
}

// ---- the table of calls and the prediction --------------------------------

enum class Step { Folder, Unpack, ListCopy, Obsolete, Rename, Locale, DesktopLink, MenuLink };

const char* NameOf(Step step) {
  static const char* const names[] = {"target folder",  "unpacking", "list copy",
                                      "obsolete files", "renames",   "locale value",
                                      "desktop link",   "menu link"};
  return names[static_cast<int>(step)];
}

struct Row {
  Step step;
  Recorded call;
};

const std::string kShellFolders = kExplorer + "\\Shell Folders";

// Where a new user's shell folders are, as the machine's registry names them.
struct Profile {
  std::string desktop;   // ...\Desktop
  std::string programs;  // ...\Start Menu\Programs
  std::string home;      // the folder above the desktop, where the run starts
};

std::string ShellFolder(const TestMachine& machine, const std::string& name) {
  std::string path = machine.ReadRegistryValue(kShellFolders, name).value_or(testing_support::RegValue{}).data;
  while (!path.empty() && path.back() == '\0') path.pop_back();
  return path;
}

Profile ProfileOf(const TestMachine& machine) {
  Profile p;
  p.desktop = ShellFolder(machine, "Desktop");
  p.programs = ShellFolder(machine, "Programs");
  p.home = p.desktop.substr(0, p.desktop.rfind('\\'));
  return p;
}

std::vector<std::string> FileLines() {
  Host host;
  host.resources = MakeEmbeddedResources();
  tools::StringList lines;
  tools::LoadResourceLines(host, "file_lst", lines);
  lines.pop_back();  // the version
  return lines;
}

const std::vector<std::string> kObsolete = {"\\Talvo64.dll", "\\Sorbi64.dll", "\\Talvo64.cnt",
                                            "\\Talvo64.hlp", "\\RuvodO.dll",  "\\SorbiX.dll"};
const std::vector<std::string> kRenamed = {"\\ruvodO.hu", "\\SorbiX.hu"};

// Every call a fault-free installation on a fresh machine makes, in order.
std::vector<Row> CallTable(const Host& host, const Profile& profile) {
  const std::string group = profile.programs + "\\Tovra";
  std::vector<Row> rows;
  for (std::size_t at = kTarget.find('\\', 3);; at = kTarget.find('\\', at + 1)) {
    const std::string level = kTarget.substr(0, at);
    if (!host.files->DirectoryExists(level)) rows.push_back({Step::Folder, {Call::CreateFolder, level}});
    if (at == std::string::npos) break;
  }
  for (const auto& line : FileLines())
    rows.push_back({Step::Unpack, {Call::WriteFile, kTarget + "\\" + line}});
  rows.push_back({Step::ListCopy, {Call::RemoveFile, kTarget + "\\file.lst"}});
  for (const auto& name : kObsolete)
    rows.push_back({Step::Obsolete, {Call::RemoveFile, kTarget + name}});
  for (const auto& name : kRenamed)
    rows.push_back({Step::Rename, {Call::RenameFile, kTarget + name}});
  rows.insert(rows.end(),
              {
                  {Step::Locale, {Call::CreateKey, kLocalesKey}},
                  {Step::Locale, {Call::SetValue, kTarget + "\\ruvodO.exe"}},
                  {Step::DesktopLink, {Call::CreateKey, kExplorer}},
                  {Step::DesktopLink, {Call::OpenKey, kShellFolders}},
                  {Step::DesktopLink, {Call::SaveLink, profile.desktop + "\\RuvodO.lnk"}},
                  {Step::MenuLink, {Call::CreateKey, kExplorer}},
                  {Step::MenuLink, {Call::OpenKey, kShellFolders}},
                  {Step::MenuLink, {Call::CreateFolder, group}},
                  {Step::MenuLink, {Call::SaveLink, group + "\\RuvodO.lnk"}},
              });
  return rows;
}

// Where a link lands: its shell folder, the root of the current drive when
// the shell folders cannot be read (the empty folder of the reader's
// default), or nowhere.
enum class Place { Nowhere, ShellFolder, DriveRoot };

struct Outcome {
  std::optional<int> status;  // nothing: the folder error box, no run
  Place desktop = Place::ShellFolder;
  Place menu = Place::ShellFolder;
  bool groupFolder = true;    // the Start-menu group folder made
  bool listCopyLeft = false;  // file.lst stays in the target folder
  bool localeValue = true;
  bool operator==(const Outcome&) const = default;
};

std::string Describe(const Outcome& o) {
  static const char* const places[] = {"none", "shell folder", "drive root"};
  if (!o.status) return "folder error, nothing run";
  std::string text = "status " + std::to_string(*o.status);
  text += std::string(", desktop link: ") + places[static_cast<int>(o.desktop)];
  text += std::string(", menu link: ") + places[static_cast<int>(o.menu)];
  if (!o.groupFolder) text += ", no group folder";
  if (o.listCopyLeft) text += ", file.lst left";
  if (!o.localeValue) text += ", no locale value";
  return text;
}

// The first file line whose loss fails a rename: the later of the two
// language modules in the list.
std::size_t LastLanguageLine(const std::vector<std::string>& lines) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (const auto& renamed : kRenamed) {
      if (EqualsIgnoreCase("\\" + lines[i], renamed)) last = i + 1;
    }
  }
  return last;
}

Outcome NoLinks(int status) {
  Outcome o;
  o.status = status;
  o.desktop = o.menu = Place::Nowhere;
  o.groupFolder = false;
  return o;
}

// What failing row `n` (1-based; 0 or past the end fails nothing) leaves.
Outcome Predict(const std::vector<Row>& table, std::size_t n) {
  Outcome o;
  o.status = tools::kInstallOk;
  if (n == 0 || n > table.size()) return o;
  const Row& row = table[n - 1];
  std::size_t firstOfStep = n;
  while (firstOfStep > 1 && table[firstOfStep - 2].step == row.step) --firstOfStep;
  const std::size_t inStep = n - firstOfStep + 1;
  switch (row.step) {
    case Step::Folder:  // a level not made leaves the folder missing
      return Outcome{std::nullopt, Place::Nowhere, Place::Nowhere, false, false, false};
    case Step::Unpack:  // the copy stops at file inStep; a module never written fails its rename
      return NoLinks(inStep <= LastLanguageLine(FileLines()) ? tools::kLanguageFilesFailed
                                                             : tools::kCopyFailed);
    case Step::ListCopy:  // its result is not looked at
      o.listCopyLeft = true;
      return o;
    case Step::Obsolete:  // nothing to delete on a fresh machine, and not looked at
      return o;
    case Step::Rename: return NoLinks(tools::kLanguageFilesFailed);
    case Step::Locale: {
      Outcome failed = NoLinks(tools::kRegistryFailed);
      failed.localeValue = false;
      return failed;
    }
    case Step::DesktopLink:
      o.desktop = row.call.call == Call::SaveLink ? Place::Nowhere : Place::DriveRoot;
      return o;
    case Step::MenuLink:
      o.menu = row.call.call == Call::CreateKey || row.call.call == Call::OpenKey ? Place::DriveRoot
                                                                                  : Place::Nowhere;
      o.groupFolder = row.call.call != Call::CreateFolder;
      return o;
  }
  return o;
}

// ---- what the machine holds ------------------------------------------------

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  const std::string p = FoldCase(path), f = FoldCase(folder);
  return p == f || p.rfind(f + "\\", 0) == 0;
}

// The paths a run may touch: the target folder and the folders above it,
// and the link files and group folders at the places predicted.
bool MayChange(const std::string& path, const Outcome& o, const Profile& profile) {
  if (IsAtOrBelow(path, kTarget) || IsAtOrBelow(kTarget, path)) return true;
  std::vector<std::string> allowed;
  if (o.desktop == Place::ShellFolder) allowed.push_back(profile.desktop + "\\RuvodO.lnk");
  if (o.desktop == Place::DriveRoot) allowed.push_back("c:\\RuvodO.lnk");
  if (o.groupFolder) {
    const std::string group = o.menu == Place::DriveRoot ? "c:\\Tovra" : profile.programs + "\\Tovra";
    allowed.insert(allowed.end(), {group, group + "\\RuvodO.lnk"});
  }
  return std::any_of(allowed.begin(), allowed.end(),
                     [&](const std::string& a) { return EqualsIgnoreCase(a, path); });
}

const std::string kLocaleEntry = FoldCase(kLocalesKey + "\\" + kTarget + "\\ruvodO.exe");

// What the run left, in the terms of the prediction.
Outcome Observe(std::optional<tools::InstallStatus> status, const Host& host,
                const Profile& profile, const std::map<std::string, std::string>& hive) {
  Outcome o;
  if (status) o.status = *status;
  const auto has = [&](const std::string& path) { return host.files->FileExists(path); };
  const auto place = [&](const std::string& regular, const std::string& atRoot) {
    return has(regular) ? (has(atRoot) ? Place::Nowhere
                                       : Place::ShellFolder)  // both: neither place is right
                        : (has(atRoot) ? Place::DriveRoot : Place::Nowhere);
  };
  o.desktop = place(profile.desktop + "\\RuvodO.lnk", "c:\\RuvodO.lnk");
  o.menu = place(profile.programs + "\\Tovra\\RuvodO.lnk", "c:\\Tovra\\RuvodO.lnk");
  o.groupFolder = host.files->DirectoryExists(profile.programs + "\\Tovra") ||
                  host.files->DirectoryExists("c:\\Tovra");
  o.listCopyLeft = has(kTarget + "\\file.lst");
  const auto locale = hive.find(kLocaleEntry);
  o.localeValue = locale != hive.end() && locale->second == "1:DLL" + std::string(1, '\0');
  return o;
}

// The hive after the run, less the locale value and the keys made for it.
std::map<std::string, std::string> LessTheLocaleValue(std::map<std::string, std::string> after,
                                                      const std::map<std::string, std::string>& before) {
  after.erase(kLocaleEntry);
  for (const char* key : {"SOFTWARE", "SOFTWARE\\BORLAND", "SOFTWARE\\BORLAND\\LOCALES"}) {
    if (before.count(key) == 0) after.erase(key);  // made by the locale value's creation
  }
  return after;
}

// One installation as the wizard makes it, started from the user's
// profile, as from a desktop: the current drive is c:, where a link
// without a shell folder lands. What escaped the run, if anything, goes
// into `escaped`.
std::optional<tools::InstallStatus> InstallFromTheProfile(FaultyMachine& machine,
                                                          const Profile& profile,
                                                          std::string& escaped) {
  const std::string savedFolder = machine.host.files->CurrentFolder();
  EXPECT_EQ(machine.host.files->SetCurrentFolder(profile.home), kErrorSuccess) << profile.home;
  EXPECT_EQ(machine.host.shell->CoInitialize(), kSOk);
  std::optional<tools::InstallStatus> status;
  try {
    status = InstallAsTheWizard(machine.host);
  } catch (const std::exception& error) {
    escaped = error.what();
  } catch (...) {
    escaped = "an exception of no known type";
  }
  machine.host.shell->CoUninitialize();
  machine.host.files->SetCurrentFolder(savedFolder);
  return status;
}

TEST(FaultSweepTest, EveryCallOfAnInstallationFailedInTurnEndsAsPredicted) {
  std::vector<Row> table;
  std::size_t injected = 0, matched = 0;
  std::printf("%3s  %-14s %-12s %-58s %s\n", "n", "step", "call", "names", "outcome");
  for (std::size_t n = 0; n <= table.size() + 1; ++n) {
    FaultyMachine machine(n);
    const Profile profile = ProfileOf(machine.machine);
    ASSERT_FALSE(profile.desktop.empty()) << "the machine names the user's desktop";
    if (n == 0) table = CallTable(machine.host, profile);
    const auto hiveBefore = machine.machine.RegistryListing();
    std::string escaped;
    const std::optional<tools::InstallStatus> status =
        InstallFromTheProfile(machine, profile, escaped);
    const auto hiveAfter = machine.machine.RegistryListing();

    SCOPED_TRACE("n = " + std::to_string(n));
    EXPECT_EQ(escaped, "") << "escaped the run";
    if (n == 0) {
      ASSERT_EQ(machine.plan.Calls().size(), table.size())
          << "the table lists every call a run makes";
      for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(machine.plan.Calls()[i], table[i].call)
            << "call " << i + 1 << ": " << NameOf(machine.plan.Calls()[i].call) << " "
            << machine.plan.Calls()[i].path;
      }
    }
    const Outcome predicted = Predict(table, n);
    const Outcome observed = Observe(status, machine.host, profile, hiveAfter);
    EXPECT_EQ(Describe(observed), Describe(predicted));
    std::vector<std::string> strayChanges = machine.machine.Changes();
    std::erase_if(strayChanges,
                  [&](const std::string& path) { return MayChange(path, predicted, profile); });
    EXPECT_EQ(strayChanges, std::vector<std::string>{});
    const bool registryKept = LessTheLocaleValue(hiveAfter, hiveBefore) == hiveBefore;
    EXPECT_TRUE(registryKept) << "the registry changed beyond the locale value";

    const bool inRange = n >= 1 && n <= table.size();
    injected += inRange;
    const bool match =
        observed == predicted && escaped.empty() && strayChanges.empty() && registryKept;
    matched += inRange && match;
    const std::string step = inRange ? NameOf(table[n - 1].step) : "none";
    const std::string call = inRange ? NameOf(table[n - 1].call.call) : "";
    const std::string names = inRange ? table[n - 1].call.path : "";
    std::printf("%3zu  %-14s %-12s %-58s %s%s\n", n, step.c_str(), call.c_str(), names.c_str(),
                Describe(observed).c_str(), match ? "" : "  MISMATCH");
  }
  std::printf("faults injected %zu, matching their prediction %zu\n", injected, matched);
  EXPECT_EQ(matched, injected);
  EXPECT_EQ(injected, table.size());
}

// ---- a payload the build did not make ----------------------------------------

enum class Alteration { kDamaged, kNoDigest };

// The program's own payload with one resource altered: its bytes damaged
// after the build took their digest, or its line left out of the table.
class AlteredPayload : public ResourceStore {
 public:
  AlteredPayload(std::unique_ptr<ResourceStore> inner, std::string resource, Alteration alteration)
      : inner_(std::move(inner)), resource_(std::move(resource)), alteration_(alteration) {
    const auto bytes = inner_->Find(resource_);
    damaged_.assign(reinterpret_cast<const char*>(bytes->data), bytes->size);
    damaged_[damaged_.size() / 2] = static_cast<char>(damaged_[damaged_.size() / 2] ^ 0x01);
    const auto table = inner_->Find(tools::kDigestTableName);
    const std::string text(reinterpret_cast<const char*>(table->data), table->size);
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find("\r\n", start), text.size());
      const std::string line = text.substr(start, end - start);
      if (!EqualsIgnoreCase(line.substr(0, line.find(' ')), resource_)) table_ += line + "\r\n";
      start = end + 2;
    }
  }
  std::optional<ResourceView> Find(std::string_view name) const override {
    if (alteration_ == Alteration::kDamaged && EqualsIgnoreCase(name, resource_)) return View(damaged_);
    if (alteration_ == Alteration::kNoDigest && EqualsIgnoreCase(name, tools::kDigestTableName)) {
      return View(table_);
    }
    return inner_->Find(name);
  }

 private:
  static ResourceView View(const std::string& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
  }

  std::unique_ptr<ResourceStore> inner_;
  std::string resource_;
  Alteration alteration_ = Alteration::kDamaged;
  std::string damaged_;
  std::string table_;
};

// The files of the lines before `line` stand in the target folder, the
// language modules under their working names (".hu" made ".dll").
void ExpectLinesBeforeInstalled(const Host& host, const std::string& line) {
  for (const auto& before : FileLines()) {
    if (before == line) return;
    if (EqualsIgnoreCase(before, "file.lst")) continue;  // removed after the loop
    std::string name = "\\" + before;
    const bool renamed = std::any_of(kRenamed.begin(), kRenamed.end(),
                                     [&](const std::string& r) { return EqualsIgnoreCase(r, name); });
    if (renamed) name = name.substr(0, name.rfind('.')) + ".dll";
    EXPECT_TRUE(host.files->FileExists(kTarget + name)) << name;
  }
}

// A payload file damaged on the way, or one the table has no digest of,
// ends the installation as a failed write of that file does, and the file
// is not left in the target folder.
TEST(FaultSweepTest, EachPayloadFileDamagedOrWithoutADigestEndsAsItsWriteFailed) {
  for (const Alteration alteration : {Alteration::kDamaged, Alteration::kNoDigest}) {
    for (const std::string& line : FileLines()) {
      SCOPED_TRACE((alteration == Alteration::kDamaged ? "damaged " : "no digest of ") + line);
      FaultyMachine machine(0);
      const Profile profile = ProfileOf(machine.machine);
      const std::vector<Row> table = CallTable(machine.host, profile);
      const Recorded write{Call::WriteFile, kTarget + "\\" + line};
      const auto row = std::find_if(table.begin(), table.end(),
                                    [&](const Row& r) { return r.call == write; });
      ASSERT_NE(row, table.end());
      machine.host.resources = std::make_unique<AlteredPayload>(
          std::move(machine.host.resources), tools::ResourceNameOf(line), alteration);
      std::string escaped;
      const auto status = InstallFromTheProfile(machine, profile, escaped);
      EXPECT_EQ(escaped, "");
      const auto hive = machine.machine.RegistryListing();
      const Outcome predicted = Predict(table, static_cast<std::size_t>(row - table.begin()) + 1);
      EXPECT_EQ(Describe(Observe(status, machine.host, profile, hive)), Describe(predicted));
      EXPECT_FALSE(machine.host.files->FileExists(kTarget + "\\" + line));
      ExpectLinesBeforeInstalled(machine.host, line);
      std::vector<std::string> strayChanges = machine.machine.Changes();
      std::erase_if(strayChanges,
                    [&](const std::string& path) { return MayChange(path, predicted, profile); });
      EXPECT_EQ(strayChanges, std::vector<std::string>{});
    }
  }
}

}  // namespace
