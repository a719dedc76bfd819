// A file system that passes every call on to the one it wraps; a test's
// stand-in derives from it and overrides only the calls it watches or fails.
// WriteNewFileFrom keeps the seam's default, which writes the resource's
// bytes through WriteNewFile, so that an override of WriteNewFile sees every
// write the engine makes; CreateFolderWide likewise goes through CreateFolder.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

namespace testing_support {

class ForwardingFileSystem : public platform::FileSystem {
 public:
  explicit ForwardingFileSystem(std::unique_ptr<platform::FileSystem> inner)
      : inner_(std::move(inner)) {}

  bool DirectoryExists(const std::string& path) const override {
    return inner_->DirectoryExists(path);
  }
  bool FileExists(const std::string& path) const override { return inner_->FileExists(path); }
  platform::WinError CreateFolder(const std::string& path) override {
    return inner_->CreateFolder(path);
  }
  platform::WinError WriteNewFile(const std::string& path, const void* data,
                                  std::size_t size) override {
    return inner_->WriteNewFile(path, data, size);
  }
  platform::WinError RemoveFile(const std::string& path) override {
    return inner_->RemoveFile(path);
  }
  platform::WinError RenameFile(const std::string& from, const std::string& to) override {
    return inner_->RenameFile(from, to);
  }
  platform::BusyFiles FindBusy(const std::vector<std::string>& paths) const override {
    return inner_->FindBusy(paths);
  }
  std::string CurrentFolder() const override { return inner_->CurrentFolder(); }
  platform::WinError SetCurrentFolder(const std::string& path) override {
    return inner_->SetCurrentFolder(path);
  }
  std::string FullPath(const std::string& path) const override { return inner_->FullPath(path); }
  platform::WinError ListDirectory(const std::string& path,
                                   std::vector<platform::DirEntry>& out) const override {
    return inner_->ListDirectory(path, out);
  }
  std::vector<std::string> LogicalDrives() const override { return inner_->LogicalDrives(); }

  // Hands the wrapped file system back.
  std::unique_ptr<platform::FileSystem> Release() { return std::move(inner_); }

 protected:
  platform::FileSystem& inner() const { return *inner_; }

 private:
  std::unique_ptr<platform::FileSystem> inner_;
};

}  // namespace testing_support
