#include "platform/GameFolder.h"

namespace velkrin {

// Windows itself refuses names it cannot hold; only a NUL is left to catch.
GameFolderFault CheckGameFolder(const std::filesystem::path &folder) {
  return folder.native().find(L'\0') != std::wstring::npos ? GameFolderFault::HoldsNul : GameFolderFault::None;
}

std::filesystem::path GameFolderPath(const std::filesystem::path &typed) { return typed; }

std::filesystem::path GameFolderForBatch(const std::filesystem::path &typed) { return typed; }

} // namespace velkrin
