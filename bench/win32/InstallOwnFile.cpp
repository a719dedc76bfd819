// One installation as Setup.exe runs it once the licence is accepted, timed
// inside the program: the host that main makes, over the resources linked
// into this very program (a build with a payload of its own, made by
// bench/wine_own_file.py), into c:\target, with a gauge that paints
// nothing. Prints the milliseconds RunInstallation took and its status;
// the driver starts it once per run, alternating with cp of the same files,
// and reads the process's peak memory from outside.
//
//   bench_install_own.exe [folder]      default c:\target
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/MakeHost.h"
#include "tools/Installation.h"
#include "tools/MyTools.h"

namespace {

class QuietGauge : public tools::Gauge {
 protected:
  void Repaint() override {}
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "c:\\target";
  const platform::Host host = platform::MakeHost();
  // The wizard makes the folder before the run, outside the time.
  tools::ForceDirectories(host, folder);
  QuietGauge gauge;
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  const tools::InstallStatus status = tools::RunInstallation(host, folder, gauge);
  QueryPerformanceCounter(&end);
  std::printf("installation %.1f ms, status %d, gauge %d of %d\n", Milliseconds(start, end),
              static_cast<int>(status), gauge.Progress(), gauge.MaxValue());
  return status == tools::kInstallOk ? 0 : 1;
}
