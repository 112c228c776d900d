#pragma once

// Small file helpers for the Windows-only tests, and the system's API they
// all use.

#include "support/FileBytes.h"
#include "support/TemporaryFolder.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace velkrin::testing {

// A fresh temporary folder whose name holds Russian letters and a blank, as
// the user's folders may.
class TempFolder : public test::TemporaryFolder {
public:
  TempFolder() : test::TemporaryFolder(L"velkrin тест") {}
};

using test::ReadBytes;
using test::WriteBytes;

// Makes link, in folder, a symbolic link to the file target (a name relative
// to folder). Wine makes no Windows links (CreateSymbolicLinkW does nothing
// there), but shows the system's own links as Windows shows its links: the
// link is then made by the system's ln, which Wine starts as it starts a
// Windows program. False when neither could make it.
inline bool MakeFileLink(const std::filesystem::path &folder, const std::wstring &link, const std::wstring &target) {
  const std::filesystem::path at = folder / link;
  if (CreateSymbolicLinkW(at.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      GetFileAttributesW(at.c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr)
    return false;
  std::wstring unixTarget = target;
  for (wchar_t &c : unixTarget)
    if (c == L'\\')
      c = L'/';
  std::wstring commandLine = L"ln -s \"" + unixTarget + L"\" \"" + link + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\ln", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Wine does not wait for a program of the system's own: the link is
  // looked for until it is there.
  for (int tries = 0; tries < 300; ++tries) {
    if (GetFileAttributesW(at.c_str()) != INVALID_FILE_ATTRIBUTES)
      return true;
    Sleep(100);
  }
  return false;
}

} // namespace velkrin::testing
