#include "language/LanguageFile.h"

#include "language/LanguageLineSplitter.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Unicode.h"

#include <cstdint>
#include <optional>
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
                           const std::function<void(int line, std::u16string &&text)> &onLine,
                           LanguageEncoding *encoding) {
  WholeFile file = ReadWholeFile(path, kLargestLanguageFile);
  if (!file.result.ok())
    return file.result;
  std::string_view bytes(file.bytes.data(), file.bytes.size());
  const bool utf8 = bytes.starts_with(kUtf8ByteOrderMark);
  if (utf8)
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
  if (encoding != nullptr)
    *encoding = utf8 ? LanguageEncoding::Utf8 : LanguageEncoding::CodePage;
  // The line ends (LF, CR) and byte 26 are never part of a UTF-8 letter, so
  // the lines are cut the same way in both encodings.
  LanguageLineSplitter splitter(lineCount, [&onLine, utf8](int line, std::string_view text) {
    onLine(line, utf8 ? Utf16FromUtf8(text) : Utf16FromAnsiBytes(text));
  });
  splitter.feedLast(bytes.data(), bytes.size());
  return IoResult::success();
}

IoResult ReadLanguageName(const std::filesystem::path &file, std::u16string &name) {
  return ReadLanguageLines(file, 1, [&name](int, std::u16string &&text) { name = std::move(text); });
}

namespace {

// The file's bytes in the code page; nothing when a text needs a letter the
// code page lacks.
std::optional<std::string> InCodePage(const LanguageTexts &texts) {
  std::string content;
  for (const auto &text : texts) {
    const std::optional<AnsiString> line = AnsiIfItFits(text);
    if (!line)
      return std::nullopt;
    content += line->bytes();
    content += "\r\n";
  }
  return content;
}

std::string InUtf8(const LanguageTexts &texts) {
  std::string content(kUtf8ByteOrderMark);
  for (const auto &text : texts) {
    content += Utf8FromUtf16(text);
    content += "\r\n";
  }
  return content;
}

} // namespace

bool FitsCodePage(const LanguageTexts &texts) { return InCodePage(texts).has_value(); }

IoResult WriteLanguageFile(const std::filesystem::path &path, const LanguageTexts &texts, LanguageEncoding atLeast,
                           LanguageEncoding *written) {
  std::optional<std::string> content;
  if (atLeast == LanguageEncoding::CodePage)
    content = InCodePage(texts);
  const LanguageEncoding encoding = content ? LanguageEncoding::CodePage : LanguageEncoding::Utf8;
  if (!content)
    content = InUtf8(texts);
  // The file the translator chose, also where it is a link to another; the
  // old file stays whole until the new one is complete.
  IoResult result = ReplaceFileAtomically(path, *content, LinkRule::Follow);
  if (written != nullptr && result.ok())
    *written = encoding;
  return result;
}

} // namespace velkrin
