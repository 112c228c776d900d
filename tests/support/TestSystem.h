#pragma once

// What the system the tests run on offers, for the tests that run on both
// Windows and Linux but have cases, or expectations, that only one of them
// gives: one file of the pair TestSystem_linux.cpp / TestSystem_win.cpp
// answers (tests/CMakeLists.txt picks it), so that a test file asks instead
// of holding a platform's half of its own.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velkrin::test {

// The system's name in the files the tests leave for comparing the two
// builds: "linux" or "windows".
const char *SystemName();

// The files of a POSIX system: symbolic links, named pipes, devices such as
// /dev/full and /dev/zero, /proc, and permissions the owner can be refused.
// False on Windows (where Wine gives none of them as Linux does).
bool HasPosixFiles();

// Whether a file's number of names (hard links) is counted: not under Wine,
// where the Windows build's tests run, which counts every file's names as
// one.
bool CountsHardLinks();

// Whether this process may read and write any file (root on Linux).
bool IsSuperUser();

// Whether the file dialogs are the system's own windows (on Windows), which
// a test cannot type into, rather than Qt's.
bool FileDialogsAreTheSystems();

// Makes a named pipe at file; false where there are none.
bool MakePipe(const std::filesystem::path &file);

// The permission bits (0777) of file; none where there are no such bits.
std::optional<unsigned> FileMode(const std::filesystem::path &file);

// Whether a folder can be watched (inotify on Linux).
bool CanWatchFolders();

// Runs action and counts the files named name moved into folder meanwhile
// (a replacement renames its new file into place); -1 when the folder
// could not be watched.
int CountMovesInto(const std::filesystem::path &folder, const std::string &name, const std::function<void()> &action);

// Sets LC_ALL to locale while the object lives, where the program's code
// page follows it (Linux). On Windows the code page is the system's own
// and nothing is set: applied() says so.
class ScopedLocale {
public:
  explicit ScopedLocale(const char *locale);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale &) = delete;
  ScopedLocale &operator=(const ScopedLocale &) = delete;

  bool applied() const { return applied_; }

private:
  bool applied_ = false;
  std::optional<std::string> saved_;
};

} // namespace velkrin::test
