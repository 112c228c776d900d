// libFuzzer target for the language file line splitter: arbitrary bytes, cut
// into arbitrary pieces, for any number of wanted lines up to a language
// file's. Checks that every text is free of CR, LF and byte 26, that exactly
// the wanted lines are handed over in order, that the splitter says when it
// is done, and that the texts equal those of a plain byte-by-byte reading of
// the whole input.

#include "language/LanguageFile.h"
#include "language/LanguageLineSplitter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, const char *what) {
  if (!condition) {
    std::fprintf(stderr, "line splitter: %s\n", what);
    std::abort();
  }
}

// The reading rules applied one byte at a time to the whole input.
std::vector<std::string> referenceSplit(std::string_view bytes, int lineCount) {
  std::vector<std::string> lines;
  std::string text;
  bool skipping = false;
  const auto endLine = [&] {
    lines.push_back(text);
    text.clear();
    skipping = false;
  };
  for (std::size_t i = 0; i < bytes.size() && static_cast<int>(lines.size()) < lineCount; ++i) {
    const char byte = bytes[i];
    if (byte == '\n') {
      endLine();
    } else if (byte == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++i;
        endLine();
      }
      // a CR without LF after it is dropped
    } else if (byte == '\x1a') {
      skipping = true;
    } else if (!skipping) {
      text += byte;
    }
  }
  while (static_cast<int>(lines.size()) < lineCount) {
    lines.push_back(text); // the unfinished last line, then empty lines
    text.clear();
  }
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const int lineCount = provider.ConsumeIntegralInRange<int>(0, velkrin::kLanguageLineCount);
  std::vector<std::size_t> pieces(provider.ConsumeIntegralInRange<std::size_t>(0, 8));
  std::size_t piecesTotal = 0;
  for (auto &piece : pieces)
    piecesTotal += piece = provider.ConsumeIntegralInRange<std::size_t>(0, 64);
  const bool feedLast = provider.ConsumeBool();
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  std::vector<std::string> texts;
  velkrin::LanguageLineSplitter splitter(lineCount, [&](int line, std::string_view text) {
    check(line == static_cast<int>(texts.size()) + 1, "lines out of order");
    check(line <= lineCount, "more lines than wanted");
    check(text.find_first_of("\r\n\x1a") == std::string::npos, "CR, LF or byte 26 in a text");
    texts.emplace_back(text);
  });

  std::size_t at = 0;
  std::size_t next = 0;
  bool ended = false;
  do {
    const std::size_t piece = piecesTotal == 0 ? bytes.size() - at : pieces[next++ % pieces.size()];
    const std::size_t length = std::min(piece, bytes.size() - at);
    if (feedLast && at + length == bytes.size()) {
      splitter.feedLast(bytes.data() + at, length);
      ended = true;
      break;
    }
    const std::size_t before = texts.size();
    const bool wantsMore = splitter.feed(bytes.data() + at, length);
    check(wantsMore == !splitter.done(), "feed and done disagree");
    check(wantsMore || before < static_cast<std::size_t>(lineCount) || texts.size() == before,
          "lines handed over after done");
    at += length;
  } while (at < bytes.size());
  if (!ended)
    splitter.finish();

  check(splitter.done(), "not done after finish");
  check(texts.size() == static_cast<std::size_t>(lineCount), "wrong number of lines");
  check(texts.size() <= velkrin::kLanguageLineCount, "more texts than a language file has");
  check(texts == referenceSplit(bytes, lineCount), "differs from the one-shot reading");
  return 0;
}
