// Case-insensitive name lookup in host folders, with kept listings for the
// large ones.
#include "platform/posix/NameIndex.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "platform/CaseFold.h"
#include "platform/posix/UniqueFd.h"

namespace platform::posix {

namespace {

// When this many folders are kept, Keep empties the whole map before storing the next. That bounds
// memory without tracking use, and a dropped listing costs only a fresh read.
constexpr std::size_t kMaxKeptListings = 16;

// Whether the name may be spelt in another letter case: an ASCII letter,
// or any byte of a character beyond ASCII (most alphabets have cases).
bool MayHaveOtherCase(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool IsDotOrDotDot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

std::string JoinHost(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// All fields must agree before a kept listing is used. Size and link count can still tell two
// states of a folder apart when both timestamps are equal.
bool NameIndex::Stamp::operator==(const Stamp& other) const {
  return dev == other.dev && ino == other.ino && size == other.size && links == other.links &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

NameIndex::Stamp NameIndex::StampFrom(const struct stat& info) {
  return Stamp{info.st_dev, info.st_ino, info.st_size, info.st_nlink, info.st_mtim, info.st_ctim};
}

std::optional<NameIndex::Stamp> NameIndex::StampOf(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
  return StampFrom(st);
}

// `stamp` must have been taken before the folder is read. A name added in between then leaves the
// listing with an older stamp than the folder's, so a later lookup reads again. A stamp taken
// afterwards could vouch for a listing that lacks the name.
std::optional<NameIndex::Listing> NameIndex::ReadListing(const std::string& folder,
                                                         const Stamp& stamp) {
  UniqueDir dir(::opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  Listing listing{stamp, {}};
  while (const dirent* item = ::readdir(dir.get())) {
    if (IsDotOrDotDot(item->d_name)) continue;
    std::string name(item->d_name);
    Entry& entry = listing.byKey[FoldCase(name)];
    // With "Setup" and "SETUP" in one folder the key counts 2 and keeps "SETUP", the smaller by
    // bytes, whatever order readdir gives. The zero test is needed because no name sorts before a
    // new entry's empty one.
    if (entry.count++ == 0 || name < entry.name) entry.name = std::move(name);
  }
  return listing;
}

std::optional<std::string> NameIndex::Find(const std::string& folder, const std::string& name) {
  struct stat st {};
  // lstat does not follow a link at the end of the path, so a dangling link counts as an existing
  // name.
  if (::lstat(JoinHost(folder, name).c_str(), &st) == 0) return name;
  if (!MayHaveOtherCase(name)) return std::nullopt;
  auto stamp = StampOf(folder);
  if (!stamp) return std::nullopt;
  return LookUp(folder, name, *stamp);
}

std::optional<std::string> NameIndex::FindOtherCase(const std::string& folder,
                                                    const std::string& name,
                                                    const struct stat& folderInfo) {
  if (!MayHaveOtherCase(name)) return std::nullopt;
  return LookUp(folder, name, StampFrom(folderInfo));
}

bool NameIndex::KnownAbsent(const std::string& folder, const std::string& name,
                            const struct stat& folderInfo) {
  // False means only "not known": the folder may have no kept listing or an outdated one. The
  // folder itself is not read here.
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = listings_.find(folder);
  return kept != listings_.end() && kept->second.stamp == StampFrom(folderInfo) &&
         !kept->second.byKey.contains(FoldCase(name));
}

std::optional<std::string> NameIndex::LookUp(const std::string& folder, const std::string& name,
                                             const Stamp& stamp) {
  // The lock is held through the folder read as well, so threads that miss in the same large
  // folder share one reading.
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = listings_.find(folder);
  const Listing* listing = nullptr;
  std::optional<Listing> fresh;
  if (kept != listings_.end() && kept->second.stamp == stamp) {
    listing = &kept->second;
  } else {
    // The outdated listing goes before the read, so nothing stale stays behind when the read fails
    // or the folder has become too small to keep.
    if (kept != listings_.end()) listings_.erase(kept);
    fresh = ReadListing(folder, stamp);
    if (!fresh) return std::nullopt;
    listing = &*fresh;
  }
  std::optional<std::string> found;
  auto hit = listing->byKey.find(FoldCase(name));
  // The name is copied out before Keep moves the listing that `hit` points into.
  if (hit != listing->byKey.end()) found = hit->second.name;
  if (fresh && fresh->byKey.size() >= kKeepListingFrom) Keep(folder, std::move(*fresh));
  return found;
}

void NameIndex::Keep(const std::string& folder, Listing listing) {
  if (listings_.size() >= kMaxKeptListings) listings_.clear();
  listings_[folder] = std::move(listing);
}

// Our own change has moved the folder's timestamps, so without a new stamp the next lookup would
// throw the listing away. When neither the descriptor nor the path can be read, the listing is
// erased and `listing` dangles, so callers must not use it after this call. They hold mutex_.
void NameIndex::Restamp(const std::string& folder, Listing& listing, int folderFd) {
  struct stat st {};
  if (folderFd >= 0 && ::fstat(folderFd, &st) == 0) {
    listing.stamp = StampFrom(st);
  } else if (auto stamp = StampOf(folder)) {
    listing.stamp = *stamp;
  } else {
    listings_.erase(folder);
  }
}

// Call this after the name exists on disk: a stamp read earlier would no longer match the folder,
// and the listing would be lost. Folders without a kept listing need no update.
void NameIndex::Added(const std::string& folder, const std::string& name, int folderFd) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = listings_.find(folder);
  if (kept == listings_.end()) return;
  Entry& entry = kept->second.byKey[FoldCase(name)];
  if (entry.count++ == 0 || name < entry.name) entry.name = name;
  Restamp(folder, kept->second, folderFd);
}

void NameIndex::Removed(const std::string& folder, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = listings_.find(folder);
  if (kept == listings_.end()) return;
  auto entry = kept->second.byKey.find(FoldCase(name));
  if (entry != kept->second.byKey.end() && entry->second.count > 1) {
    listings_.erase(kept);  // which name of the key remains is unknown: read again
    return;
  }
  if (entry != kept->second.byKey.end()) kept->second.byKey.erase(entry);
  Restamp(folder, kept->second);
}

}  // namespace platform::posix
