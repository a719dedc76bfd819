// The program's entry: the host on the user's machine root with the
// resources carried inside this executable, the application with COM for
// this thread, the four windows, the message loop, and exit code 0.
#include <memory>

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
  application.Initialize(host.system->ModuleFileName());
  const platform::HRESULT com = host.shell->CoInitialize();

  wizard::RegisterStockGlyphs();
  wizard::CreateWizardForms(application, host);
  application.Run();
  application.DestroyForms();

  if (com >= 0) host.shell->CoUninitialize();
  return 0;
}
