/*
 * Both functions cut at the same last separator, so folder part plus name part always gives back
 * the path.
 */
#include "platform/PathText.h"

namespace platform {

namespace {
constexpr std::string_view kFolderEnds = "\\:";
}  // namespace

std::string FolderPartOf(std::string_view path) {
  const std::size_t at = path.find_last_of(kFolderEnds);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string NamePartOf(std::string_view path) {
  const std::size_t at = path.find_last_of(kFolderEnds);
  // For "c:\a\" at + 1 equals the size, which substr accepts, giving "".
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

}  // namespace platform
