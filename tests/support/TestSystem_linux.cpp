/*
 * Answers from POSIX calls and, for counting renames, from inotify. The kernel queues the events
 * while the action runs, so they are read afterwards on the same thread. ScopedLocale keeps the
 * old LC_ALL, or none, and its destructor restores that state.
 */
#include "support/TestSystem.h"

#include <cstdlib>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkrin::test {

const char *SystemName() { return "linux"; }

bool HasPosixFiles() { return true; }

bool CountsHardLinks() { return true; }

bool IsSuperUser() { return ::geteuid() == 0; }

bool FileDialogsAreTheSystems() { return false; }

bool MakePipe(const std::filesystem::path &file) { return ::mkfifo(file.c_str(), 0600) == 0; }

std::optional<unsigned> FileMode(const std::filesystem::path &file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0)
    return std::nullopt;
  // The mask drops the file type bits: 0100644 for a regular file gives 0644.
  return static_cast<unsigned>(info.st_mode & 0777);
}

bool CanWatchFolders() { return true; }

int CountMovesInto(const std::filesystem::path &folder, const std::string &name, const std::function<void()> &action) {
  // Without IN_NONBLOCK the read loop below would hang once the queue is empty; with it the read
  // fails and the loop ends.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0)
    return -1;
  if (::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO) < 0) {
    ::close(watch);
    return -1;
  }
  action();
  int moves = 0;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char *at = buffer; at < buffer + got;) {
      const auto *event = reinterpret_cast<const inotify_event *>(at);
      if (event->len > 0 && name == event->name)
        ++moves;
      // Records vary in length: the name after the header is padded with nulls, and len counts
      // that padding.
      at += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  return moves;
}

ScopedLocale::ScopedLocale(const char *locale) : applied_(true) {
  if (const char *saved = std::getenv("LC_ALL"))
    saved_ = saved;
  ::setenv("LC_ALL", locale, 1);
}

ScopedLocale::~ScopedLocale() {
  if (saved_)
    ::setenv("LC_ALL", saved_->c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

} // namespace velkrin::test
