#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace velkrin {

// The user's protected store for secrets (the Secret Service on Linux, the
// Windows credential store on Windows). Keys are "Section/Key".
//
// Reading and writing are jobs: startRead() and startWrite() return at
// once, and the job's end is reported later, once, to the function given:
//
//   store.startRead(QStringLiteral("ServerOptions/Password"), window,
//                   [this](const SecretStore::Result &read) {
//                     if (read.status == SecretStore::Status::Found)
//                       ePasswordServer->setText(read.value);
//                   });
//
// How a job reports:
//   - Always from the event loop of the thread that started it (the
//     application's thread), never inside the call that starts it, even
//     where the store answers at once (the Credential Manager): the caller
//     may start a job in the middle of anything, and the report finds it
//     finished.
//   - Exactly once, and only while context lives: once context is
//     destroyed, the report is dropped (the job still ends). That is how a
//     caller stops waiting for a job (a close that has waited long enough):
//     it destroys the context it gave, or ignores the report.
//   - Every job ends. The store's answer ends it; so does a limit on how
//     long the store may take to answer, a store whose service went away or
//     started anew while the job waited (a vanished unlock prompt among
//     it), and the end of the application's main event loop: a job still
//     running then reports Failed at once, from QCoreApplication's
//     aboutToQuit (no event loop runs any more; a report then may record
//     what happened, but not ask the user).
//   - A job that has not ended never counts as done: a write reports
//     Stored only once the store holds the value, and a read reports Found
//     only with the store's value.
//   - Nothing waits: no job runs an event loop of its own, so the window
//     that started one takes the user's input, a close among it, while
//     the store works or waits for the user to unlock it.
//   - Only Unavailable, NoAnswer and Locked are remembered by a store (see
//     leftLocked() and each store's header): its later jobs then report the
//     same status (NoAnswer: Unavailable) at once, through the event loop
//     all the same, without asking the store or the user again.
//
// Jobs must be started on the application's thread, with a
// QCoreApplication; a job started elsewhere reports Unavailable. Several
// jobs may run at once; each store runs them in the order they were
// started.
class SecretStore {
public:
  enum class Status {
    Found,       // read: the store holds a value for the key (in value)
    Missing,     // read: the store works but holds nothing for the key
    Unavailable, // there is no usable store
    NoAnswer,    // the store did not answer in time (it may hang for good)
    Locked,      // the store asked the user to unlock it, and they did not
    Stored,      // write: the store holds the value now
    TooLong,     // write: longer than the store keeps; it was not given the
                 // value and holds none under the key now, so an older one
                 // cannot come back in its place
    Failed,      // the job ended without the store's answer: its service
                 // went away while it waited, or the application quit first
  };
  // The end of a read or a write.
  struct Result {
    Status status = Status::Missing;
    QString value; // a read's value when Found
    QString error; // the store's wording, for any status but Found, Missing and Stored
  };
  using ReadResult = Result;
  using Report = std::function<void(const Result &)>;

  virtual ~SecretStore() = default;

  // Starts reading key; done gets Found with the value, Missing, or why
  // there is none (Unavailable, NoAnswer, Locked, Failed).
  virtual void startRead(const QString &key, QObject *context, Report done) = 0;
  // Starts writing value under key; done gets Stored once the store holds
  // it, or why it does not (TooLong, Unavailable, NoAnswer, Locked, Failed).
  virtual void startWrite(const QString &key, const QString &value, QObject *context, Report done) = 0;

  // True once the user has refused to unlock the store (or dismissed its
  // prompt): a store left locked is not asked again, reads say Locked and
  // writes fail. A store that never asks (Windows) is never left locked.
  virtual bool leftLocked() const { return false; }
};

// The service name under which the launcher keeps its secrets.
inline const char kLauncherSecretService[] = "Velkrin Launcher";

// The user's protected store under the launcher's service name: the Secret
// Service (through QtKeychain) on Linux, the Credential Manager on Windows.
std::unique_ptr<SecretStore> CreateSystemSecretStore();

} // namespace velkrin
