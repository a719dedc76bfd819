// The application object of the backend linked in. Declared here and
// defined by each backend, so that the program's main and the test mains
// make it without naming the toolkit.
#pragma once
#include <memory>

#include "gui/Forms.h"

namespace gui {

std::unique_ptr<TApplication> MakeApplication();

}  // namespace gui
