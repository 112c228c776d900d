#include "platform/Paths.h"

#include "platform/CodePage.h"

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

AnsiString JoinGamePath(const AnsiString &folder, std::string_view name) {
  AnsiString path = folder;
  path += kPathSeparator;
  path += name;
  return path;
}

std::filesystem::path PathFromText(std::u16string_view text) {
#ifdef _WIN32
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
  return std::filesystem::path(text);
#endif
}

std::filesystem::path PathFromAnsi(const AnsiString &text) {
#ifdef _WIN32
  const std::u16string wide = Utf16FromAnsi(text);
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
  return std::filesystem::path(Utf8FromAnsi(text));
#endif
}

AnsiString AnsiFromPath(const std::filesystem::path &path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  return AnsiFromUtf16(std::u16string(wide.begin(), wide.end()));
#else
  return AnsiFromUtf8(path.string());
#endif
}

} // namespace velkrin
