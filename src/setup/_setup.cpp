// The program's entry: the host of this machine with the resources carried
// inside this executable, then the wizard from start-up to the end of its
// message loop.
#include "gui/MakeApplication.h"
#include "platform/MakeHost.h"
#include "wizard/Startup.h"

int main() {
  platform::Host host = platform::MakeHost();
  const auto application = gui::MakeApplication();
  return wizard::RunSetup(*application, host);
}
