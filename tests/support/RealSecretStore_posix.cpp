/*
 * Gives a keychain-backed store only when VELKRIN_SECRET_SERVICE is set and not empty; otherwise
 * returns null and writes the reason through whyNot, which must not be null.
 */
#include "support/RealSecretStore.h"

#include "platform/qt/KeychainSecretStore.h"

namespace velkrin::testing {

std::unique_ptr<SecretStore> RealSecretStore(const QString &service, QString *whyNot) {
  if (qEnvironmentVariableIsEmpty("VELKRIN_SECRET_SERVICE")) {
    *whyNot = QStringLiteral("needs a Secret Service: run under scripts/with-secret-service.sh");
    return nullptr;
  }
  return std::make_unique<KeychainSecretStore>(service);
}

} // namespace velkrin::testing
