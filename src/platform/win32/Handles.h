// Owners for the Win32 port's system objects, so that "released on every
// path" holds by construction: kernel handles (CloseHandle), find handles
// (FindClose) and COM interface pointers (Release). Registry keys have
// theirs in Registry.cpp, as RegKey's handle.
#pragma once
#include <utility>

#include "platform/win32/WindowsSupport.h"

namespace platform::win32 {

// A handle that `Closer` releases; INVALID_HANDLE_VALUE (what CreateFileA
// and FindFirstFileA give on failure) and NULL hold nothing.
template <typename Closer>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (Valid()) Closer{}(handle_);
    handle_ = handle;
  }
  // Closes now and tells whether the system did: a file's last write can
  // fail at its close. 0 or the error.
  DWORD Close() {
    if (!Valid()) return ERROR_SUCCESS;
    const bool closed = Closer{}(Release());
    return closed ? ERROR_SUCCESS : GetLastError();
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

struct CloseKernelHandle {
  bool operator()(HANDLE handle) const { return CloseHandle(handle) != FALSE; }
};
struct CloseFindHandle {
  bool operator()(HANDLE handle) const { return FindClose(handle) != FALSE; }
};

using UniqueFile = UniqueHandle<CloseKernelHandle>;
using UniqueFind = UniqueHandle<CloseFindHandle>;

// One reference to a COM interface, released when the owner goes.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    Reset(std::exchange(other.pointer_, nullptr));
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { Reset(); }

  Interface* Get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For the out-parameter of CoCreateInstance and QueryInterface.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }
  void Reset(Interface* pointer = nullptr) {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = pointer;
  }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace platform::win32
