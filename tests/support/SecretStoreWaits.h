#pragma once

// A secret store's job run to its end in a test: the test waits in Qt's
// event loop (QTest::qWaitFor) until the job reports, as the window's own
// event loop would carry it.

#include "platform/qt/SecretStore.h"

#include <QString>
#include <QTest>

#include <functional>
#include <optional>

namespace velkrin::testing {

// Longer than any limit of the stores (an unlock prompt left up ends its job
// after three minutes), so that the store, never this wait, ends a job.
constexpr int kSecretJobWaitMs = 240000;

inline SecretStore::Result WaitForJob(const std::function<void(SecretStore::Report)> &start) {
  std::optional<SecretStore::Result> result;
  start([&result](const SecretStore::Result &ended) { result = ended; });
  if (!QTest::qWaitFor([&result] { return result.has_value(); }, kSecretJobWaitMs))
    return {SecretStore::Status::Failed, {}, QStringLiteral("the job did not report within the test's wait")};
  return *result;
}

inline SecretStore::Result ReadAndWait(SecretStore &store, const QString &key) {
  return WaitForJob([&](SecretStore::Report done) { store.startRead(key, nullptr, std::move(done)); });
}

// True once the store holds value under key; else error gets the store's
// wording.
inline bool WriteAndWait(SecretStore &store, const QString &key, const QString &value, QString *error = nullptr) {
  const SecretStore::Result result =
      WaitForJob([&](SecretStore::Report done) { store.startWrite(key, value, nullptr, std::move(done)); });
  if (result.status == SecretStore::Status::Stored)
    return true;
  if (error != nullptr)
    *error = result.error;
  return false;
}

} // namespace velkrin::testing
