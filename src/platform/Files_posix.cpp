#include "platform/Files.h"

#include "platform/FileSpace.h"
#include "platform/FilesShared.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkrin {

using namespace files_detail;

std::string SystemErrorWording(unsigned long error) { return std::generic_category().message(static_cast<int>(error)); }

namespace {

// errno's wording; errno values are positive, so the code fits.
std::string ErrnoWording(int error) { return SystemErrorWording(static_cast<unsigned long>(error)); }

// Closes a file descriptor on every way out.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }
  // Gives the descriptor up to the caller, who closes it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; false (with errno set) when closing failed.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    written += static_cast<std::size_t>(done);
  }
  return true;
}

IoResult NoFileThere(const struct stat &entry) {
  return IoResult::openFailed(S_ISDIR(entry.st_mode) ? SystemErrorWording(EISDIR) : kNotAFile);
}

} // namespace

WholeFile ReadWholeFile(const fs::path &file, std::uint64_t maxBytes) {
  WholeFile out;
  if (HoldsNul(file)) {
    out.result = IoResult::openFailed(SystemErrorWording(EINVAL));
    return out;
  }
  // Without waiting: opening a pipe for reading would otherwise wait for a
  // writer, for ever.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    out.missing = errno == ENOENT;
    out.result = IoResult::openFailed(ErrnoWording(errno));
    return out;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    out.result = IoResult::openFailed(ErrnoWording(errno));
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.result = NoFileThere(info);
    return out;
  }
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    out.result = IoResult::openFailed(SystemErrorWording(EFBIG));
    return out;
  }
  int readError = 0;
  ReadEnd end = ReadEnd::Failed;
  try {
    end = ReadToEnd(static_cast<std::uint64_t>(info.st_size), maxBytes, out.bytes,
                    [&](char *buffer, std::size_t room) -> long long {
                      for (;;) {
                        const ssize_t got = ::read(fd.get(), buffer, room);
                        if (got >= 0)
                          return got;
                        if (errno != EINTR) {
                          readError = errno;
                          return -1;
                        }
                      }
                    });
  } catch (const std::bad_alloc &) {
    readError = ENOMEM;
  }
  out.result = ReadOutcome(end, EFBIG, static_cast<unsigned long>(readError), out.bytes);
  return out;
}

namespace {

// A close that was killed while it wrote leaves its temporary file (up to
// the size of the file) behind. Such files of this user whose process is
// gone and that nobody has written to for a minute are removed; a
// temporary file of a running launcher is left alone.
void RemoveStaleTemporaries(const fs::path &folder, const fs::path::string_type &base) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path &path = entries->path();
    const auto owner = static_cast<pid_t>(TemporaryOwner(path.filename().native(), base));
    if (owner <= 0 || owner == ::getpid())
      continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH)
      continue; // running, or another user's
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ::time(nullptr) - info.st_mtime < 60)
      continue;
    ::unlink(path.c_str());
  }
}

// Writes `bytes` over the open file in place, for a file that a replacement
// would change or that cannot be replaced (see ReplaceFileAtomically).
//
// What that costs: the write is not atomic. Where the system can, the
// space is reserved first, so that a full disk fails before a byte of the
// file has changed, and a shorter text cuts the file only once all of it is
// written; but a crash or a power cut part way leaves a mix of the old and
// the new text.
IoResult WriteInPlace(int fd, std::uint64_t oldSize, std::string_view bytes) {
  const std::size_t newSize = bytes.size();
  if (newSize > oldSize)
    if (const int error = ReserveFileSpace(fd, newSize); error != 0)
      return IoResult::failed(ErrnoWording(error));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (done < 0) {
      if (errno == EINTR)
        continue;
      return IoResult::failed(ErrnoWording(errno));
    }
    written += static_cast<std::size_t>(done);
  }
  if (::ftruncate(fd, static_cast<off_t>(newSize)) != 0 || ::fsync(fd) != 0)
    return IoResult::failed(ErrnoWording(errno));
  return IoResult::success();
}

} // namespace

IoResult ReplaceFileAtomically(const fs::path &file, std::string_view bytes, LinkRule links) {
  if (HoldsNul(file))
    return IoResult::openFailed(SystemErrorWording(EINVAL));
  // Replace: the rename puts the new file in the link's place.
  const fs::path target = links == LinkRule::Follow ? ResolvedTarget(file) : file;

  struct stat old {};
  const bool replacesAFile = ::lstat(target.c_str(), &old) == 0 && !S_ISLNK(old.st_mode);
  // The file's own permission decides, as on Windows, although the folder
  // would let a rename replace it: a file this user may not write
  // (read-only, another user's) is refused before anything is written. It
  // is opened without waiting and must be a regular file.
  std::optional<Descriptor> existing;
  if (replacesAFile) {
    if (!S_ISREG(old.st_mode))
      return NoFileThere(old);
    existing.emplace(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (existing->get() < 0)
      return IoResult::openFailed(ErrnoWording(errno));
    if (::fstat(existing->get(), &old) != 0)
      return IoResult::openFailed(ErrnoWording(errno));
    if (!S_ISREG(old.st_mode))
      return NoFileThere(old);
  }
  // A file with other names (hard links) is written in place to keep them,
  // unless the name is to be replaced: then the other names keep the old
  // file untouched, as the other side of a symbolic link does.
  const bool hasOtherNames = replacesAFile && old.st_nlink > 1;
  const bool mayWriteInPlace = links == LinkRule::Follow || !hasOtherNames;
  const auto inPlace = [&] {
    if (!mayWriteInPlace)
      return IoResult::openFailed(SystemErrorWording(EPERM));
    IoResult result = WriteInPlace(existing->get(), static_cast<std::uint64_t>(old.st_size), bytes);
    if (!existing->close() && result.ok())
      result = IoResult::failed(ErrnoWording(errno));
    return result;
  };
  // A file with other names would lose them to a rename: it is written in
  // place, as the Windows profile functions always write.
  if (hasOtherNames && links == LinkRule::Follow)
    return inPlace();

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A long name is cut: the temporary name must fit the folder too.
  const std::string base = TemporaryBase(target.filename().native());
  RemoveStaleTemporaries(folder, base);
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = folder / (base + "." + std::to_string(::getpid()) + "." + std::to_string(temporaryCounter++) + ".tmp");
    // Private until it has the mode of the file it replaces.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacesAFile ? 0600 : 0666);
    if (fd >= 0)
      break;
    if (errno == EEXIST)
      continue;
    // A folder that takes no new file (the user may write the file but not
    // the folder): the file is written in place, as on Windows.
    if (replacesAFile && (errno == EACCES || errno == EPERM))
      return inPlace();
    return IoResult::openFailed(ErrnoWording(errno));
  }
  if (fd < 0)
    return IoResult::openFailed(SystemErrorWording(EEXIST));

  const auto fail = [&](int error) {
    if (fd >= 0)
      ::close(fd);
    ::unlink(temporary.c_str());
    return IoResult::failed(ErrnoWording(error));
  };

  if (replacesAFile) {
    // The replacement keeps the file's owner and group (a Setting.ini of
    // user:games stays so). Where the system does not let this user give
    // them (another user's file, a group the user is not in), the file is
    // written in place instead, which keeps them.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      ::close(fd);
      fd = -1;
      ::unlink(temporary.c_str());
      return inPlace();
    }
    if (::fchmod(fd, old.st_mode & 0777) != 0)
      return fail(errno);
  }
  if (!WriteAll(fd, bytes))
    return fail(errno);
  if (::fsync(fd) != 0)
    return fail(errno);
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0)
    return fail(errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0)
    return fail(errno);

  // Make the rename itself durable; a failure here no longer matters to the
  // content, which is complete either way.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return IoResult::success();
}

} // namespace velkrin
