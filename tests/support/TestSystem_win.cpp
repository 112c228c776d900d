/*
 * Gives fixed answers, so that tests which ask first leave out the cases for POSIX files, mode
 * bits and folder watching.
 */
#include "support/TestSystem.h"

namespace velkrin::test {

const char *SystemName() { return "windows"; }

bool HasPosixFiles() { return false; }

bool CountsHardLinks() { return false; }

bool IsSuperUser() { return false; }

bool FileDialogsAreTheSystems() { return true; }

bool MakePipe(const std::filesystem::path &) { return false; }

std::optional<unsigned> FileMode(const std::filesystem::path &) { return std::nullopt; }

bool CanWatchFolders() { return false; }

// The action is not run here, so a caller cannot count on its effects when it gets -1.
int CountMovesInto(const std::filesystem::path &, const std::string &, const std::function<void()> &) { return -1; }

// applied_ keeps its default of false, and the environment is left alone.
ScopedLocale::ScopedLocale(const char *) {}

ScopedLocale::~ScopedLocale() = default;

} // namespace velkrin::test
