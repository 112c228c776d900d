#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkrin {

// The names (without folder) of the entries of folder whose names end in
// ".lng", letter case aside, whatever they are (folders included), sorted by
// name so that a list position means the same file from one start to the
// next. A missing folder gives no names; a folder that is there but cannot
// be read (no permission, not a folder, a failing disk) gives nothing at
// all: what it holds is not known.
std::optional<std::vector<std::filesystem::path>> ListLanguageFiles(const std::filesystem::path &folder);

// The language files of several folders, as full paths, sorted by file name
// as above. Where two folders hold a file of the same name, the later
// folder's file is listed, in place of the other (the user's own file over
// a shipped one). complete is false when a folder that is there could not
// be read: the files of the others are still listed.
struct LanguageFileList {
  std::vector<std::filesystem::path> files;
  bool complete = true;
};
LanguageFileList ListLanguageFiles(const std::vector<std::filesystem::path> &folders);

} // namespace velkrin
