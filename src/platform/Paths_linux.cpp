#include "platform/Paths.h"

namespace velkrin {

// Linux names the running executable in /proc; other systems each have a
// way of their own, which a port adds beside Paths_posix.cpp.
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path();
  return exe.parent_path();
}

} // namespace velkrin
