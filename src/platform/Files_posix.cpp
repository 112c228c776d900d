#include "platform/Files.h"

#include "platform/FileSpace.h"
#include "platform/FilesShared.h"
#include "platform/RangeCopy.h"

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

// The same file with the same size, and neither written nor changed since:
// a write, a cut or a change of mode or owner moves st_mtim or st_ctim on.
bool SameFileState(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

class ReadOrigin {
public:
  ReadOrigin(int fd, const struct stat &asRead) : fd_(fd), asRead_(asRead) {}
  ReadOrigin(const ReadOrigin &) = delete;
  ReadOrigin &operator=(const ReadOrigin &) = delete;
  ~ReadOrigin() { ::close(fd_); }

  int fd() const { return fd_; }
  std::uint64_t size() const { return static_cast<std::uint64_t>(asRead_.st_size); }
  // Whether the file still holds what was read. The descriptor keeps the
  // file that was read, also once another one has taken its name.
  bool AsRead() const {
    struct stat now {};
    return ::fstat(fd_, &now) == 0 && SameFileState(now, asRead_);
  }

private:
  int fd_;
  struct stat asRead_;
};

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
  if (!out.result.ok())
    return out;
  // Kept open as the origin of the bytes, unless the file changed while it
  // was read (the bytes may then be of no one state of it).
  struct stat after {};
  if (CanCopyFileRanges() && ::fstat(fd.get(), &after) == 0 && SameFileState(after, info) &&
      static_cast<std::uint64_t>(info.st_size) == out.bytes.size()) {
    try {
      out.origin = std::make_shared<const ReadOrigin>(fd.get(), info);
      fd.release();
    } catch (const std::bad_alloc &) {
      // Without an origin: written from memory.
    }
  }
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
//
// Every piece is written from memory: the file being written over may be
// the very file the pieces were read from.
IoResult WriteInPlace(int fd, std::uint64_t oldSize, std::span<const std::string_view> pieces) {
  const std::size_t newSize = TotalSize(pieces);
  if (newSize > oldSize)
    if (const int error = ReserveFileSpace(fd, newSize); error != 0)
      return IoResult::failed(ErrnoWording(error));
  std::size_t at = 0; // in the file
  for (const std::string_view bytes : pieces) {
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t done =
          ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(at + written));
      if (done < 0) {
        if (errno == EINTR)
          continue;
        return IoResult::failed(ErrnoWording(errno));
      }
      written += static_cast<std::size_t>(done);
    }
    at += bytes.size();
  }
  if (::ftruncate(fd, static_cast<off_t>(newSize)) != 0 || ::fsync(fd) != 0)
    return IoResult::failed(ErrnoWording(errno));
  return IoResult::success();
}

// The offset of `piece` in source.bytes, or nothing when it does not lie
// inside them.
std::optional<std::size_t> OffsetInSource(std::string_view piece, std::string_view bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
  const auto at = reinterpret_cast<std::uintptr_t>(piece.data());
  if (piece.empty() || at < begin || at - begin > bytes.size() || piece.size() > bytes.size() - (at - begin))
    return std::nullopt;
  return static_cast<std::size_t>(at - begin);
}

// Writes the pieces one after another into the new, empty file `fd`. The
// ranges of the source are copied from the file they were read from while
// it is as it was read; anything the system does not copy (no such copy,
// another file system, a failure) is written from memory. Should the
// source file change while it is copied, everything is written again from
// memory. False, with errno set, when writing failed.
// NOLINTNEXTLINE(misc-no-recursion): once, from memory, which cannot recurse
bool WritePieces(int fd, std::span<const std::string_view> pieces, const FileSource &source) {
  const ReadOrigin *origin = source.origin.get();
  bool copying = origin && origin->size() == source.bytes.size() && origin->AsRead();
  bool copied = false;
  for (const std::string_view piece : pieces) {
    std::size_t done = 0;
    const std::optional<std::size_t> offset = copying ? OffsetInSource(piece, source.bytes) : std::nullopt;
    while (offset && copying && done < piece.size()) {
      const long long got = CopyFileRange(origin->fd(), *offset + done, fd, piece.size() - done);
      if (got > 0) {
        done += static_cast<std::size_t>(got);
        copied = true;
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        copying = false; // the rest from memory
      }
    }
    if (!WriteAll(fd, piece.substr(done)))
      return false;
  }
  if (!copied || origin->AsRead())
    return true;
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
    return false;
  return WritePieces(fd, pieces, FileSource{});
}

} // namespace

IoResult ReplaceFileAtomically(const fs::path &file, std::span<const std::string_view> pieces, const FileSource &source,
                               LinkRule links) {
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
    IoResult result = WriteInPlace(existing->get(), static_cast<std::uint64_t>(old.st_size), pieces);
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
  if (!WritePieces(fd, pieces, source))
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
