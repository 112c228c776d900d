#include "platform/Files.h"

#include "platform/FilesShared.h"
#include "platform/Win32Calls.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>

#include <windows.h>

namespace velkrin {

using namespace files_detail;

std::string SystemErrorWording(unsigned long error) {
  wchar_t *buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
  std::wstring wide = length && buffer ? std::wstring(buffer, length) : L"Error " + std::to_wstring(error);
  if (buffer)
    LocalFree(buffer);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
    wide.pop_back();
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

namespace {

// At most this much per ReadFile or WriteFile call (their counts are DWORDs).
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

IoResult WriteAll(HANDLE handle, std::string_view bytes, DWORD &error) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - written, kLargestTransfer));
    DWORD done = 0;
    if (!::WriteFile(handle, bytes.data() + written, chunk, &done, nullptr)) {
      error = GetLastError();
      return IoResult::failed(SystemErrorWording(error));
    }
    written += done;
  }
  return IoResult::success();
}

} // namespace

WholeFile ReadWholeFile(const fs::path &file, std::uint64_t maxBytes) {
  WholeFile out;
  if (HoldsNul(file)) {
    out.result = IoResult::openFailed(SystemErrorWording(ERROR_INVALID_NAME));
    return out;
  }
  const std::wstring name = win32::LongPathForm(file.native());
  const HANDLE handle =
      win32::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    out.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    out.result = IoResult::openFailed(SystemErrorWording(error));
    return out;
  }
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    out.result = IoResult::openFailed(kNotAFile);
  } else if (!GetFileSizeEx(handle, &size)) {
    out.result = IoResult::openFailed(SystemErrorWording(GetLastError()));
  } else if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    out.result = IoResult::openFailed(SystemErrorWording(ERROR_FILE_TOO_LARGE));
  } else {
    DWORD readError = 0;
    ReadEnd end = ReadEnd::Failed;
    try {
      end = ReadToEnd(
          static_cast<std::uint64_t>(size.QuadPart), maxBytes, out.bytes,
          [&](char *buffer, std::size_t room) -> long long {
            DWORD got = 0;
            if (!ReadFile(handle, buffer, static_cast<DWORD>(std::min(room, kLargestTransfer)), &got, nullptr)) {
              readError = GetLastError();
              return -1;
            }
            return got;
          });
    } catch (const std::bad_alloc &) {
      readError = ERROR_NOT_ENOUGH_MEMORY;
    }
    out.result = ReadOutcome(end, ERROR_FILE_TOO_LARGE, readError, out.bytes);
  }
  CloseHandle(handle);
  return out;
}

namespace {

// See the Linux side: a killed close's temporary files, of a process that
// is gone and a minute old or more, are removed.
//
// The names are compared as UTF-16, never converted: a name may hold half
// of a surrogate pair (the file system takes any 16-bit units), and
// path::string() throws for such a name.
void RemoveStaleTemporaries(const fs::path &folder, const std::wstring &base) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path &path = entries->path();
    std::error_code nameError;
    const unsigned long owner = TemporaryOwner(path.filename().native(), base);
    if (owner == 0 || owner == GetCurrentProcessId())
      continue;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(owner));
    if (process) {
      DWORD code = 0;
      const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
      CloseHandle(process);
      if (running)
        continue;
    } else if (GetLastError() != ERROR_INVALID_PARAMETER) {
      continue; // there, but not ours to ask
    }
    const auto written = fs::last_write_time(path, nameError);
    if (nameError || !fs::is_regular_file(fs::symlink_status(path, nameError)) ||
        fs::file_time_type::clock::now() - written < std::chrono::minutes(1))
      continue;
    win32::DeleteFileW(win32::LongPathForm(path.native()).c_str());
  }
}

// Writes over the open file in place; what that costs is said on the
// Linux side. The space is reserved first by growing the file (and given
// back when that fails), so that a full disk fails before a byte changes.
IoResult WriteInPlace(HANDLE handle, std::string_view bytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size))
    return IoResult::failed(SystemErrorWording(GetLastError()));
  LARGE_INTEGER position{};
  const std::size_t newSize = bytes.size();
  if (static_cast<std::uint64_t>(size.QuadPart) < newSize) {
    position.QuadPart = static_cast<LONGLONG>(newSize);
    if (!SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
      const DWORD error = GetLastError();
      SetFilePointerEx(handle, size, nullptr, FILE_BEGIN);
      SetEndOfFile(handle);
      return IoResult::failed(SystemErrorWording(error));
    }
  }
  position.QuadPart = 0;
  if (!SetFilePointerEx(handle, position, nullptr, FILE_BEGIN))
    return IoResult::failed(SystemErrorWording(GetLastError()));
  DWORD error = 0;
  if (IoResult written = WriteAll(handle, bytes, error); !written.ok())
    return written;
  if (!SetEndOfFile(handle) || !FlushFileBuffers(handle))
    return IoResult::failed(SystemErrorWording(GetLastError()));
  return IoResult::success();
}

} // namespace

// Room for what a temporary file adds to the name: ".<pid>.<n>.tmp".
constexpr std::size_t kTemporaryEndingRoom = 32;

// The file that name leads to when it is a symbolic link (the link may be
// anywhere on the way). The standard library's link functions see no
// Windows link under MinGW, and what ReplaceFileW does with a link as the
// file to replace is nowhere documented (under Wine it fails); CreateFileW
// is documented to open a link's target, and the system names the file it
// opened. A name that leads to itself, or to nothing (a link whose target
// is not there), stays as it is.
std::wstring FollowedLink(const std::wstring &name) {
  const std::wstring path = win32::LongPathForm(name);
  const HANDLE handle =
      win32::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return name;
  std::wstring target(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= target.size()) {
    target.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(handle);
  if (length == 0 || length >= target.size())
    return name;
  target.resize(length);
  // The same name (made whole, without the long form's prefix) is no link.
  const auto plain = [](const std::wstring &named) {
    if (named.starts_with(L"\\\\?\\UNC\\"))
      return L"\\\\" + named.substr(8);
    return named.starts_with(L"\\\\?\\") ? named.substr(4) : named;
  };
  const std::wstring found = plain(target);
  const std::wstring asked = plain(win32::LongPathForm(name, MAX_PATH)); // MAX_PATH: made whole at any length
  if (CompareStringOrdinal(found.c_str(), static_cast<int>(found.size()), asked.c_str(), static_cast<int>(asked.size()),
                           TRUE) == CSTR_EQUAL)
    return name;
  return target;
}

IoResult ReplaceFileAtomically(const fs::path &file, std::string_view bytes, LinkRule links) {
  if (HoldsNul(file))
    return IoResult::openFailed(SystemErrorWording(ERROR_INVALID_NAME));
  // The name as the file functions take it at any length, with room for
  // the temporary file's ending.
  const std::wstring target = win32::LongPathForm(
      links == LinkRule::Follow ? FollowedLink(ResolvedTarget(file).wstring()) : file.wstring(), kTemporaryEndingRoom);

  // The file's own permission decides: a read-only file, or one this user may
  // not write, is refused before anything is written. A link that is to be
  // replaced is no file to keep: the move puts the new file in its place.
  DWORD attributes = win32::GetFileAttributesW(target.c_str());
  if (links == LinkRule::Replace && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    attributes = INVALID_FILE_ATTRIBUTES;
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  HANDLE existing = INVALID_HANDLE_VALUE;
  struct Closer {
    HANDLE &handle;
    ~Closer() {
      if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    }
  } closeExisting{existing};
  BY_HANDLE_FILE_INFORMATION info{};
  if (exists) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
      return IoResult::openFailed(SystemErrorWording(ERROR_ACCESS_DENIED));
    existing = win32::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE)
      return IoResult::openFailed(SystemErrorWording(GetLastError()));
    if (GetFileType(existing) != FILE_TYPE_DISK)
      return IoResult::openFailed(kNotAFile);
    if (!GetFileInformationByHandle(existing, &info))
      info.nNumberOfLinks = 1;
  }
  // A file with other names (hard links) is written in place to keep them,
  // unless the name is to be replaced: the other names then keep the old
  // file untouched.
  const bool hasOtherNames = exists && info.nNumberOfLinks > 1;
  const bool mayWriteInPlace = links == LinkRule::Follow || !hasOtherNames;
  const auto inPlace = [&] {
    if (!mayWriteInPlace)
      return IoResult::openFailed(SystemErrorWording(ERROR_ACCESS_DENIED));
    IoResult result = WriteInPlace(existing, bytes);
    const HANDLE closing = existing;
    existing = INVALID_HANDLE_VALUE;
    if (!CloseHandle(closing) && result.ok())
      result = IoResult::failed(SystemErrorWording(GetLastError()));
    return result;
  };
  if (hasOtherNames && links == LinkRule::Follow)
    return inPlace();

  const fs::path targetPath(target);
  // A long name is cut: the temporary name must fit the folder too.
  const std::wstring name = targetPath.filename().native();
  const std::wstring base = TemporaryBase(name);
  RemoveStaleTemporaries(targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(L"."), base);
  const std::wstring temporaryStem = target.substr(0, target.size() - name.size()) + base;
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = temporaryStem + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                std::to_wstring(temporaryCounter++) + L".tmp";
    handle =
        win32::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
      break;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
      continue;
    // A folder that takes no new file, the file itself writable: in place.
    if (exists && error == ERROR_ACCESS_DENIED)
      return inPlace();
    return IoResult::openFailed(SystemErrorWording(error));
  }
  if (handle == INVALID_HANDLE_VALUE)
    return IoResult::openFailed(SystemErrorWording(ERROR_FILE_EXISTS));
  if (existing != INVALID_HANDLE_VALUE) {
    CloseHandle(existing); // ReplaceFileW needs the file to itself
    existing = INVALID_HANDLE_VALUE;
  }

  const auto fail = [&](DWORD error) {
    if (handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
    win32::DeleteFileW(temporary.c_str());
    return IoResult::failed(SystemErrorWording(error));
  };

  DWORD error = 0;
  if (!WriteAll(handle, bytes, error).ok())
    return fail(error);
  if (!FlushFileBuffers(handle))
    return fail(GetLastError());
  const HANDLE closing = handle;
  handle = INVALID_HANDLE_VALUE;
  if (!CloseHandle(closing))
    return fail(GetLastError());
  // ReplaceFileW keeps the replaced file's attributes and security (its
  // owner among them).
  const bool replaced =
      exists ? win32::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS) != 0
             : win32::MoveFileExW(temporary.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced)
    return fail(GetLastError());
  return IoResult::success();
}

} // namespace velkrin
