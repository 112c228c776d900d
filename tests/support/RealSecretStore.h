#pragma once

// The system's real secret store, for the window tests that go through it.

#include "platform/qt/SecretStore.h"

#include <QString>

#include <memory>

namespace velkrin::testing {

// The real store under service where these tests can reach one: on Linux
// the Secret Service of scripts/with-secret-service.sh
// (RealSecretStore_posix.cpp). Null with the reason where there is none,
// and on Windows, whose credential store is tested with the window in
// tests/windows (RealSecretStore_win.cpp).
std::unique_ptr<SecretStore> RealSecretStore(const QString &service, QString *whyNot);

} // namespace velkrin::testing
