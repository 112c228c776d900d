#include "language/LanguageFolder.h"

#include <algorithm>

namespace velkrin {

namespace {

bool endsWithLng(const std::filesystem::path::string_type &name) {
  static constexpr char kExtension[] = ".lng";
  constexpr std::size_t length = sizeof kExtension - 1;
  if (name.size() < length)
    return false;
  for (std::size_t i = 0; i < length; ++i) {
    auto c = name[name.size() - length + i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<decltype(c)>(c - 'A' + 'a');
    if (c != static_cast<decltype(c)>(kExtension[i]))
      return false;
  }
  return true;
}

} // namespace

std::vector<std::filesystem::path> ListLanguageFiles(const std::filesystem::path &folder) {
  std::vector<std::filesystem::path> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error)
    return names;
  for (const auto &entry : entries) {
    const std::filesystem::path name = entry.path().filename();
    if (endsWithLng(name.native()))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace velkrin
