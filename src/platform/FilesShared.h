#pragma once

// What the Windows and the Linux halves of the file module share. Not for
// use outside src/platform/Files*.cpp and their tests.

#include "platform/IoResult.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkrin::files_detail {

namespace fs = std::filesystem;

// Temporary files are named "<base>.<pid>.<n>.tmp": after the target (see
// TemporaryBase), the process and this counter.
extern std::atomic<unsigned> temporaryCounter;
inline constexpr int kTemporaryNameAttempts = 100;

// The most units (bytes on Linux, UTF-16 units on Windows) of the target's
// name that its temporary files carry. A name may take 255 units on both
// systems, and the temporary name adds up to 26 more; cut to 64, the
// temporary name fits 255 bytes whatever the letters, also where a Windows
// name is kept in UTF-8 (three bytes a UTF-16 unit at most, as Wine keeps
// names on a Linux disk).
inline constexpr std::size_t kTemporaryBaseUnits = 64;

// The base of the temporary files of a file named `name`: the name, or its
// first kTemporaryBaseUnits units when it is longer, never cut inside a
// letter (a UTF-8 sequence, a UTF-16 surrogate pair).
fs::path::string_type TemporaryBase(const fs::path::string_type &name);

// Not an error of the system: the wording for a path that names something
// other than a file (a pipe, a device).
inline constexpr const char *kNotAFile = "Not a regular file";

bool HoldsNul(const fs::path &path);

// The file that `file` names once symbolic links are followed, also when
// the last link points to a file not made yet; the path itself when it is
// no link or its links cannot be followed (a loop).
fs::path ResolvedTarget(const fs::path &file);

// The process of a temporary file name "<base>.<pid>.<n>.tmp", or 0 when
// the name is not of that form. Both names as the system holds them.
unsigned long TemporaryOwner(const fs::path::string_type &name, const fs::path::string_type &base);

enum class ReadEnd { Complete, TooLarge, Failed };

// What a read that ended so gives: success, the file over the limit (the
// system's error tooLarge) or the read's error readError. The bytes are
// dropped unless the read is complete.
IoResult ReadOutcome(ReadEnd end, unsigned long tooLarge, unsigned long readError, std::string &bytes);

// Reads to the end with readSome(buffer, room), which gives the count read,
// 0 at the end, or -1 on failure. The buffer has room for the size the file
// had when it was opened and one byte more, so that the end is seen without
// growing it; a file that grows is followed up to maxBytes.
template <typename ReadSome>
ReadEnd ReadToEnd(std::uint64_t sizeWhenOpened, std::uint64_t maxBytes, std::string &bytes, ReadSome readSome) {
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(sizeWhenOpened) + 1);
  bytes.resize(static_cast<std::size_t>(sizeWhenOpened) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used > maxBytes)
        return ReadEnd::TooLarge;
      const std::uint64_t grown = std::uint64_t{bytes.size()} * 2;
      bytes.resize(static_cast<std::size_t>(maxBytes < grown ? maxBytes + 1 : grown));
    }
    const long long got = readSome(bytes.data() + used, bytes.size() - used);
    if (got < 0)
      return ReadEnd::Failed;
    if (got == 0)
      break;
    used += static_cast<std::size_t>(got);
  }
  if (used > maxBytes)
    return ReadEnd::TooLarge;
  bytes.resize(used);
  return ReadEnd::Complete;
}

} // namespace velkrin::files_detail
