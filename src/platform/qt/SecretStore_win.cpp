// The user's protected store on Windows: the Credential Manager, one generic
// credential per key, kept on this machine for this user (not roaming).
// CredReadW and CredWriteW answer at once: there is no event loop to wait
// in, so no other handler of the window can run while a password is read.
#include "platform/qt/CredentialSecretStore.h"

#include "platform/Win32Calls.h"
#include "platform/qt/SecretJobReport.h"

#include <windows.h>

#include <wincred.h>

#include <cstring>
#include <string>
#include <utility>

namespace velkrin {
namespace {

// read, writeValue and remove all take the credential's name from here, so the three must agree on
// its form. Service "A" with key "main/Password" gives "A/main/Password". With another form, the
// passwords already stored would no longer be found.
std::wstring TargetName(const QString &service, const QString &key) {
  return (service + QLatin1Char('/') + key).toStdWString();
}

// FormatMessageW allocates the text itself and stores its address through the cast pointer, so it
// is released with LocalFree. When it has no text for the number, length is 0 and buffer stays
// null, which LocalFree accepts. trimmed() takes off the line break that system messages end with.
QString Wording(DWORD error) {
  wchar_t *buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
  QString wording = length != 0 ? QString::fromWCharArray(buffer, static_cast<int>(length)).trimmed()
                                : QStringLiteral("The credential store failed (error %1)").arg(error);
  LocalFree(buffer);
  return wording;
}

} // namespace

CredentialSecretStore::CredentialSecretStore(QString service) : service_(std::move(service)) {}

// The read has finished before ReportLater is called; only its outcome is handed on.
void CredentialSecretStore::startRead(const QString &key, QObject *context, Report done) {
  ReportLater(context, std::move(done), read(key));
}

// The outcome starts as Stored and changes only on a failure. writeValue puts its error text
// straight into the result.
void CredentialSecretStore::startWrite(const QString &key, const QString &value, QObject *context, Report done) {
  Result result{Status::Stored, {}, {}};
  switch (writeValue(key, value, &result.error)) {
  case WriteResult::Written:
    break;
  case WriteResult::TooLong:
    result.status = Status::TooLong;
    break;
  case WriteResult::Failed:
    result.status = Status::Unavailable;
    break;
  }
  ReportLater(context, std::move(done), std::move(result));
}

SecretStore::Result CredentialSecretStore::read(const QString &key) {
  ReadResult result;
  const std::wstring target = TargetName(service_, key);
  PCREDENTIALW credential = nullptr;
  if (!win32::CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
    // Taken at once, before another system call can replace the error number. A key without a
    // credential is Missing and carries no error text, unlike a store that failed.
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_FOUND) {
      result.status = Status::Missing;
    } else {
      result.status = Status::Unavailable;
      result.error = Wording(error);
    }
    return result;
  }
  // The value is kept as UTF-16 without a terminator.
  std::u16string value(credential->CredentialBlobSize / sizeof(char16_t), u'\0');
  // The blob size counts bytes: 16 bytes make 8 characters. An empty password has no bytes to
  // copy, and its blob pointer need not point anywhere.
  if (!value.empty())
    std::memcpy(value.data(), credential->CredentialBlob, value.size() * sizeof(char16_t));
  // The blob belongs to this allocation, so it may be freed only after the copy above.
  CredFree(credential);
  result.status = Status::Found;
  result.value = QString::fromStdU16String(value);
  return result;
}

// The limit in UTF-16 units, as QString::size() counts them. A character outside the basic plane
// takes two.
qsizetype CredentialSecretStore::longestValue() {
  return static_cast<qsizetype>(win32::kLongestCredentialBlob / sizeof(char16_t));
}

bool CredentialSecretStore::write(const QString &key, const QString &value, QString *error) {
  return writeValue(key, value, error) == WriteResult::Written;
}

// Sets error for TooLong and Failed only, and accepts null for it. startWrite needs the three
// outcomes apart; write folds them into one bool.
CredentialSecretStore::WriteResult CredentialSecretStore::writeValue(const QString &key, const QString &value,
                                                                     QString *error) {
  if (value.size() > longestValue()) {
    // Never a cut password in its place: none at all, and not the older
    // one either, which the player replaced.
    if (error != nullptr)
      *error = QStringLiteral("The Credential Manager keeps at most %1 characters").arg(longestValue());
    remove(key);
    return WriteResult::TooLong;
  }
  // The credential below holds bare pointers into these strings, so they must live until
  // CredWriteW returns.
  const std::wstring target = TargetName(service_, key);
  const std::wstring user = key.toStdWString();
  const std::u16string blob = value.toStdU16String();
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = const_cast<wchar_t *>(target.c_str());
  credential.UserName = const_cast<wchar_t *>(user.c_str());
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  // In bytes and without a terminator, as read expects it: 8 characters give 16.
  credential.CredentialBlobSize = static_cast<DWORD>(blob.size() * sizeof(char16_t));
  credential.CredentialBlob = reinterpret_cast<BYTE *>(const_cast<char16_t *>(blob.data()));
  if (win32::CredWriteW(&credential, 0))
    return WriteResult::Written;
  if (error != nullptr)
    *error = Wording(GetLastError());
  return WriteResult::Failed;
}

// A credential that is already gone counts as removed, so a second call succeeds too.
bool CredentialSecretStore::remove(const QString &key) {
  const std::wstring target = TargetName(service_, key);
  return win32::CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) || GetLastError() == ERROR_NOT_FOUND;
}

std::unique_ptr<SecretStore> CreateSystemSecretStore() { return std::make_unique<CredentialSecretStore>(); }

} // namespace velkrin
