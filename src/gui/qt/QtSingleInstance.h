// One program at a time on the Qt backend: X has no way for one program to
// raise another's window that every window manager honours, so the running
// program listens on a local socket and raises its own window when a later
// start connects.
#pragma once
#include <functional>
#include <string>

namespace gui::qt {

// Listens on `channel` (a socket path) for the program's life.
void ListenForLaterStarts(const std::string& channel, std::function<void()> arrived);
// Connects to `channel`: false when no program listens there.
bool BringRunningProgramForward(const std::string& channel);

}  // namespace gui::qt
