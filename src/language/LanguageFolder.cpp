/*
 * Finds language files by filtering folder entries on their ending. The overload for one folder
 * gives a sorted list of bare names; the one for several calls it folder by folder and merges the
 * results in a map keyed by name. An unreadable folder comes back as an empty optional, which
 * clears complete without stopping the merge.
 */
#include "language/LanguageFolder.h"

#include <algorithm>
#include <map>

namespace velkrin {

namespace {

// Only A to Z are folded, by hand, so the result does not depend on the locale. "A.LNG" passes,
// and so does a bare ".lng", whose 4 characters are exactly length.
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

std::optional<std::vector<std::filesystem::path>> ListLanguageFiles(const std::filesystem::path &folder) {
  std::vector<std::filesystem::path> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error == std::errc::no_such_file_or_directory)
    return names;
  if (error)
    return std::nullopt;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path name = entries->path().filename();
    if (endsWithLng(name.native()))
      names.push_back(name);
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops as if the
  // folder were finished. Only error tells the two apart; the names gathered so far are then
  // dropped.
  if (error)
    return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

LanguageFileList ListLanguageFiles(const std::vector<std::filesystem::path> &folders) {
  LanguageFileList list;
  // By name, so that a later folder's file takes the place of an earlier
  // one of the same name, and the whole list comes out sorted by name.
  std::map<std::filesystem::path, std::filesystem::path> byName;
  for (const std::filesystem::path &folder : folders) {
    const auto names = ListLanguageFiles(folder);
    if (!names) {
      list.complete = false;
      continue;
    }
    for (const std::filesystem::path &name : *names)
      byName[name] = folder / name;
  }
  for (auto &[name, file] : byName)
    list.files.push_back(std::move(file));
  return list;
}

} // namespace velkrin
