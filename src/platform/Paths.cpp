#include "platform/Paths.h"

#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velkrin {

std::filesystem::path ExecutableFolder() {
#ifdef _WIN32
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return std::filesystem::current_path();
    if (length < buffer.size())
      return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
    buffer.resize(buffer.size() * 2);
  }
#else
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path();
  return exe.parent_path();
#endif
}

std::filesystem::path JoinGamePath(const std::filesystem::path &folder, std::string_view name) {
  std::filesystem::path::string_type path = folder.native();
  path += static_cast<std::filesystem::path::value_type>(kPathSeparator);
  for (const char c : name) // file names of the game: ASCII
    path += static_cast<std::filesystem::path::value_type>(c);
  return std::filesystem::path(std::move(path));
}

} // namespace velkrin
