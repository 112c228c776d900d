// The Windows ProgramStarter: the shell's "open" verb.

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ProgramStarter.h"
#include "platform/Win32Calls.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <string>

namespace velkrin {

namespace {

// The wide text ShellExecuteW takes.
std::wstring wideFromAnsi(const AnsiString &text) {
  const std::u16string utf16 = Utf16FromAnsi(text);
  return std::wstring(utf16.begin(), utf16.end());
}

class ShellProgramStarter final : public ProgramStarter {
public:
  std::optional<StartFailure> open(const std::filesystem::path &file, const std::optional<AnsiString> &parameters,
                                   const std::filesystem::path &workingFolder, std::uintptr_t ownerWindow) override {
    const std::wstring &fileWide = file.native();
    const std::wstring parametersWide = parameters ? wideFromAnsi(*parameters) : std::wstring();
    const std::wstring &folderWide = workingFolder.native();

    // Shell extensions that may take part in "open" want COM on the calling
    // thread; where the thread already has it (Qt's user-interface thread),
    // this only counts up and down.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    // A failed "open" is reported by the shell itself in its own box, owned
    // by ownerWindow; the launcher adds nothing of its own. A call Windows
    // would refuse before the shell looks at it (a command line or a working
    // folder too long for a process) shows no such box: that one is
    // reported here.
    const HINSTANCE result =
        win32::ShellExecuteW(reinterpret_cast<HWND>(ownerWindow), L"open", fileWide.c_str(),
                             parameters ? parametersWide.c_str() : nullptr, folderWide.c_str(), SW_SHOWNORMAL);
    const DWORD error = GetLastError();

    if (SUCCEEDED(com))
      CoUninitialize();
    if (result == nullptr)
      return StartFailure{file, SystemErrorWording(error)};
    return std::nullopt;
  }
};

} // namespace

std::u16string StartedProgramName(const std::filesystem::path &file) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(file, error);
  const std::wstring &name = (error ? file : full).native();
  return std::u16string(name.begin(), name.end());
}

std::unique_ptr<ProgramStarter> CreateSystemProgramStarter() { return std::make_unique<ShellProgramStarter>(); }

} // namespace velkrin
