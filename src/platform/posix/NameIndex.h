// Finding a name in a host folder without regard to letter case.
//
// The exact name is tried first with one lstat, which is the whole cost for
// a name that exists as written. Only a miss reads the folder. A large
// folder's listing is kept, keyed by the folder's identity and change
// stamps, and updated for this process's own changes: the unpacking writes
// tens of thousands of new names into one folder, and every new name is a
// miss, so reading the folder per miss would be quadratic.
//
// A folder changed by another process within the file system's timestamp
// granularity after the listing was taken can go unnoticed until its stamp
// moves again; small folders are read afresh on every miss and never are.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::posix {

// `folder + "/" + name`, without doubling the slash of "/".
std::string JoinHost(const std::string& folder, const std::string& name);

class NameIndex {
 public:
  // Folders with at least this many entries keep their listing.
  static constexpr std::size_t kKeepListingFrom = 256;

  // The stored name in `folder` that matches `name` in any letter case
  // (the exact one when it exists), or nothing.
  std::optional<std::string> Find(const std::string& folder, const std::string& name);
  // The case-insensitive half of Find, for a caller that has just tried
  // `name` as written and missed, and has stat'ed `folder` (`folderInfo`)
  // on the way: the stored name that matches in any letter case, or
  // nothing. The exact name can come back where the caller's try could not
  // see it (a dangling link). A name without letters has no other case and
  // is not looked up; the caller's exclusive create settles it.
  std::optional<std::string> FindOtherCase(const std::string& folder, const std::string& name,
                                           const struct stat& folderInfo);
  // True when the index holds a listing of `folder` as `folderInfo` shows
  // it now and no name of that listing matches `name` in any letter case:
  // the name can then be made without looking for it first.
  bool KnownAbsent(const std::string& folder, const std::string& name,
                   const struct stat& folderInfo);
  // Tell the index about this process's own changes in `folder`;
  // `folderFd`, when given, is the folder open (O_PATH will do), whose
  // stamp is then read without walking its path again.
  void Added(const std::string& folder, const std::string& name, int folderFd = -1);
  void Removed(const std::string& folder, const std::string& name);

 private:
  struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    nlink_t links = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& other) const;
  };
  struct Entry {
    std::string name;    // the smallest stored name of this folded key
    unsigned count = 0;  // how many stored names fold to the key
  };
  struct Listing {
    Stamp stamp;
    std::unordered_map<std::string, Entry> byKey;
  };

  static Stamp StampFrom(const struct stat& info);
  static std::optional<Stamp> StampOf(const std::string& folder);
  std::optional<std::string> LookUp(const std::string& folder, const std::string& name,
                                    const Stamp& stamp);
  static std::optional<Listing> ReadListing(const std::string& folder, const Stamp& stamp);
  void Keep(const std::string& folder, Listing listing);
  void Restamp(const std::string& folder, Listing& listing, int folderFd = -1);

  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
};

}  // namespace platform::posix
