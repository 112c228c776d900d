/*
 * Cuts bytes into numbered lines for a callback. Both feeding methods go through take, which
 * passes a line on as a view of the caller's bytes or gathers it in text_ until its LF arrives.
 * text_, skipping_ and next_ carry the unfinished line between calls. finish belongs after the
 * last bytes, since it uses up the remaining line numbers.
 */
#include "language/LanguageLineSplitter.h"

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

bool LanguageLineSplitter::feed(const char *data, std::size_t size) { return take(data, size, false); }

void LanguageLineSplitter::feedLast(const char *data, std::size_t size) {
  take(data, size, true);
  finish();
}

void LanguageLineSplitter::finish() {
  while (!done())
    handOverGathered();
}

bool LanguageLineSplitter::take(const char *data, std::size_t size, bool last) {
  const char *at = data;
  const char *const end = data + size;
  while (at < end && !done()) {
    const char *const lineEnd = find(at, end, '\n');
    const char *const pieceEnd = lineEnd ? lineEnd : end;
    const bool lineComplete = lineEnd || last;
    const char *const stop = skipping_ ? nullptr : find(at, pieceEnd, kEndOfText);
    const char *const textEnd = stop ? stop : pieceEnd;
    // Text from an earlier piece rules the view out, as the line is then not contiguous. "ab\r\n"
    // goes out as the view "ab"; "a\rb\n" falls through and is gathered as "ab".
    if (lineComplete && text_.empty() && !skipping_) {
      // The whole line is here: hand it over where it lies, unless a CR
      // other than the one before its end has to be dropped.
      const char *const cr = find(at, textEnd, '\r');
      if (!cr || cr + 1 == textEnd) {
        handOver(std::string_view(at, static_cast<std::size_t>((cr ? cr : textEnd) - at)));
        at = pieceEnd + (lineEnd ? 1 : 0);
        continue;
      }
    }
    if (!skipping_) {
      appendWithoutCr(at, textEnd);
      // Set after the append, so the text before byte 26 is kept: "ab", byte 26, "c" and then
      // "d\n" in the next piece give "ab".
      skipping_ = stop != nullptr;
    }
    if (!lineEnd)
      break;
    handOverGathered();
    at = lineEnd + 1;
  }
  return !done();
}

void LanguageLineSplitter::appendWithoutCr(const char *begin, const char *end) {
  // A long line gets its room at once rather than growing into it.
  const auto size = static_cast<std::size_t>(end - begin);
  if (text_.capacity() - text_.size() < size)
    text_.reserve(text_.size() + size);
  while (begin < end) {
    const char *const cr = find(begin, end, '\r');
    const char *const pieceEnd = cr ? cr : end;
    text_.append(begin, pieceEnd);
    if (!cr)
      break;
    begin = cr + 1;
  }
}

void LanguageLineSplitter::handOver(std::string_view text) {
  // Cleared for each line, or the next one would be skipped too.
  skipping_ = false;
  onLine_(next_++, text);
}

void LanguageLineSplitter::handOverGathered() {
  std::string text;
  // Empties text_ before the callback runs, while the local string keeps the view valid.
  text.swap(text_);
  handOver(text);
}

} // namespace velkrin
