#pragma once

#include "platform/IoResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velkrin {

// The whole content of a regular file, or nothing when the path is missing,
// is not a regular file (a folder, a device, a pipe), holds more than
// `maxBytes` or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path &file, std::uint64_t maxBytes);

// Replaces `target` with `bytes` so that the file is either the old one or
// the complete new one: the bytes go to a new temporary file beside it, are
// flushed to the disk, and the temporary file is renamed over the target.
// On any failure the temporary file is removed and the target stays as it
// was. A symbolic link at `target` is replaced, not followed.
IoResult ReplaceFileAtomically(const std::filesystem::path &target, std::string_view bytes);

} // namespace velkrin
