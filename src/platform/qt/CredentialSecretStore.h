#pragma once

#include "platform/qt/SecretStore.h"

#include <memory>

namespace velkrin {

// SecretStore over the Windows Credential Manager: a generic credential
// named "<service>/<key>" (for example "Velkrin Launcher/ServerOptions/
// Password"), its value in UTF-16, kept for this user on this machine.
// A key without a credential reads as Missing; any other failure of the
// store (no logon session, a profile that cannot be loaded) as Unavailable
// with the system's wording. The Credential Manager keeps a value of at most
// 2,560 bytes (CRED_MAX_CREDENTIAL_BLOB_SIZE): 1,280 UTF-16 units.
//
// The Credential Manager answers at once, so a job ends inside the call that
// starts it; it is reported from the event loop all the same, as
// SecretStore.h promises. read(), write() and writeValue() answer at once as
// well, without the event loop.
class CredentialSecretStore final : public SecretStore {
public:
  explicit CredentialSecretStore(QString service = QString::fromLatin1(kLauncherSecretService));

  void startRead(const QString &key, QObject *context, Report done) override;
  void startWrite(const QString &key, const QString &value, QObject *context, Report done) override;
  Result read(const QString &key);
  // True once the store holds value under key.
  bool write(const QString &key, const QString &value, QString *error);
  enum class WriteResult {
    Written,
    Failed,  // the store did not take it
    TooLong, // longer than the store keeps; none is left under key
  };
  WriteResult writeValue(const QString &key, const QString &value, QString *error);
  // Removes the credential of key; true when none is left.
  bool remove(const QString &key);

  // The longest value the store keeps, in UTF-16 units.
  static qsizetype longestValue();

private:
  QString service_;
};

} // namespace velkrin
