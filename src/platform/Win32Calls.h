#pragma once

// The launcher's calls into Windows whose documented rules Wine does not
// enforce go through here, under the names of the calls they stand for.
//
// Each call is first held against what Microsoft documents for it. A call
// that Windows would refuse is refused here the same way (nothing is done,
// and GetLastError gives the error Windows gives), so the program behaves
// under Wine as it would on a player's Windows; and it is reported to the
// refusal hook, through which the test programs fail the test that made it.
//
// The rules held:
//  - WideCharToMultiByte and MultiByteToWideChar: the flags each code page
//    takes (none, or only the invalid-character one, for UTF-8, GB18030,
//    UTF-7, the ISO-2022 and ISCII code pages and Symbol), no default
//    character and no used-default flag for UTF-7 and UTF-8, and no empty
//    input;
//  - CredWriteW and CredReadW: a blob of at most kLongestCredentialBlob
//    (2,560) bytes, and the longest target and user names;
//  - ShellExecuteW: a command line (the quoted file, a space and the
//    parameters) of at most 32,767 characters with its terminating null, as
//    CreateProcessW takes it, and a working folder of at most MAX_PATH - 2
//    characters, as a process's current folder is;
//  - the file functions: a path without the "\\?\" prefix shorter than
//    MAX_PATH (the launcher does not declare itself aware of long paths).

#include <windows.h>

#include <wincred.h>

#include <cstddef>
#include <string>

namespace velkrin::win32 {

struct Refusal {
  const char *call; // the Windows function, e.g. "CredWriteW"
  std::string rule; // the rule the call broke
  DWORD error;      // what Windows answers
};
using RefusalHook = void (*)(const Refusal &);

// Sets the hook told of every refused call; returns the one it replaces.
// None is set unless the program sets one.
RefusalHook SetRefusalHook(RefusalHook hook);

// The longest credential blob the Credential Manager keeps, in bytes:
// CRED_MAX_CREDENTIAL_BLOB_SIZE, which Windows' own header defines as 5 * 512
// (MinGW's header has an older 512).
constexpr DWORD kLongestCredentialBlob = 5 * 512;

// The longest command line CreateProcessW takes, in UTF-16 units with its
// terminating null.
constexpr std::size_t kLongestCommandLine = 32767;

// The code page that CP_ACP, CP_OEMCP and CP_THREAD_ACP stand for now;
// any other number as it is.
UINT ActualCodePage(UINT codePage);
// Whether WideCharToMultiByte takes flags other than WC_ERR_INVALID_CHARS
// (WC_NO_BEST_FIT_CHARS) for codePage.
bool TakesConversionFlags(UINT codePage);
// Whether it takes a default character and a used-default flag.
bool TakesDefaultCharacter(UINT codePage);

int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t *text, int length, char *out, int room,
                        const char *defaultChar, BOOL *usedDefault);
int MultiByteToWideChar(UINT codePage, DWORD flags, const char *bytes, int length, wchar_t *out, int room);

BOOL CredWriteW(const CREDENTIALW *credential, DWORD flags);
BOOL CredReadW(const wchar_t *target, DWORD type, DWORD flags, PCREDENTIALW *credential);
BOOL CredDeleteW(const wchar_t *target, DWORD type, DWORD flags);

// A call refused here returns nullptr: the shell has shown no box of its own.
HINSTANCE ShellExecuteW(HWND owner, const wchar_t *verb, const wchar_t *file, const wchar_t *parameters,
                        const wchar_t *folder, int show);

HANDLE CreateFileW(const wchar_t *path, DWORD access, DWORD share, SECURITY_ATTRIBUTES *security, DWORD disposition,
                   DWORD attributes, HANDLE templateFile);
DWORD GetFileAttributesW(const wchar_t *path);
BOOL ReplaceFileW(const wchar_t *replaced, const wchar_t *replacement, const wchar_t *backup, DWORD flags);
BOOL MoveFileExW(const wchar_t *from, const wchar_t *to, DWORD flags);
BOOL DeleteFileW(const wchar_t *path);

// path in the form the file functions take at any length: as it is while it
// is shorter than MAX_PATH less room, otherwise made whole and given the
// "\\?\" prefix (for a network path "\\?\UNC\"). room leaves space for what
// the caller adds to the name (a temporary file's ending).
std::wstring LongPathForm(const std::wstring &path, std::size_t room = 0);

} // namespace velkrin::win32
