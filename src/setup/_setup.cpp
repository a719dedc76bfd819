// The program's entry: the host of this machine with the resources carried
// inside this executable, then the wizard from start-up to the end of its
// message loop.
#include <cstdio>
#include <exception>
#include <future>
#include <optional>

#include "gui/MakeApplication.h"
#include "platform/DllSearch.h"
#include "platform/MakeHost.h"
#include "wizard/Startup.h"

int main(int, char** argv) {
  // Before any DLL is loaded by name: from here on only the system folder.
  platform::LimitDllSearchToSystemFolder();
  // The host touches only the machine's files, so it is made while the
  // application connects to the display, on a processor that is free then.
  auto madeHost = std::async(std::launch::async, [] { return platform::MakeHost(); });
  const auto application = gui::MakeApplication();
  // A machine that cannot be set up ends start-up here, in a message that
  // names the folder and the reason, rather than in paths not found later.
  std::optional<platform::Host> host;
  try {
    host = madeHost.get();
  } catch (const std::exception& error) {
    // stdio, not iostreams: these would add a megabyte of locale code to the
    // statically linked Windows program for this one line.
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    application->Initialize(argv[0]);
    application->ShowException(error.what());
    return 1;
  }
  // The last guard: whatever escapes start-up or the loop's end goes to the
  // default error display, and the program ends with a code that says so
  // rather than in std::terminate.
  try {
    return wizard::RunSetup(*application, *host);
  } catch (...) {
    application->HandleException(std::current_exception());
    return 1;
  }
}
