// A console program that does what Setup.exe does after the licence, with
// the program's real host: the payload from its own resources, the machine
// Wine gives it. check-install.sh then reads the outcome back from outside
// the program: the files on the prefix's drive, the registry with
// `wine reg query`, the links with lnkinfo.
#include <cstdio>

#include "platform/MakeHost.h"
#include "tools/Installation.h"
#include "tools/MyTools.h"

namespace {

class QuietGauge : public tools::Gauge {
 protected:
  void Repaint() override {}
};

}  // namespace

int main() {
  const platform::Host host = platform::MakeHost();
  if (host.shell->CoInitialize() != platform::kSOk) return 2;
  const std::string folder = "c:\\Program Files\\Tovra\\VANTIRA";
  tools::ForceDirectories(host, folder);
  QuietGauge gauge;
  const tools::InstallStatus status = tools::RunInstallation(host, folder, gauge);
  std::printf("installation status %d, gauge %d of %d\n", static_cast<int>(status),
              gauge.Progress(), gauge.MaxValue());
  for (bool onDesktop : {true, false}) {
    tools::CreateShortcut(host, folder + "\\RuvodO.exe", " ", folder, "Tovra", onDesktop);
  }
  host.shell->CoUninitialize();
  return status == tools::kInstallOk ? 0 : 1;
}
