#pragma once

#include "platform/qt/SecretStore.h"

#include <memory>

namespace QKeychain {
class Job;
}

namespace velkrin {

// SecretStore over QtKeychain: the Secret Service (libsecret) or KWallet on
// Linux, the credential store on Windows, the keychain on macOS. Values are
// kept as text, as given.
//
// QtKeychain's jobs are asynchronous; read() and write() start one and wait
// for it in a local event loop, so they must be called on a thread with a
// running QCoreApplication (the UI thread). That loop leaves the user's
// input queued, but not everything else: a close from the window manager, a
// posted call or a button pressed through the accessibility bus can still
// be delivered while it waits, and a caller must be ready for that.
// A store that asks the user to unlock it waits for the user; a missing
// store (no D-Bus session, no Secret Service) fails at once.
//
// How QtKeychain's error codes are taken:
//   NoError            read: Found; write: true.
//   EntryNotFound      read: Missing (the store works, the key has no value).
//   AccessDeniedByUser the user refused to unlock the store: Unavailable.
//   AccessDenied       the store is locked or refuses this program:
//                      Unavailable.
//   NoBackendAvailable no store at all (no KWallet, no keyring daemon):
//                      Unavailable.
//   NotImplemented     the platform has no store: Unavailable.
//   OtherError         everything else, among them no D-Bus session and a
//                      Secret Service without a default collection:
//                      Unavailable.
//   CouldNotDeleteEntry is not produced by reading or writing; if it came,
//                      Unavailable.
// A write that fails for any reason returns false with the store's wording.
//
// Once any read or write has found the store unavailable, the object
// remembers it: later reads return Unavailable and later writes false with
// the first wording, without asking the store again. This keeps a user who
// refused to unlock the store from being asked once per key, and one
// launcher run from retrying a store that is not there.
class KeychainSecretStore final : public SecretStore {
public:
  explicit KeychainSecretStore(QString service = QString::fromLatin1(kLauncherSecretService));

  ReadResult read(const QString &key) override;
  bool write(const QString &key, const QString &value, QString *error) override;

  const QString &service() const { return service_; }

private:
  QString service_;
  bool unavailable_ = false;
  QString unavailableWording_;
};

// Starts a QtKeychain job and returns once it has finished, the way read()
// and write() do; for other jobs (such as deleting an entry). Sets the job
// not to delete itself.
void RunKeychainJob(QKeychain::Job &job);

} // namespace velkrin
