#include "language/LanguageFile.h"

#include "language/LanguageLineSplitter.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace velkrin {

namespace {

// A language file has 34 short lines: the shipped ones are under 500 bytes,
// and a translator's texts must fit the window's captions. No real language
// file comes near this size; a bigger one (or one that never ends, such as a
// link to /dev/zero) is refused like a file that cannot be opened, so that a
// stray file in the language folder can neither fill the memory nor hand the
// window a caption of megabytes.
constexpr std::uint64_t kLargestLanguageFile = std::uint64_t{64} * 1024;

} // namespace

IoResult ReadLanguageLines(const std::filesystem::path &path, int lineCount,
                           const std::function<void(int line, std::u16string &&text)> &onLine) {
  WholeFile file = ReadWholeFile(path, kLargestLanguageFile);
  if (!file.result.ok())
    return file.result;
  LanguageLineSplitter splitter(lineCount,
                                [&onLine](int line, std::string_view text) { onLine(line, Utf16FromAnsi(text)); });
  splitter.feedLast(file.bytes.data(), file.bytes.size());
  return IoResult::success();
}

IoResult ReadLanguageName(const std::filesystem::path &file, std::u16string &name) {
  return ReadLanguageLines(file, 1, [&name](int, std::u16string &&text) { name = std::move(text); });
}

IoResult WriteLanguageFile(const std::filesystem::path &path, const LanguageTexts &texts) {
  std::string content;
  for (const auto &text : texts) {
    content += AnsiFromUtf16(text);
    content += "\r\n";
  }
  // The file the translator chose, also where it is a link to another; the
  // old file stays whole until the new one is complete.
  return ReplaceFileAtomically(path, content, LinkRule::Follow);
}

} // namespace velkrin
