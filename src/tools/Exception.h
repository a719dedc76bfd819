// The engine's name for the program's error type (base/Exception.h), which
// the widget layer raises too.
#pragma once
#include "base/Exception.h"

namespace tools {

using Exception = base::Exception;

}  // namespace tools
