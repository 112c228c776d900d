/*
 * Reads a whole file under a size limit, and replaces a file by way of a temporary one, with one
 * version for Windows and one for POSIX. Both readers open the path first and ask the open file,
 * not the path, for its kind and size; ReadToEnd then runs the loop over a small system-specific
 * read function. Both writers keep the same order: claim an unused name, write, flush, close,
 * rename. Errors before the temporary file exists come back as openFailed, later ones as failed
 * after an attempt to delete it. The name counter is the only state shared between calls.
 */
#include "settings/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velkrin {

namespace {

// Distinguishes the temporary files of one process; the process id tells
// processes apart.
std::atomic<unsigned> temporaryCounter{0};

// A name can be taken, for instance by a file left behind by an earlier process with the same id.
// Each attempt uses the next counter value, and the limit keeps the search from running on without
// end.
constexpr int kTemporaryNameAttempts = 100;
// Room for the whole file as its size says, and one byte more so that the
// end of the file is seen without growing the buffer.
std::size_t ReadBufferSize(std::uint64_t fileSize) { return static_cast<std::size_t>(fileSize) + 1; }

// Reads a file of fileSize bytes to its end with readSome(buffer, room),
// which gives the count read, 0 at the end, or -1 on failure. Nothing when a
// read fails or the file grows past maxBytes while it is read.
template <typename ReadSome>
std::optional<std::string> ReadToEnd(std::uint64_t fileSize, std::uint64_t maxBytes, ReadSome readSome) {
  // A file of 10 bytes gets a buffer of 11: one read may give 10, and the next, with room for 1,
  // gives 0 and ends the loop. An empty file still gets 1 byte, so doubling makes the buffer
  // larger in every case.
  std::string bytes(ReadBufferSize(fileSize), '\0');
  std::size_t used = 0;
  for (;;) {
    // A full buffer means the file holds more than its size said. It must grow before the next
    // read, because a read with no room would give 0 and pass for the end of the file.
    if (used == bytes.size()) {
      if (used > maxBytes)
        return std::nullopt;
      bytes.resize(bytes.size() * 2);
    }
    const long long got = readSome(bytes.data() + used, bytes.size() - used);
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      break;
    used += static_cast<std::size_t>(got);
  }
  bytes.resize(used);
  return bytes;
}

#ifdef _WIN32

// Gives the message as UTF-8 without its closing line break, or "Error 5" for a number 5 the
// system has no text for.
std::string SystemWording(DWORD error) {
  wchar_t *buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
  std::wstring wide = length && buffer ? std::wstring(buffer, length) : L"Error " + std::to_wstring(error);
  if (buffer)
    LocalFree(buffer);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
    wide.pop_back();
  // The first call only measures, the second fills. The length is passed explicitly, so no
  // terminator is counted.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

#else

std::string SystemWording(int error) { return std::strerror(error); }

#endif

} // namespace

#ifdef _WIN32

std::optional<std::string> ReadWholeFile(const std::filesystem::path &file, std::uint64_t maxBytes) {
  // Sharing everything lets other programs write, rename or delete the file while it is open here.
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::optional<std::string> content;
  LARGE_INTEGER size{};
  // The size is checked before ReadToEnd allocates a buffer from it.
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) &&
      static_cast<std::uint64_t>(size.QuadPart) <= maxBytes) {
    content = ReadToEnd(static_cast<std::uint64_t>(size.QuadPart), maxBytes, [handle](char *buffer, std::size_t room) {
      DWORD got = 0;
      // ReadFile takes a 32-bit count. The cap of 2^30 bytes keeps the cast exact, and ReadToEnd
      // asks again for the rest.
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
      return ReadFile(handle, buffer, want, &got, nullptr) ? static_cast<long long>(got) : -1LL;
    });
  }
  CloseHandle(handle);
  return content;
}

IoResult ReplaceFileAtomically(const std::filesystem::path &target, std::string_view bytes) {
  const std::wstring targetText = target.wstring();
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    // Process 4242 with the counter at 0 makes "Setting.ini.4242.0.tmp". It lies beside the
    // target, so the final move stays within one folder.
    temporary = targetText + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                std::to_wstring(temporaryCounter++) + L".tmp";
    // CREATE_NEW refuses a name that exists, so another writer's temporary file is never
    // overwritten.
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
      break;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      return IoResult::openFailed(SystemWording(error));
  }
  if (handle == INVALID_HANDLE_VALUE)
    return IoResult::openFailed(SystemWording(ERROR_FILE_EXISTS));

  // The error number is an argument, so it is read before the clean-up calls here can change it.
  // The handle is captured by reference: once it is marked invalid, it is not closed again.
  const auto fail = [&](DWORD error) {
    if (handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
    DeleteFileW(temporary.c_str());
    return IoResult::failed(SystemWording(error));
  };

  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(handle, bytes.data() + written, chunk, &done, nullptr))
      return fail(GetLastError());
    written += done;
  }
  // The content must reach the disk before the rename, or a power cut could leave the target's
  // name on an incomplete file.
  if (!FlushFileBuffers(handle))
    return fail(GetLastError());
  const HANDLE closing = handle;
  handle = INVALID_HANDLE_VALUE;
  if (!CloseHandle(closing))
    return fail(GetLastError());
  if (!MoveFileExW(temporary.c_str(), targetText.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail(GetLastError());
  return IoResult::success();
}

#else

std::optional<std::string> ReadWholeFile(const std::filesystem::path &file, std::uint64_t maxBytes) {
  // Non-blocking, so that a pipe at this path cannot hold the program up.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return std::nullopt;
  std::optional<std::string> content;
  struct stat info {};
  // fstat describes the file already open, so a change at the path cannot slip between check and
  // read. Folders, pipes and devices end here with nothing.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= maxBytes) {
    content = ReadToEnd(static_cast<std::uint64_t>(info.st_size), maxBytes, [fd](char *buffer, std::size_t room) {
      for (;;) {
        const ssize_t got = ::read(fd, buffer, room);
        if (got >= 0 || errno != EINTR)
          return static_cast<long long>(got);
      }
    });
  }
  ::close(fd);
  return content;
}

IoResult ReplaceFileAtomically(const std::filesystem::path &target, std::string_view bytes) {
  // A bare "Setting.ini" has no parent path; "." then serves both the temporary name and the
  // folder sync at the end.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string base = target.filename().string();
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = folder / (base + "." + std::to_string(::getpid()) + "." + std::to_string(temporaryCounter++) + ".tmp");
    // O_EXCL refuses an existing name, a symbolic link included. The process's umask narrows 0666.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
      break;
    if (errno != EEXIST)
      return IoResult::openFailed(SystemWording(errno));
  }
  if (fd < 0)
    return IoResult::openFailed(SystemWording(EEXIST));

  const auto fail = [&](int error) {
    if (fd >= 0)
      ::close(fd);
    ::unlink(temporary.c_str());
    return IoResult::failed(SystemWording(error));
  };

  // The replacement keeps the permissions of the file it replaces.
  struct stat old {};
  // lstat sees a link itself, so a link at the target passes on no permissions. The mask drops the
  // file type: 0100600 becomes 0600.
  if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(fd, old.st_mode & 07777);

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0) {
      if (errno == EINTR)
        continue;
      return fail(errno);
    }
    // A write may take fewer bytes than asked; the loop continues from there.
    written += static_cast<std::size_t>(done);
  }
  if (::fsync(fd) != 0)
    return fail(errno);
  const int closing = fd;
  // Cleared first, so that fail does not close the descriptor a second time.
  fd = -1;
  if (::close(closing) != 0)
    return fail(errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0)
    return fail(errno);

  // Make the rename itself durable; a failure here no longer matters to
  // the content, which is complete either way.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return IoResult::success();
}

#endif

} // namespace velkrin
