/*
 * Returns null on every call and writes the reason through whyNot, which must not be null.
 */
#include "support/RealSecretStore.h"

namespace velkrin::testing {

std::unique_ptr<SecretStore> RealSecretStore(const QString &, QString *whyNot) {
  *whyNot = QStringLiteral("the credential store is tested with the window (LauncherOnWindowsTest)");
  return nullptr;
}

} // namespace velkrin::testing
