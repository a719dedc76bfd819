/*
 * Pushes a block through write(2), moving the pointer and both counts on by what each call took
 * until nothing is left.
 */
#include "platform/posix/WriteAll.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/PosixError.h"

namespace platform::posix {

WinError WriteAll(int fd, const void* data, std::size_t size, std::size_t& done) {
  const char* next = static_cast<const char*>(data);
  done = 0;
  while (size > 0) {
    const ssize_t written = ::write(fd, next, size);
    // The signal came before any byte moved, so the same piece is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return WinErrorFromErrno(errno);
    if (written == 0) return kErrorDiskFull;
    next += written;
    size -= static_cast<std::size_t>(written);
    done += static_cast<std::size_t>(written);
  }
  return kErrorSuccess;
}

}  // namespace platform::posix
