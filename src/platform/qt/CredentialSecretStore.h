#pragma once

#include "platform/qt/SecretStore.h"

#include <memory>

namespace velkrin {

// SecretStore over the Windows Credential Manager: a generic credential
// named "<service>/<key>" (for example "Velkrin Launcher/ServerOptions/
// Password"), its value in UTF-16, kept for this user on this machine.
// A key without a credential reads as Missing; any other failure of the
// store (no logon session, a profile that cannot be loaded) as Unavailable
// with the system's wording.
class CredentialSecretStore final : public SecretStore {
public:
  explicit CredentialSecretStore(QString service = QString::fromLatin1(kLauncherSecretService));

  ReadResult read(const QString &key) override;
  bool write(const QString &key, const QString &value, QString *error) override;
  // Removes the credential of key; true when none is left.
  bool remove(const QString &key);

private:
  QString service_;
};

} // namespace velkrin
