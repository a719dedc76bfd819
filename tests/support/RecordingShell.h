// A shell that records what it is asked instead of writing links, one line
// per call: "CoInitialize", "CoUninitialize", "create", "args=<a>",
// "path=<p>", "dir=<d>", "save=<file>" (" remember" after it when asked to
// remember). It stands in for the shells the port never makes, too: one
// whose object cannot be created, or whose object lacks an interface.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace testing_support {

class RecordingShell : public platform::Shell {
 public:
  platform::HRESULT CoInitialize() override;
  void CoUninitialize() override;
  platform::HRESULT CreateShellLink(std::unique_ptr<platform::ShellLinkObject>& out) override;

  std::vector<std::string> calls;
  int comDepth = 0;                                 // CoInitialize calls not yet undone
  platform::HRESULT createResult = platform::kSOk;  // a failure makes no object
  bool hasLink = true;                              // the object has IShellLinkA
  bool hasPersist = true;                           // the object has IPersistFile
  platform::HRESULT linkResult = platform::kSOk;    // what every call on the object answers
  bool linkReleased = false;                        // the last object made is gone
};

}  // namespace testing_support
