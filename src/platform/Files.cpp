#include "platform/Files.h"

#include "platform/FilesShared.h"

#include <string>

namespace velkrin {

namespace files_detail {

std::atomic<unsigned> temporaryCounter{0};

bool HoldsNul(const fs::path &path) {
  return path.native().find(fs::path::value_type{}) != fs::path::string_type::npos;
}

// The file that `file` names once symbolic links are followed; the path
// itself when it is no link, or when its links cannot be followed (a loop,
// a link that cannot be read). The last link may point to a file that is
// not there yet: its path is the target, to be made.
fs::path ResolvedTarget(const fs::path &file) {
  std::error_code error;
  if (!fs::is_symlink(file, error))
    return file;
  // Each link read as the system reads it: a relative target is taken from
  // the folder of the link that holds it.
  constexpr int kMostLinks = 40; // as many as the system follows in one path
  fs::path at = file;
  for (int links = 0; links < kMostLinks; ++links) {
    if (!fs::is_symlink(at, error))
      break;
    const fs::path target = fs::read_symlink(at, error);
    if (error)
      return file;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  if (fs::is_symlink(at, error))
    return file;
  // The folders on the way may be links too: an existing file is named
  // without any, a missing one by its folder's real path.
  if (fs::path real = fs::canonical(at, error); !error)
    return real;
  const fs::path folder = fs::canonical(at.parent_path(), error);
  return error ? at.lexically_normal() : folder / at.filename();
}

// The process of a temporary file name "<base>.<pid>.<n>.tmp", or 0 when
// the name is not of that form.
unsigned long TemporaryOwner(const std::string &name, const std::string &base) {
  const std::string prefix = base + ".";
  if (name.size() <= prefix.size() + 4 || !name.starts_with(prefix) || !name.ends_with(".tmp"))
    return 0;
  const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  const std::size_t dot = middle.find('.');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dot == std::string::npos || !digits(std::string_view(middle).substr(0, dot)) ||
      !digits(std::string_view(middle).substr(dot + 1)))
    return 0;
  return std::stoul(middle.substr(0, dot));
}

std::size_t TotalSize(std::span<const std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces)
    size += piece.size();
  return size;
}

IoResult ReadOutcome(ReadEnd end, unsigned long tooLarge, unsigned long readError, std::string &bytes) {
  if (end == ReadEnd::Complete)
    return IoResult::success();
  bytes.clear();
  if (end == ReadEnd::TooLarge)
    return IoResult::openFailed(SystemErrorWording(tooLarge));
  return IoResult::failed(SystemErrorWording(readError));
}

} // namespace files_detail

IoResult ReplaceFileAtomically(const std::filesystem::path &file, std::string_view bytes, LinkRule links) {
  return ReplaceFileAtomically(file, std::span<const std::string_view>(&bytes, 1), FileSource{}, links);
}

} // namespace velkrin
