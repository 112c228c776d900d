#pragma once

#include <filesystem>

namespace velkrin::test {

// The project's source folder, as the build was configured: where the
// shipped Language/ files are. Defined in one generated file, so that the
// tests themselves do not change with the folder a clone lies in.
std::filesystem::path SourceFolder();

} // namespace velkrin::test
