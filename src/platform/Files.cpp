#include "platform/Files.h"

#include "platform/FilesShared.h"

#include <cstdint>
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

fs::path::string_type TemporaryBase(const fs::path::string_type &name) {
  if (name.size() <= kTemporaryBaseUnits)
    return name;
  // A unit that carries on the letter before it: a UTF-8 continuation
  // byte, or the second half of a surrogate pair. (Generic, so that only
  // the branch for this system's unit is compiled.)
  const auto continues = [](auto c) {
    if constexpr (sizeof(c) == 1)
      return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    else
      return static_cast<std::uint32_t>(c) >= 0xDC00 && static_cast<std::uint32_t>(c) <= 0xDFFF;
  };
  std::size_t end = kTemporaryBaseUnits;
  while (end > 0 && continues(name[end]))
    --end;
  return name.substr(0, end);
}

// The process of a temporary file name "<base>.<pid>.<n>.tmp", or 0 when
// the name is not of that form. The names are compared as the system holds
// them, never converted: on Windows a name may hold half of a surrogate
// pair, which no conversion to UTF-8 takes.
unsigned long TemporaryOwner(const fs::path::string_type &name, const fs::path::string_type &base) {
  using Char = fs::path::value_type;
  constexpr std::size_t kMostDigits = 9;
  const auto isDigit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
  const fs::path::string_type suffix = {Char('.'), Char('t'), Char('m'), Char('p')};
  if (name.size() <= base.size() + 1 + suffix.size() || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != Char('.') || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  // pid "." n, both nothing but digits
  const std::size_t begin = base.size() + 1;
  const std::size_t end = name.size() - suffix.size();
  unsigned long owner = 0;
  std::size_t at = begin;
  for (; at < end && isDigit(name[at]); ++at)
    owner = owner * 10 + static_cast<unsigned long>(name[at] - Char('0'));
  const std::size_t pidDigits = at - begin;
  if (pidDigits == 0 || pidDigits > kMostDigits || at == end || name[at] != Char('.'))
    return 0;
  const std::size_t counterBegin = ++at;
  for (; at < end && isDigit(name[at]); ++at) {
  }
  if (at != end || at == counterBegin || at - counterBegin > kMostDigits)
    return 0;
  return owner;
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

} // namespace velkrin
