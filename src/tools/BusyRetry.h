// A write, delete or rename that another program's open handle refuses (an
// on-access scanner holds each new file for a second or two; a program may
// be on its way out) is tried again for about five seconds before it counts
// as failed. Any other failure is final at once.
#pragma once
#include <functional>

#include "platform/Host.h"
#include "platform/WinError.h"
#include "tools/Gauge.h"

namespace tools {

inline constexpr unsigned kBusyPauseMilliseconds = 100;
inline constexpr unsigned kBusyPauses = 50;

// Calls `call` until it gives anything but a busy error or the pauses are
// used up, and returns its last result. Between tries the gauge, when one
// is given, is painted again; nothing else of the program runs.
platform::WinError RetryWhileBusy(const platform::Host& host, Gauge* gauge,
                                  const std::function<platform::WinError()>& call);

}  // namespace tools
