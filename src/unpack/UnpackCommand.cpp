#include "unpack/UnpackCommand.h"

#include "platform/Files.h"

#include <string_view>

namespace velkrin {

namespace {

// The command interpreter reads the batch line before the tool sees it: it
// would split the line at & and |, redirect at < and >, drop a lone ^ and
// expand %...%. Written as ^& ^| ^< ^> ^^ and %% these reach the tool as
// typed.
void appendForBatchLine(AnsiString &line, const AnsiString &folder) {
  for (const char c : folder) {
    switch (c) {
    case '&':
    case '|':
    case '<':
    case '>':
    case '^':
      line += '^';
      line += c;
      break;
    case '%':
      line += "%%";
      break;
    default:
      line += c;
    }
  }
}

// A NUL would end the path of the batch file, and the line, early.
bool fitsOnOneLine(const AnsiString &text) {
  return text.find_first_of(std::string_view("\r\n\x1a\0", 4)) == AnsiString::npos;
}

} // namespace

bool FitsOnOneBatchLine(const AnsiString &gameFolder, const AnsiString &extractFolder) {
  return fitsOnOneLine(gameFolder) && fitsOnOneLine(extractFolder);
}

AnsiString UnpackCommand(const AnsiString &gameFolder, const AnsiString &extractFolder) {
  AnsiString line = "xrCompress.exe -diff ";
  appendForBatchLine(line, gameFolder);
  line += ' ';
  appendForBatchLine(line, gameFolder);
  line += "\\gamedata -out ";
  appendForBatchLine(line, extractFolder);
  line += " pause";
  return line;
}

IoResult WriteUnpackBatch(const std::filesystem::path &path, const AnsiString &line) {
  // A link named Unpack.bat is replaced by the batch file, never written
  // through onto whatever it points to.
  return WriteWholeFile(path, line + "\r\n", LinkRule::Replace);
}

} // namespace velkrin
