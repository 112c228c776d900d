// Started through the shell by ShellProgramStarterTest in place of the game.
// Writes what it was given into "started.txt" in its working folder, as
// UTF-8: the working folder on the first line, the parameter part of its
// command line (what follows the program name and the blanks after it) on the
// second. The file is written under another name and renamed, so a reader
// never sees it half-written.

#include <windows.h>

#include <string>

namespace {

std::string utf8FromWide(const std::wstring &text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), size, out.data(), length, nullptr, nullptr);
  return out;
}

// The command line less the program name, by the rule the C runtime uses for
// the first word: up to the closing quote when it starts with one, else up to
// the first blank.
std::wstring parameterPart(const std::wstring &commandLine) {
  std::size_t i = 0;
  if (!commandLine.empty() && commandLine[0] == L'"') {
    const std::size_t close = commandLine.find(L'"', 1);
    i = close == std::wstring::npos ? commandLine.size() : close + 1;
  } else {
    while (i < commandLine.size() && commandLine[i] != L' ' && commandLine[i] != L'\t')
      ++i;
  }
  while (i < commandLine.size() && (commandLine[i] == L' ' || commandLine[i] == L'\t'))
    ++i;
  return commandLine.substr(i);
}

} // namespace

int main() {
  std::wstring folder(MAX_PATH * 4, L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));

  const std::string report = utf8FromWide(folder) + "\n" + utf8FromWide(parameterPart(GetCommandLineW())) + "\n";
  const HANDLE file = CreateFileW(L"started.txt.part", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return 1;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || !MoveFileExW(L"started.txt.part", L"started.txt", MOVEFILE_REPLACE_EXISTING))
    return 1;
  return 0;
}
