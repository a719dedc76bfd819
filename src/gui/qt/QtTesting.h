// Test hooks of the Qt backend beside the layer's testing interface
// (gui/Testing.h): what only this backend can tell or fake.
#pragma once
#include <string>

namespace gui::qt::testing {

// Forms shown from now on behave as under the named X11 window manager
// ("Openbox"); "" restores the real one.
void PretendWindowManager(const std::string& name);

}  // namespace gui::qt::testing
