/*
 * Appends a line to the shell's `calls` as each COM, create, set or save call comes in, and
 * answers with results the test has put in the shell's fields. CreateShellLink hands out a link
 * object that refers back to the shell, so both write to one list in call order. The shell must
 * therefore outlive the links it made.
 */
#include "support/RecordingShell.h"

namespace testing_support {

namespace {

class RecordingLink : public platform::ShellLinkObject,
                      public platform::IShellLinkA,
                      public platform::IPersistFile {
 public:
  // One flag serves all links, so it is clear only while a test has one alive at a time.
  explicit RecordingLink(RecordingShell& shell) : shell_(shell) { shell_.linkReleased = false; }
  ~RecordingLink() override { shell_.linkReleased = true; }

  platform::IShellLinkA* QueryShellLink() override { return shell_.hasLink ? this : nullptr; }
  platform::IPersistFile* QueryPersistFile() override { return shell_.hasPersist ? this : nullptr; }
  platform::HRESULT SetArguments(const std::string& args) override { return Log("args=" + args); }
  platform::HRESULT SetPath(const std::string& path) override { return Log("path=" + path); }
  platform::HRESULT SetWorkingDirectory(const std::string& dir) override {
    return Log("dir=" + dir);
  }
  platform::HRESULT Save(const std::u16string& fileName, bool remember) override {
    std::string narrow;
    for (char16_t c : fileName) narrow += static_cast<char>(c);  // the tests' paths are ASCII
    return Log("save=" + narrow + (remember ? " remember" : ""));
  }

 private:
  platform::HRESULT Log(std::string call) {
    shell_.calls.push_back(std::move(call));
    // Even a failing linkResult leaves its line, since the call is recorded first.
    return shell_.linkResult;
  }

  RecordingShell& shell_;
};

}  // namespace

platform::HRESULT RecordingShell::CoInitialize() {
  calls.push_back("CoInitialize");
  return comDepth++ == 0 ? platform::kSOk : platform::kSFalse;
}

void RecordingShell::CoUninitialize() {
  calls.push_back("CoUninitialize");
  --comDepth;
}

platform::HRESULT RecordingShell::CreateShellLink(std::unique_ptr<platform::ShellLinkObject>& out) {
  calls.push_back("create");
  // A failure leaves `out` untouched, though "create" is already recorded.
  if (createResult < 0) return createResult;
  out = std::make_unique<RecordingLink>(*this);
  return platform::kSOk;
}

}  // namespace testing_support
