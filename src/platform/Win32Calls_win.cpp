/*
 * Holds the arguments of Windows calls against fixed limits, then either refuses the call or hands
 * it to the real function. The wrappers refuse through Refuse, which tells the hook and sets the
 * last error, and then return a failure value of their own. The hook is the only state they share.
 * Code page checks work on the number ActualCodePage gives, path checks go through PathFits.
 * LongPathForm refuses nothing: it rewrites a long path into the form PathFits lets through.
 */
#include "platform/Win32Calls.h"

#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string_view>
#include <utility>

namespace velkrin::win32 {

namespace {

// Atomic, so one thread may change the hook while another is making a call.
std::atomic<RefusalHook> refusalHook{nullptr};

// Refuses the call as Windows would: reported, nothing done, error set.
void Refuse(const char *call, std::string rule, DWORD error) {
  // Loaded once into a local: a second load could give null if the hook were cleared between the
  // test and the call.
  if (const RefusalHook hook = refusalHook.load())
    hook(Refusal{call, std::move(rule), error});
  // Set last, because the hook may itself make calls that change the thread's last error.
  SetLastError(error);
}

// A path shorter than four characters is compared as it is, since substr stops at its end.
bool IsExtendedPath(std::wstring_view path) { return path.substr(0, 4) == L"\\\\?\\"; }

// A path the file functions take: the extended form at any length, any
// other one shorter than MAX_PATH.
bool PathFits(const char *call, const wchar_t *path) {
  // A null path is not measured but passed on, so the real function decides about it. ReplaceFileW
  // relies on this when there is no backup.
  if (path == nullptr || IsExtendedPath(path))
    return true;
  const std::size_t length = std::wcslen(path);
  // MAX_PATH (260) counts the terminating null: 259 characters pass, 260 are refused.
  if (length < MAX_PATH)
    return true;
  Refuse(call,
         "a path of " + std::to_string(length) + " characters without the \\\\?\\ prefix (at most " +
             std::to_string(MAX_PATH - 1) + ")",
         ERROR_FILENAME_EXCED_RANGE);
  return false;
}

// The code pages for which WideCharToMultiByte and MultiByteToWideChar take
// no flags at all: the ISO-2022 ones, the ISCII ones, UTF-7 and Symbol.
bool TakesNoFlags(UINT codePage) {
  switch (codePage) {
  case 50220:
  case 50221:
  case 50222:
  case 50225:
  case 50227:
  case 50229:
  case CP_UTF7:
  case CP_SYMBOL:
    return true;
  default:
    // Both ends belong to the ISCII range.
    return codePage >= 57002 && codePage <= 57011;
  }
}

// UTF-8 and GB18030, which take only the invalid-character flag.
bool TakesOnlyInvalidCharacterFlag(UINT codePage) { return codePage == CP_UTF8 || codePage == 54936; }

std::string Hex(DWORD value) {
  // Room enough: "0x", at most eight digits and the null make 11 characters.
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
  return text;
}

} // namespace

// Swaps in one step, so the caller gets exactly the hook it replaced and can put it back later.
RefusalHook SetRefusalHook(RefusalHook hook) { return refusalHook.exchange(hook); }

UINT ActualCodePage(UINT codePage) {
  switch (codePage) {
  case CP_ACP:
    return GetACP();
  case CP_OEMCP:
    return GetOEMCP();
  case CP_THREAD_ACP: {
    // The ANSI code page of the thread's locale.
    UINT ansi = 0;
    // LOCALE_RETURN_NUMBER makes Windows write a binary number instead of text, yet the room is
    // still counted in wchar_t: 4 / 2 = 2 units. A locale with Unicode only has no ANSI code page
    // and gives 0, which is CP_ACP again, so the system's code page is used instead.
    if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<wchar_t *>(&ansi), sizeof ansi / sizeof(wchar_t)) == 0 ||
        ansi == 0)
      return GetACP();
    return ansi;
  }
  default:
    return codePage;
  }
}

bool TakesConversionFlags(UINT codePage) {
  const UINT actual = ActualCodePage(codePage);
  return !TakesNoFlags(actual) && !TakesOnlyInvalidCharacterFlag(actual);
}

bool TakesDefaultCharacter(UINT codePage) {
  const UINT actual = ActualCodePage(codePage);
  return actual != CP_UTF8 && actual != CP_UTF7;
}

namespace {

// What both conversions check alike: a text of some length, and flags the
// code page takes (none for some, only the invalid-character flag, named
// `invalidFlagName`, for UTF-8 and GB18030).
bool ConversionFits(const char *call, UINT actual, DWORD flags, int length, DWORD invalidFlag,
                    const char *invalidFlagName) {
  const std::string page = "code page " + std::to_string(actual);
  if (length == 0) {
    Refuse(call, "an empty text (no length)", ERROR_INVALID_PARAMETER);
    return false;
  }
  if (TakesNoFlags(actual) && flags != 0) {
    Refuse(call, "flags " + Hex(flags) + " for " + page + ", which takes none", ERROR_INVALID_FLAGS);
    return false;
  }
  // Masks out the one permitted flag; whatever remains is refused.
  if (TakesOnlyInvalidCharacterFlag(actual) && (flags & ~invalidFlag) != 0) {
    Refuse(call, "flags " + Hex(flags) + " for " + page + ", which takes only " + invalidFlagName, ERROR_INVALID_FLAGS);
    return false;
  }
  return true;
}

} // namespace

int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t *text, int length, char *out, int room,
                        const char *defaultChar, BOOL *usedDefault) {
  constexpr const char *call = "WideCharToMultiByte";
  const UINT actual = ActualCodePage(codePage);
  if (!ConversionFits(call, actual, flags, length, WC_ERR_INVALID_CHARS, "WC_ERR_INVALID_CHARS"))
    return 0;
  const std::string page = "code page " + std::to_string(actual);
  // ConversionFits lets this flag through for ordinary code pages, as it knows only the pages with
  // special rules. For code page 1252, WC_ERR_INVALID_CHARS passes there and is refused here.
  if (!TakesOnlyInvalidCharacterFlag(actual) && (flags & WC_ERR_INVALID_CHARS) != 0) {
    Refuse(call, "WC_ERR_INVALID_CHARS for " + page + " (only UTF-8 and GB18030 take it)", ERROR_INVALID_FLAGS);
    return 0;
  }
  // Either pointer alone is enough for a refusal, even if the text would convert without needing a
  // default character.
  if (!TakesDefaultCharacter(actual) && (defaultChar != nullptr || usedDefault != nullptr)) {
    Refuse(call,
           std::string(defaultChar != nullptr ? "a default character" : "a used-default flag") + " for " + page +
               ", which takes neither",
           ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The leading :: is needed in every wrapper here: without it the name would find the wrapper
  // itself and recurse without end. The code page goes on as the caller gave it, not as resolved.
  return ::WideCharToMultiByte(codePage, flags, text, length, out, room, defaultChar, usedDefault);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char *bytes, int length, wchar_t *out, int room) {
  constexpr const char *call = "MultiByteToWideChar";
  const UINT actual = ActualCodePage(codePage);
  if (!ConversionFits(call, actual, flags, length, MB_ERR_INVALID_CHARS, "MB_ERR_INVALID_CHARS"))
    return 0;
  return ::MultiByteToWideChar(codePage, flags, bytes, length, out, room);
}

namespace {

// The limit depends on the credential's type, so reading, writing and deleting must each pass the
// type they use. A null target counts as length 0 and is left to the real call.
bool TargetFits(const char *call, const wchar_t *target, DWORD type) {
  const std::size_t length = target != nullptr ? std::wcslen(target) : 0;
  const std::size_t longest =
      type == CRED_TYPE_GENERIC ? CRED_MAX_GENERIC_TARGET_NAME_LENGTH : CRED_MAX_DOMAIN_TARGET_NAME_LENGTH;
  if (length <= longest)
    return true;
  Refuse(call, "a target name of " + std::to_string(length) + " characters (at most " + std::to_string(longest) + ")",
         ERROR_INVALID_PARAMETER);
  return false;
}

} // namespace

BOOL CredWriteW(const CREDENTIALW *credential, DWORD flags) {
  constexpr const char *call = "CredWriteW";
  if (!TargetFits(call, credential->TargetName, credential->Type))
    return FALSE;
  // The size is in bytes: 1,280 UTF-16 units fill the 2,560 exactly and still pass.
  if (credential->CredentialBlobSize > kLongestCredentialBlob) {
    Refuse(call,
           "a blob of " + std::to_string(credential->CredentialBlobSize) + " bytes (at most " +
               std::to_string(kLongestCredentialBlob) + ")",
           ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (credential->UserName != nullptr && std::wcslen(credential->UserName) > CRED_MAX_USERNAME_LENGTH) {
    Refuse(call, "a user name of more than " + std::to_string(CRED_MAX_USERNAME_LENGTH) + " characters",
           ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The cast is needed only because the Windows function takes a pointer to non-const.
  return ::CredWriteW(const_cast<CREDENTIALW *>(credential), flags);
}

BOOL CredReadW(const wchar_t *target, DWORD type, DWORD flags, PCREDENTIALW *credential) {
  constexpr const char *call = "CredReadW";
  if (!TargetFits(call, target, type))
    return FALSE;
  if (!::CredReadW(target, type, flags, credential))
    return FALSE;
  // Windows never keeps a longer blob, so never gives one; Wine does. What
  // it gave is passed on, but a test that relies on it is told.
  if ((*credential)->CredentialBlobSize > kLongestCredentialBlob) {
    // Calls the hook directly instead of through Refuse, since the read succeeded: the last error
    // stays alone, and the caller still receives the credential and must release it with CredFree.
    if (const RefusalHook hook = refusalHook.load())
      hook(Refusal{call,
                   "a blob of " + std::to_string((*credential)->CredentialBlobSize) +
                       " bytes read back, which Windows never keeps (at most " +
                       std::to_string(kLongestCredentialBlob) + ")",
                   ERROR_INVALID_PARAMETER});
  }
  return TRUE;
}

BOOL CredDeleteW(const wchar_t *target, DWORD type, DWORD flags) {
  if (!TargetFits("CredDeleteW", target, type))
    return FALSE;
  return ::CredDeleteW(target, type, flags);
}

HINSTANCE ShellExecuteW(HWND owner, const wchar_t *verb, const wchar_t *file, const wchar_t *parameters,
                        const wchar_t *folder, int show) {
  constexpr const char *call = "ShellExecuteW";
  // Refused here, before the shell could show its own box: nullptr, which
  // the shell itself gives only when the system is out of memory.
  const auto refused = [] { return HINSTANCE{nullptr}; };
  // The program gets "<file>" <parameters> as its command line.
  const std::size_t fileLength = file != nullptr ? std::wcslen(file) : 0;
  const std::size_t parametersLength = parameters != nullptr ? std::wcslen(parameters) : 0;
  // Two quotes, a space only if there are parameters, and the null. A file of 10 characters with 5
  // of parameters gives 10 + 2 + 6 + 1 = 19; without parameters, 13.
  const std::size_t commandLine = fileLength + 2 + (parametersLength != 0 ? 1 + parametersLength : 0) + 1;
  if (commandLine > kLongestCommandLine) {
    Refuse(call,
           "a command line of " + std::to_string(commandLine) + " characters with its null (at most " +
               std::to_string(kLongestCommandLine) + ")",
           ERROR_FILENAME_EXCED_RANGE);
    return refused();
  }
  if (folder != nullptr && !IsExtendedPath(folder)) {
    std::size_t length = std::wcslen(folder);
    // One closing separator is not counted: 259 characters ending in a backslash count as 258 and
    // just fit.
    if (length > 0 && (folder[length - 1] == L'\\' || folder[length - 1] == L'/'))
      --length;
    if (length > MAX_PATH - 2) {
      Refuse(call,
             "a working folder of " + std::to_string(length) + " characters (at most " + std::to_string(MAX_PATH - 2) +
                 ")",
             ERROR_FILENAME_EXCED_RANGE);
      return refused();
    }
  }
  return ::ShellExecuteW(owner, verb, file, parameters, folder, show);
}

HANDLE CreateFileW(const wchar_t *path, DWORD access, DWORD share, SECURITY_ATTRIBUTES *security, DWORD disposition,
                   DWORD attributes, HANDLE templateFile) {
  // The failure value is INVALID_HANDLE_VALUE, not null, so callers must compare with that.
  if (!PathFits("CreateFileW", path))
    return INVALID_HANDLE_VALUE;
  return ::CreateFileW(path, access, share, security, disposition, attributes, templateFile);
}

DWORD GetFileAttributesW(const wchar_t *path) {
  if (!PathFits("GetFileAttributesW", path))
    return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(path);
}

BOOL ReplaceFileW(const wchar_t *replaced, const wchar_t *replacement, const wchar_t *backup, DWORD flags) {
  // Evaluation stops at the first path that does not fit, so one call reports one refusal.
  if (!PathFits("ReplaceFileW", replaced) || !PathFits("ReplaceFileW", replacement) ||
      !PathFits("ReplaceFileW", backup))
    return FALSE;
  return ::ReplaceFileW(replaced, replacement, backup, flags, nullptr, nullptr);
}

BOOL MoveFileExW(const wchar_t *from, const wchar_t *to, DWORD flags) {
  // A null destination passes, which Windows takes with MOVEFILE_DELAY_UNTIL_REBOOT to mean
  // deletion.
  if (!PathFits("MoveFileExW", from) || !PathFits("MoveFileExW", to))
    return FALSE;
  return ::MoveFileExW(from, to, flags);
}

BOOL DeleteFileW(const wchar_t *path) {
  if (!PathFits("DeleteFileW", path))
    return FALSE;
  return ::DeleteFileW(path);
}

std::wstring LongPathForm(const std::wstring &path, std::size_t room) {
  // With room 10, a path of 249 characters stays as it is and one of 250 is converted.
  if (path.size() + room < MAX_PATH || IsExtendedPath(path))
    return path;
  // Asked with no buffer, the function returns the size needed including the null; the second call
  // returns the length without it. The path must be made whole first, because Windows does not
  // resolve relative parts or forward slashes behind the prefix.
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0)
    return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  // The result can outgrow the buffer if the current folder changes between the two calls. As with
  // other failures here, the path then comes back unchanged.
  if (length == 0 || length >= size)
    return path;
  full.resize(length);
  // Device paths ("\\.\") keep their own prefix.
  if (IsExtendedPath(full) || full.starts_with(L"\\\\.\\"))
    return full;
  // "\\server\share" loses its two leading backslashes and becomes "\\?\UNC\server\share".
  if (full.starts_with(L"\\\\"))
    return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

} // namespace velkrin::win32
