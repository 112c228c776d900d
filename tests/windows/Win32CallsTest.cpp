// The launcher's calls into Windows are held against what Microsoft
// documents for them (platform/Win32Calls.h), because Wine takes calls that
// Windows refuses. Each rule is shown here catching a call that breaks it:
// the call is refused as Windows refuses it and reported, while the same
// call made the documented way goes through untouched.

#include "WindowsTestFiles.h"

#include "platform/Win32Calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkrin {
namespace {

namespace win32 = velkrin::win32;

// Records the refusals of one test in place of the hook that fails the test
// (a seeded wrong call is meant to be refused).
class Win32Calls : public ::testing::Test {
protected:
  void SetUp() override {
    refusals().clear();
    previous_ = win32::SetRefusalHook([](const win32::Refusal &refusal) { refusals().push_back(refusal); });
  }
  void TearDown() override { win32::SetRefusalHook(previous_); }

  static std::vector<win32::Refusal> &refusals() {
    static std::vector<win32::Refusal> seen;
    return seen;
  }
  // The one refusal the seeded call must have caused, by its function and
  // the error Windows gives.
  static void expectRefused(const char *call, DWORD error) {
    const DWORD lastError = GetLastError();
    ASSERT_EQ(refusals().size(), 1u);
    EXPECT_STREQ(refusals().front().call, call);
    EXPECT_EQ(refusals().front().error, error);
    EXPECT_EQ(lastError, error);
    refusals().clear();
  }

private:
  win32::RefusalHook previous_ = nullptr;
};

TEST_F(Win32Calls, CodePagesThatTakeNoFlagsOrDefaultCharacterAreKnown) {
  struct Row {
    UINT codePage;
    bool flags;
    bool defaultCharacter;
  };
  const Row rows[] = {
      {1251, true, true},      {866, true, true},       {1252, true, true},
      {CP_UTF8, false, false}, {CP_UTF7, false, false}, {54936, false, true},
      {50220, false, true},    {57004, false, true},    {CP_SYMBOL, false, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.codePage);
    EXPECT_EQ(win32::TakesConversionFlags(row.codePage), row.flags);
    EXPECT_EQ(win32::TakesDefaultCharacter(row.codePage), row.defaultCharacter);
  }
  EXPECT_EQ(win32::ActualCodePage(CP_ACP), GetACP());
  EXPECT_EQ(win32::ActualCodePage(CP_OEMCP), GetOEMCP());
}

// What the launcher did on a Windows set to UTF-8 before: the best-fit flag
// and a default character, which Windows refuses there (Wine takes them).
TEST_F(Win32Calls, AConversionWithFlagsOrADefaultCharacterWhereWindowsTakesNoneIsRefused) {
  const std::wstring text = L"Игрок Ξ";
  const int length = static_cast<int>(text.size());
  char out[64] = {};
  BOOL usedDefault = FALSE;

  EXPECT_EQ(win32::WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, text.data(), length, out, 64, nullptr, nullptr),
            0);
  expectRefused("WideCharToMultiByte", ERROR_INVALID_FLAGS);
  EXPECT_EQ(win32::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out, 64, "?", nullptr), 0);
  expectRefused("WideCharToMultiByte", ERROR_INVALID_PARAMETER);
  EXPECT_EQ(win32::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out, 64, nullptr, &usedDefault), 0);
  expectRefused("WideCharToMultiByte", ERROR_INVALID_PARAMETER);
  EXPECT_EQ(win32::WideCharToMultiByte(50220, WC_NO_BEST_FIT_CHARS, text.data(), length, out, 64, nullptr, nullptr), 0);
  expectRefused("WideCharToMultiByte", ERROR_INVALID_FLAGS);
  // The invalid-character flag is UTF-8's and GB18030's alone.
  EXPECT_EQ(win32::WideCharToMultiByte(1251, WC_ERR_INVALID_CHARS, text.data(), length, out, 64, nullptr, nullptr), 0);
  expectRefused("WideCharToMultiByte", ERROR_INVALID_FLAGS);
  EXPECT_EQ(win32::WideCharToMultiByte(1251, 0, text.data(), 0, out, 64, nullptr, nullptr), 0);
  expectRefused("WideCharToMultiByte", ERROR_INVALID_PARAMETER);
  EXPECT_EQ(win32::MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, nullptr, 0), 0);
  expectRefused("MultiByteToWideChar", ERROR_INVALID_FLAGS);

  // The same conversions made as documented.
  const int utf8 =
      win32::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, out, 64, nullptr, nullptr);
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(utf8)), "\xD0\x98\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA \xCE\x9E");
  const int cyrillic =
      win32::WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, text.data(), length, out, 64, "?", &usedDefault);
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(cyrillic)), "\xC8\xE3\xF0\xEE\xEA ?");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(win32::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "abc", 3, nullptr, 0), 3);
  EXPECT_TRUE(refusals().empty());
}

class Credentials : public Win32Calls {
protected:
  void TearDown() override {
    ::CredDeleteW(target_.c_str(), CRED_TYPE_GENERIC, 0);
    Win32Calls::TearDown();
  }
  BOOL write(DWORD bytes, bool checked = true) {
    blob_.assign(bytes, 0x5A);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target_.data();
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = bytes;
    credential.CredentialBlob = blob_.data();
    return checked ? win32::CredWriteW(&credential, 0) : ::CredWriteW(&credential, 0);
  }

  std::wstring target_ = L"Velkrin Launcher test blob " + std::to_wstring(GetCurrentProcessId());
  std::vector<BYTE> blob_;
};

// Windows keeps a blob of at most 2,560 bytes; Wine keeps any.
TEST_F(Credentials, ABlobOverTheCredentialManagersLimitIsRefused) {
  EXPECT_FALSE(write(win32::kLongestCredentialBlob + 2));
  expectRefused("CredWriteW", ERROR_INVALID_PARAMETER);
  PCREDENTIALW credential = nullptr;
  EXPECT_FALSE(::CredReadW(target_.c_str(), CRED_TYPE_GENERIC, 0, &credential)) << "nothing was written";

  ASSERT_TRUE(write(win32::kLongestCredentialBlob));
  ASSERT_TRUE(win32::CredReadW(target_.c_str(), CRED_TYPE_GENERIC, 0, &credential));
  EXPECT_EQ(credential->CredentialBlobSize, win32::kLongestCredentialBlob);
  CredFree(credential);
  EXPECT_TRUE(refusals().empty());
}

// A blob Windows would never have kept, put there past the layer (as Wine
// lets a program do), is reported when it is read back.
TEST_F(Credentials, ABlobWindowsNeverKeepsIsReportedWhenRead) {
  ASSERT_TRUE(write(win32::kLongestCredentialBlob + 2, false));
  PCREDENTIALW credential = nullptr;
  ASSERT_TRUE(win32::CredReadW(target_.c_str(), CRED_TYPE_GENERIC, 0, &credential));
  CredFree(credential);
  ASSERT_EQ(refusals().size(), 1u);
  EXPECT_STREQ(refusals().front().call, "CredReadW");
  refusals().clear();

  const std::wstring longTarget(CRED_MAX_GENERIC_TARGET_NAME_LENGTH + 1, L'x');
  EXPECT_FALSE(win32::CredReadW(longTarget.c_str(), CRED_TYPE_GENERIC, 0, &credential));
  expectRefused("CredReadW", ERROR_INVALID_PARAMETER);
}

// CreateProcessW, which the shell's "open" ends in, takes a command line of
// at most 32,767 characters with its null, and a process's working folder
// has at most MAX_PATH - 2 characters. Nothing is started, and no box of the
// shell's is shown.
TEST_F(Win32Calls, AStartWithTooLongACommandLineOrWorkingFolderIsRefused) {
  const std::wstring file = L"C:\\games\\xr_3da.exe";
  // "<file>" <parameters> and its null: one character too many.
  const std::wstring parameters(win32::kLongestCommandLine - (file.size() + 2) - 1, L'p');
  EXPECT_EQ(win32::ShellExecuteW(nullptr, L"open", file.c_str(), parameters.c_str(), L"C:\\games", SW_SHOWNORMAL),
            nullptr);
  expectRefused("ShellExecuteW", ERROR_FILENAME_EXCED_RANGE);

  const std::wstring folder = L"C:\\" + std::wstring(MAX_PATH - 4, L'f');
  EXPECT_EQ(win32::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL), nullptr);
  expectRefused("ShellExecuteW", ERROR_FILENAME_EXCED_RANGE);
}

// Without the "\\?\" prefix a path has fewer than MAX_PATH characters (the
// launcher does not declare itself aware of long paths); the launcher's own
// files are named in the long form when they need it.
TEST_F(Win32Calls, ALongPathWithoutTheLongFormIsRefused) {
  testing::TempFolder folder;
  std::wstring deep = folder.path().wstring();
  while (deep.size() < MAX_PATH + 20)
    deep += L"\\" + std::wstring(40, L'd');
  const std::wstring file = deep + L"\\Setting.ini";

  EXPECT_EQ(win32::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  expectRefused("CreateFileW", ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(win32::GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
  expectRefused("GetFileAttributesW", ERROR_FILENAME_EXCED_RANGE);
  EXPECT_FALSE(win32::DeleteFileW(file.c_str()));
  expectRefused("DeleteFileW", ERROR_FILENAME_EXCED_RANGE);

  const std::wstring longForm = win32::LongPathForm(file);
  EXPECT_EQ(longForm.rfind(L"\\\\?\\", 0), 0u) << "the long form has the prefix";
  EXPECT_EQ(win32::LongPathForm(L"C:\\short.ini"), L"C:\\short.ini") << "a short path stays as it is";
  EXPECT_EQ(win32::GetFileAttributesW(longForm.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << "asked, and not there";
  EXPECT_TRUE(refusals().empty());
}

} // namespace
} // namespace velkrin
