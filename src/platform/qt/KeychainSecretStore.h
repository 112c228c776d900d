#pragma once

#include "platform/qt/SecretStore.h"

#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace QKeychain {
class Job;
}

namespace velkrin {

class SecretJobReport;

// SecretStore over QtKeychain: the Secret Service (libsecret) or KWallet on
// Linux. Values are kept as text, as given.
//
// Each read or write is one QtKeychain job, run in the order they were
// started (QtKeychain itself runs one job at a time), and reported as
// SecretStore.h says. A missing store (no D-Bus session, no Secret Service)
// fails at once.
//
// A locked store asks the user to unlock it (GNOME's "Unlock Login Keyring"
// prompt) and answers only once they have. So a job that has not ended
// after half a second asks the Secret Service over D-Bus, every half
// second, whether it answers and whether its default collection is locked:
//   - it answers and the collection is locked: it is waiting for the user,
//     and so does the job, for up to the prompt limit from the first time
//     it was found so; then the job ends Locked. The answer limit counts
//     again from the last time it was found so.
//   - otherwise (it does not answer within a second: its daemon stopped, not
//     ended, and its bus name stays; or it answers, unlocked, and the job
//     still waits), the job is given up once the answer limit has passed:
//     it ends NoAnswer, and the store counts as unavailable from then on.
// A job also ends, Failed, when the process that owned the Secret Service's
// name when it started leaves the bus: a daemon that died (and that D-Bus
// may have started anew, locked, which then answers the question above)
// never answers the job, nor closes its prompt.
//
// A job that ends without QtKeychain's answer (the limits, the daemon gone)
// is left to QtKeychain, which deletes it if the answer ever comes; until it
// does, QtKeychain starts no other job in this process. So the store counts
// as unavailable from then on, and its later jobs end at once.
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
//   NoError            read: Found; write: Stored.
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
//
// Once any job has found the store unavailable or left locked, the object
// remembers it: later reads report the same status and later writes the
// same, with the first wording, without asking the store again. This keeps
// a user who refused to unlock the store from being asked once per key, and
// one launcher run from retrying a store that is not there.
//
class KeychainSecretStore final : public SecretStore {
public:
  // How long a job waits for the store's answer while the store does not
  // wait for the user.
  static constexpr std::chrono::milliseconds kAnswerLimit{5000};
  // How long a job waits for the user to answer the store's unlock prompt.
  static constexpr std::chrono::milliseconds kPromptLimit{180000};

  explicit KeychainSecretStore(QString service = QString::fromLatin1(kLauncherSecretService),
                               std::chrono::milliseconds answerLimit = kAnswerLimit,
                               std::chrono::milliseconds promptLimit = kPromptLimit);
  // Jobs still running end Failed, reported from the event loop.
  ~KeychainSecretStore() override;
  KeychainSecretStore(const KeychainSecretStore &) = delete;
  KeychainSecretStore &operator=(const KeychainSecretStore &) = delete;

  void startRead(const QString &key, QObject *context, Report done) override;
  void startWrite(const QString &key, const QString &value, QObject *context, Report done) override;
  bool leftLocked() const override { return refused_ == Status::Locked; }

private:
  struct Queued {
    QString key;
    std::optional<QString> value; // a write's
    SecretJobReport *report;      // until its end(), see SecretJobReport.h
  };
  void enqueue(Queued job);
  void startNext();
  static void finish(SecretJobReport *report, Result result);
  void runEnded(SecretJobReport *report, Result result);
  void refuse(Status status, QString wording);

  QString service_;
  std::chrono::milliseconds answerLimit_;
  std::chrono::milliseconds promptLimit_;
  // Unavailable or Locked once the store has been found so; Found until then.
  Status refused_ = Status::Found;
  QString refusedWording_;
  std::deque<Queued> queue_;
  bool running_ = false;
  SecretJobReport *runningReport_ = nullptr;
  // The parent of the running job's watchers; goes with the store.
  std::unique_ptr<QObject> jobs_;
};

} // namespace velkrin
