#include "language/LanguageFile.h"

#include "language/LanguageLineSplitter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velkrin {

namespace {

// Large enough that a long line costs few reads, small enough to stay in the
// processor's cache while the splitter looks through it.
inline constexpr std::size_t kChunkSize = std::size_t{256} * 1024;

std::string wording(int error) { return std::generic_category().message(error); }

// Closes the file on every way out; close() reports whether closing worked.
class File {
public:
  File(const std::filesystem::path &path, bool forWriting) {
#ifdef _WIN32
    handle_ = _wfopen(path.c_str(), forWriting ? L"wb" : L"rb");
#else
    handle_ = std::fopen(path.c_str(), forWriting ? "wb" : "rb");
#endif
  }
  File(const File &) = delete;
  File &operator=(const File &) = delete;
  ~File() {
    if (handle_)
      std::fclose(handle_);
  }

  std::FILE *get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  bool close() {
    std::FILE *const handle = std::exchange(handle_, nullptr);
    return std::fclose(handle) == 0;
  }

private:
  std::FILE *handle_ = nullptr;
};

// Opens a file for reading. A folder counts as a file that cannot be opened
// (Linux would open it and fail only on the first read).
IoResult openForReading(File &file) {
  if (!file)
    return IoResult::openFailed(wording(errno));
#ifndef _WIN32
  struct stat status {};
  if (fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode))
    return IoResult::openFailed(wording(EISDIR));
#endif
  return IoResult::success();
}

// The size of the open file, or 0 when the system does not say.
std::uintmax_t fileSize(std::FILE *file) {
#ifdef _WIN32
  const __int64 size = _filelengthi64(_fileno(file));
  return size > 0 ? static_cast<std::uintmax_t>(size) : 0;
#else
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
    return 0;
  return static_cast<std::uintmax_t>(status.st_size);
#endif
}

// For a line that has outgrown a chunk: makes room at once for as much as the
// rest of the file can add to it, so that a long text is not copied again at
// every doubling. Only the pages the text reaches are ever touched; on Linux
// they are asked to be large pages, which makes touching a long text far
// cheaper (4 KiB page faults dominate otherwise).
void makeRoomForLongLine(AnsiString &text, std::uintmax_t bytesLeft) {
  if (bytesLeft == 0 || bytesLeft > text.max_size() - text.size())
    return;
  const std::size_t wanted = text.size() + static_cast<std::size_t>(bytesLeft);
  if (wanted <= text.capacity())
    return;
  try {
    text.reserve(wanted);
  } catch (const std::bad_alloc &) {
    return; // the text grows step by step instead
  }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(text.data() + text.size());
  const auto end = reinterpret_cast<std::uintptr_t>(text.data() + text.capacity());
  const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
  const std::uintptr_t last = end / pageSize * pageSize;
  if (last > first)
    madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE); // a hint; failure changes nothing
#endif
}

} // namespace

IoResult ReadLanguageLines(const std::filesystem::path &path, int lineCount,
                           const std::function<void(int line, AnsiString &&text)> &onLine) {
  errno = 0;
  File file(path, false);
  if (IoResult opened = openForReading(file); !opened.ok())
    return opened;
  // The chunks are read straight into our own buffer.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  const std::uintmax_t size = fileSize(file.get());

  LanguageLineSplitter splitter(lineCount, [&onLine](int line, AnsiString &&text) {
    // Room made for a long line that then ended early is given back.
    if (text.capacity() > 2 * text.size() + kChunkSize)
      text.shrink_to_fit();
    onLine(line, std::move(text));
  });
  const std::unique_ptr<char[]> chunk(new char[kChunkSize]);
  std::uintmax_t bytesRead = 0;
  int roomMadeForLine = 0;
  while (!splitter.done()) {
    const std::size_t got = std::fread(chunk.get(), 1, kChunkSize, file.get());
    bytesRead += got;
    splitter.feed(chunk.get(), got);
    if (got < kChunkSize) {
      if (std::ferror(file.get()))
        return IoResult::failed(wording(errno));
      break;
    }
    if (splitter.pendingText().size() >= kChunkSize && splitter.lineNumber() != roomMadeForLine) {
      roomMadeForLine = splitter.lineNumber();
      makeRoomForLongLine(splitter.pendingText(), size > bytesRead ? size - bytesRead : 0);
    }
  }
  if (!file.close())
    return IoResult::failed(wording(errno));
  splitter.finish();
  return IoResult::success();
}

// Lines read before a failure stay in texts (the editor keeps the fields it
// has filled); the others are left as they were.
IoResult ReadLanguageFile(const std::filesystem::path &file, LanguageTexts &texts) {
  return ReadLanguageLines(file, kLanguageLineCount, [&texts](int line, AnsiString &&text) {
    texts[static_cast<std::size_t>(line - 1)] = std::move(text);
  });
}

IoResult ReadLanguageName(const std::filesystem::path &file, AnsiString &name) {
  return ReadLanguageLines(file, 1, [&name](int, AnsiString &&text) { name = std::move(text); });
}

IoResult WriteLanguageFile(const std::filesystem::path &path, const LanguageTexts &texts) {
  std::string content;
  std::size_t size = 0;
  for (const auto &text : texts)
    size += text.size() + 2;
  content.reserve(size);
  for (const auto &text : texts) {
    content += text;
    content += "\r\n";
  }

  errno = 0;
  File file(path, true);
  if (!file)
    return IoResult::openFailed(wording(errno));
  if (std::fwrite(content.data(), 1, content.size(), file.get()) != content.size() || std::fflush(file.get()) != 0)
    return IoResult::failed(wording(errno));
  if (!file.close())
    return IoResult::failed(wording(errno));
  return IoResult::success();
}

} // namespace velkrin
