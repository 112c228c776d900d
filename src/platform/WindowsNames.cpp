/*
 * Checks a path part by part and stops at the first part Windows cannot hold.
 */
#include "platform/WindowsNames.h"

namespace velkrin {

bool WindowsCannotHoldName(std::string_view name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20)
      return true;
    if (std::string_view("<>:\"|?*\\").find(c) != std::string_view::npos)
      return true;
  }
  return name.back() == '.' || name.back() == ' ';
}

bool WindowsCannotHoldPath(std::string_view path) {
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    // Empty parts, as in "/a//b", are accepted.
    if (WindowsCannotHoldName(path.substr(0, slash)))
      return true;
    if (slash == std::string_view::npos)
      break;
    path.remove_prefix(slash + 1);
  }
  return false;
}

} // namespace velkrin
