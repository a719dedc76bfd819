// errno to Windows error codes, as the Windows calls report the same causes.
#include "platform/posix/PosixError.h"

#include <cerrno>

namespace platform::posix {

WinError WinErrorFromErrno(int error) {
  switch (error) {
    case 0: return kErrorSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:  // Windows answers an over-long path with "path not found" too
      return kErrorPathNotFound;
    case EEXIST: return kErrorAlreadyExists;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case ENOSPC:
    case EFBIG:  // the file-size limit cuts a write short as a full disk would
      return kErrorDiskFull;
    case EDQUOT: return kErrorNotEnoughQuota;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY: return kErrorSharingViolation;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EIO: return kErrorWriteFault;
    case EBADF: return kErrorInvalidHandle;
    case EINVAL: return kErrorInvalidParameter;
    default:  // EACCES, EPERM, EROFS, EISDIR, EXDEV and the rest: refused
      return kErrorAccessDenied;
  }
}

}  // namespace platform::posix
