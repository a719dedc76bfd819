// The program's entry: the host on the user's machine root with the
// resources carried inside this executable, then the wizard from start-up
// to the end of its message loop.
#include "gui/Forms.h"
#include "platform/EmbeddedResources.h"
#include "platform/posix/PosixHost.h"
#include "wizard/Startup.h"

int main(int, char** argv) {
  platform::Host host = platform::posix::MakeHost(platform::posix::DefaultMachineRoot(),
                                                  platform::MakeEmbeddedResources());
  // The program reads no command line; the toolkit gets the program's name only.
  int toolkitArgc = 1;
  char* toolkitArgv[] = {argv[0], nullptr};
  gui::TApplication application(toolkitArgc, toolkitArgv);
  return wizard::RunSetup(application, host);
}
