#pragma once

#include "platform/qt/SecretStore.h"

#include <chrono>
#include <memory>
#include <optional>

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
// store (no D-Bus session, no Secret Service) fails at once. A store that
// does not answer at all (its daemon stopped) is given up after the answer
// limit: the read returns NoAnswer, the write false, and the store counts as
// unavailable from then on, so one run waits for it once.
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
  // How long a read or a write waits for the store's answer.
  static constexpr std::chrono::milliseconds kAnswerLimit{5000};

  explicit KeychainSecretStore(QString service = QString::fromLatin1(kLauncherSecretService),
                               std::chrono::milliseconds answerLimit = kAnswerLimit);

  ReadResult read(const QString &key) override;
  bool write(const QString &key, const QString &value, QString *error) override;

  const QString &service() const { return service_; }

private:
  void giveUp();

  QString service_;
  std::chrono::milliseconds answerLimit_;
  bool unavailable_ = false;
  QString unavailableWording_;
};

// Starts a QtKeychain job and returns once it has finished, the way read()
// and write() do; for other jobs (such as deleting an entry). Without a
// limit it waits for as long as the job takes and returns true; the job is
// set not to delete itself. With a limit it gives up after that time and
// returns false: the job, which must then have been made with new, deletes
// itself once it ends and is no longer the caller's.
bool RunKeychainJob(QKeychain::Job &job, std::optional<std::chrono::milliseconds> limit = std::nullopt);

} // namespace velkrin
