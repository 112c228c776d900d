#include "unpack/UnpackCommand.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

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

bool fitsOnOneLine(const AnsiString &text) { return text.find_first_of("\r\n\x1a") == AnsiString::npos; }

std::string wording(int error) { return std::generic_category().message(error); }

std::FILE *createFile(const std::filesystem::path &path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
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
  const AnsiString content = line + "\r\n";
  errno = 0;
  std::FILE *const file = createFile(path);
  if (!file)
    return IoResult::openFailed(wording(errno));
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() && std::fflush(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written)
    return IoResult::failed(wording(writeError));
  if (!closed)
    return IoResult::failed(wording(errno));
  return IoResult::success();
}

} // namespace velkrin
