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
// A missing store (no D-Bus session, no Secret Service) fails at once.
//
// A locked store asks the user to unlock it (GNOME's "Unlock Login Keyring"
// prompt) and answers only once they have. So a job that has not ended
// after half a second asks the Secret Service over D-Bus, every half
// second, whether it answers and whether its default collection is locked:
//   - it answers and the collection is locked: it is waiting for the user,
//     and so does the read or write, for as long as they take; from then on
//     the loop also takes the user's input, so the window stays usable while
//     the prompt waits. The answer limit counts again from the last time it
//     was found so.
//   - otherwise (it does not answer within a second: its daemon stopped, not
//     ended, and its bus name stays; or it answers, unlocked, and the job
//     still waits), the job is given up once the answer limit has passed:
//     the read returns NoAnswer, the write false, and the store counts as
//     unavailable from then on, so one run waits for it once.
//
// A prompt the user dismisses ends a read as if nothing were stored
// (libsecret returns no value and no error; QtKeychain says EntryNotFound)
// and a write with AccessDenied ("Cannot create an item in a locked
// collection"). So a read that finds nothing asks the Secret Service
// whether it holds an entry for the key in a locked collection (its
// SearchItems, with the attributes QtKeychain gives its entries): if so the
// user did not unlock it, and the read says Locked rather than Missing.
//
// How QtKeychain's error codes are taken:
//   NoError            read: Found; write: true.
//   EntryNotFound      read: Missing (the store works, the key has no value),
//                      or Locked when the key's entry is there but locked.
//   AccessDeniedByUser the user refused to unlock the store: Locked.
//   AccessDenied       the store is locked (the user refused to unlock it,
//                      or it refuses this program): Locked.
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
// Once any read or write has found the store unavailable or left locked,
// the object remembers it: later reads return the same status and later
// writes false with the first wording, without asking the store again. This
// keeps a user who refused to unlock the store from being asked once per
// key, and one launcher run from retrying a store that is not there.
class KeychainSecretStore final : public SecretStore {
public:
  // How long a read or a write waits for the store's answer.
  static constexpr std::chrono::milliseconds kAnswerLimit{5000};

  explicit KeychainSecretStore(QString service = QString::fromLatin1(kLauncherSecretService),
                               std::chrono::milliseconds answerLimit = kAnswerLimit);

  ReadResult read(const QString &key) override;
  bool write(const QString &key, const QString &value, QString *error) override;
  bool leftLocked() const override { return refused_ == Status::Locked; }

private:
  void giveUp();
  void refuse(Status status, QString wording);

  QString service_;
  std::chrono::milliseconds answerLimit_;
  // Unavailable or Locked once the store has been found so; Found until then.
  Status refused_ = Status::Found;
  QString refusedWording_;
};

// Starts a QtKeychain job and returns once it has finished, the way read()
// and write() do; for other jobs (such as deleting an entry). Without a
// limit it waits for as long as the job takes and returns true; the job is
// set not to delete itself. With a limit it gives up when the store has not
// answered by then and is not waiting for the user to unlock it (see above),
// and returns false: the job, which must then have been made with new,
// deletes itself once it ends and is no longer the caller's.
bool RunKeychainJob(QKeychain::Job &job, std::optional<std::chrono::milliseconds> limit = std::nullopt);

} // namespace velkrin
