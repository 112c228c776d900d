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
  appendForBatchLine(line, gameFolder);
  line += u' ';
  appendForBatchLine(line, gameFolder);
  line += u"\\gamedata -out ";
  appendForBatchLine(line, extractFolder);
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
