// The port's one write loop: write(2) may take fewer bytes than asked (a
// signal, a pipe, a nearly full disk), so every caller that means "all of
// it" goes on until all is written or an error stops it.
#pragma once
#include <cstddef>

#include "platform/WinError.h"

namespace platform::posix {

// Writes all `size` bytes at `data` to `fd`. `done` counts the bytes that
// went out, also when the write falls short. A write that takes nothing is
// a full disk.
WinError WriteAll(int fd, const void* data, std::size_t size, std::size_t& done);

}  // namespace platform::posix
