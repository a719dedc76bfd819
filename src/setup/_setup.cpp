// The program's entry: the host of this machine with the resources carried
// inside this executable, then the wizard from start-up to the end of its
// message loop.
#include "gui/Forms.h"
#include "platform/MakeHost.h"
#include "wizard/Startup.h"

int main(int, char** argv) {
  platform::Host host = platform::MakeHost();
  // The program reads no command line; the toolkit gets the program's name only.
  int toolkitArgc = 1;
  char* toolkitArgv[] = {argv[0], nullptr};
  gui::TApplication application(toolkitArgc, toolkitArgv);
  return wizard::RunSetup(application, host);
}
