#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velkrin {

// The names (without folder) of the entries of folder whose names end in
// ".lng", letter case aside, whatever they are (folders included), sorted by
// name so that a list position means the same file from one start to the
// next. A missing folder gives no names.
std::vector<std::filesystem::path> ListLanguageFiles(const std::filesystem::path &folder);

} // namespace velkrin
