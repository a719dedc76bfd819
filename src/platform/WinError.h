// Error codes of the operating-system calls the program stands on. The ports
// return them as the calls they stand in for do: 0 is success.
#pragma once
#include <cstdint>

namespace platform {

using WinError = std::uint32_t;
using HRESULT = std::int32_t;

inline constexpr WinError kErrorSuccess = 0;
inline constexpr WinError kErrorFileNotFound = 2;
inline constexpr WinError kErrorPathNotFound = 3;
inline constexpr WinError kErrorAccessDenied = 5;
inline constexpr WinError kErrorInvalidHandle = 6;
inline constexpr WinError kErrorNotEnoughMemory = 8;
inline constexpr WinError kErrorInvalidData = 13;
inline constexpr WinError kErrorWriteFault = 29;
inline constexpr WinError kErrorSharingViolation = 32;
inline constexpr WinError kErrorLockViolation = 33;
inline constexpr WinError kErrorHandleDiskFull = 39;
inline constexpr WinError kErrorFileExists = 80;
inline constexpr WinError kErrorInvalidParameter = 87;
inline constexpr WinError kErrorDiskFull = 112;
inline constexpr WinError kErrorInvalidName = 123;
inline constexpr WinError kErrorDirNotEmpty = 145;
inline constexpr WinError kErrorDirectory = 267;  // ERROR_DIRECTORY: a file where a folder must be
inline constexpr WinError kErrorAlreadyExists = 183;
inline constexpr WinError kErrorMoreData = 234;
inline constexpr WinError kErrorResourceNameNotFound = 1814;
inline constexpr WinError kErrorBadRegistryDatabase =
    1009;  // ERROR_BADDB: a store that cannot be read
inline constexpr WinError kErrorNotEnoughQuota = 1816;

// Another program holds the file (an open without sharing, a locked range):
// the same call may succeed once it lets go.
constexpr bool IsBusyError(WinError error) {
  return error == kErrorSharingViolation || error == kErrorLockViolation;
}

inline constexpr HRESULT kSOk = 0;
inline constexpr HRESULT kSFalse = 1;
inline constexpr HRESULT kENoInterface = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT kEFail = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT kCoENotInitialized = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT kRegDbEClassNotReg = static_cast<HRESULT>(0x80040154u);

}  // namespace platform
