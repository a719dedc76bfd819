// The busy retry: short pauses through the host, so that the wait is the
// port's (Sleep on Windows) and a test's host can count it instead.
#include "tools/BusyRetry.h"

namespace tools {

platform::WinError RetryWhileBusy(const platform::Host& host, Gauge* gauge,
                                  const std::function<platform::WinError()>& call) {
  platform::WinError error = call();
  for (unsigned pause = 0; platform::IsBusyError(error) && pause < kBusyPauses; ++pause) {
    host.system->Pause(kBusyPauseMilliseconds);
    if (gauge) gauge->KeepPainted();
    error = call();
  }
  return error;
}

}  // namespace tools
