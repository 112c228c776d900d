#include "language/LanguageLineSplitter.h"

#include "platform/Memory.h"

#include <cstring>
#include <utility>

namespace velkrin {

namespace {

inline constexpr char kEndOfText = '\x1a';

const char *find(const char *begin, const char *end, char byte) {
  return static_cast<const char *>(std::memchr(begin, byte, static_cast<std::size_t>(end - begin)));
}

} // namespace

LanguageLineSplitter::LanguageLineSplitter(int lineCount, Sink onLine)
    : lineCount_(lineCount), onLine_(std::move(onLine)) {}

bool LanguageLineSplitter::feed(const char *data, std::size_t size) {
  const char *at = data;
  const char *const end = data + size;
  while (at < end && !done()) {
    const char *const lineEnd = find(at, end, '\n');
    const char *const pieceEnd = lineEnd ? lineEnd : end;
    if (!skipping_) {
      const char *const stop = find(at, pieceEnd, kEndOfText);
      appendWithoutCr(at, stop ? stop : pieceEnd);
      skipping_ = stop != nullptr;
    }
    if (!lineEnd)
      break;
    handOver();
    at = lineEnd + 1;
  }
  return !done();
}

void LanguageLineSplitter::finish() {
  while (!done())
    handOver();
}

void LanguageLineSplitter::appendWithoutCr(const char *begin, const char *end) {
  // A long line gets its room at once (large pages where the system has
  // them) rather than growing into it.
  const auto size = static_cast<std::size_t>(end - begin);
  if (text_.capacity() - text_.size() < size) {
    text_.reserve(text_.size() + size);
    PreferLargePages(text_);
  }
  while (begin < end) {
    const char *const cr = find(begin, end, '\r');
    const char *const pieceEnd = cr ? cr : end;
    text_.append(begin, pieceEnd);
    if (!cr)
      break;
    begin = cr + 1;
  }
}

void LanguageLineSplitter::handOver() {
  AnsiString text;
  text.swap(text_);
  skipping_ = false;
  onLine_(next_++, std::move(text));
}

} // namespace velkrin
