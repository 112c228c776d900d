#include "unpack/UnpackCommand.h"

#include "platform/BatchCodePage.h"

#include "platform/Files.h"

#include <string_view>

namespace velkrin {

namespace {

// The command interpreter reads the batch line before the tool sees it: it
// would split the line at & and |, redirect at < and >, drop a lone ^ and
// expand %...%. Written as ^& ^| ^< ^> ^^ and %% these reach the tool as
// typed.
void appendForBatchLine(std::u16string &line, std::u16string_view folder) {
  for (const char16_t c : folder) {
    switch (c) {
    case u'&':
    case u'|':
    case u'<':
    case u'>':
    case u'^':
      line += u'^';
      line += c;
      break;
    case u'%':
      line += u"%%";
      break;
    default:
      line += c;
    }
  }
}

// A blank (or a tab) would split a path into several arguments of the tool.
bool holdsABlank(std::u16string_view path) { return path.find_first_of(u" \t") != std::u16string_view::npos; }

// A path as one argument of the tool. One without a blank is written as it
// is (escaped as above). One with a blank goes in double quotes, inside
// which the command interpreter takes & | < > ^ as they are and only
// expands %...% (written %%); the backslashes at its end are doubled, or
// the last one would make the closing quote part of the argument (the C
// runtime's rule for splitting a command line).
void appendPath(std::u16string &line, std::u16string_view path) {
  if (!holdsABlank(path)) {
    appendForBatchLine(line, path);
    return;
  }
  line += u'"';
  for (const char16_t c : path) {
    if (c == u'%')
      line += u'%';
    line += c;
  }
  const std::size_t lastOther = path.find_last_not_of(u'\\');
  line.append(path.size() - (lastOther == std::u16string_view::npos ? 0 : lastOther + 1), u'\\');
  line += u'"';
}

// A NUL would end the path of the batch file, and the line, early.
bool fitsOnOneLine(std::u16string_view text) {
  return text.find_first_of(std::u16string_view(u"\r\n\x1a\0", 4)) == std::u16string_view::npos;
}

} // namespace

bool FitsOnOneBatchLine(std::u16string_view gameFolder, std::u16string_view extractFolder) {
  return fitsOnOneLine(gameFolder) && fitsOnOneLine(extractFolder);
}

std::u16string UnpackCommand(std::u16string_view gameFolder, std::u16string_view extractFolder) {
  std::u16string line = u"xrCompress.exe -diff ";
  appendPath(line, gameFolder);
  line += u' ';
  appendPath(line, std::u16string(gameFolder) + u"\\gamedata");
  line += u" -out ";
  appendPath(line, extractFolder);
  line += u" pause";
  return line;
}

IoResult WriteUnpackBatch(const std::filesystem::path &path, const std::string &line) {
  // A link named Unpack.bat is replaced by the batch file, never written
  // through onto whatever it points to; the old batch file stays whole until
  // the new one is complete.
  return ReplaceFileAtomically(path, line + "\r\n", LinkRule::Replace);
}

std::optional<std::string> UnpackBatchLine(std::u16string_view gameFolder, std::u16string_view extractFolder) {
  return EncodeForBatchFile(UnpackCommand(gameFolder, extractFolder));
}

unsigned UnpackBatchCodePage() { return BatchCodePage(); }

} // namespace velkrin
