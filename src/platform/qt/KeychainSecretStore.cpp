#include "platform/qt/KeychainSecretStore.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <utility>

namespace velkrin {
namespace {

enum class Outcome { Done, NoEntry, Unavailable };

Outcome OutcomeOf(QKeychain::Error error) {
  switch (error) {
  case QKeychain::NoError:
    return Outcome::Done;
  case QKeychain::EntryNotFound:
    return Outcome::NoEntry;
  case QKeychain::CouldNotDeleteEntry:
  case QKeychain::AccessDeniedByUser:
  case QKeychain::AccessDenied:
  case QKeychain::NoBackendAvailable:
  case QKeychain::NotImplemented:
  case QKeychain::OtherError:
    break;
  }
  return Outcome::Unavailable;
}

QString WordingOf(const QKeychain::Job &job) {
  QString wording = job.errorString();
  if (wording.isEmpty())
    wording = QStringLiteral("The secret store failed (error %1)").arg(static_cast<int>(job.error()));
  return wording;
}

// Jobs are started through the event loop and finish from it, so without an
// application on this thread they would never finish.
bool CanWait(QString *why) {
  const QCoreApplication *app = QCoreApplication::instance();
  if (app == nullptr) {
    *why = QStringLiteral("The secret store needs a running application");
    return false;
  }
  if (app->thread() != QThread::currentThread()) {
    *why = QStringLiteral("The secret store is only used from the application's thread");
    return false;
  }
  return true;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// libsecret answers through GLib's default main context. Qt's GLib event
// dispatcher runs that context; with any other dispatcher (QT_NO_GLIB set)
// nothing would, and every job, even one without a store, would wait for
// ever. The wait then runs the context itself. GLib is already loaded (Qt
// uses it), so its function is looked up rather than linked.
using GlibIteration = int (*)(void *context, int mayBlock);

GlibIteration GlibIterationIfNeeded() {
  const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher != nullptr && dispatcher->inherits("QEventDispatcherGlib"))
    return nullptr;
  static const GlibIteration iteration = [] {
    QLibrary glib(QStringLiteral("glib-2.0"), 0);
    return reinterpret_cast<GlibIteration>(glib.resolve("g_main_context_iteration"));
  }();
  return iteration;
}
#else
using GlibIteration = int (*)(void *, int);
GlibIteration GlibIterationIfNeeded() { return nullptr; }
#endif

} // namespace

// User input stays queued while the job runs; a prompt to unlock the store
// is another program's window and still works.
void RunKeychainJob(QKeychain::Job &job) {
  job.setAutoDelete(false);
  QEventLoop loop;
  QTimer glibPump;
  if (const GlibIteration iteration = GlibIterationIfNeeded()) {
    glibPump.setInterval(5);
    QObject::connect(&glibPump, &QTimer::timeout, [iteration] {
      while (iteration(nullptr, 0) != 0) {
      }
    });
    glibPump.start();
  }
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
    finished = true;
    loop.quit();
  });
  job.start();
  if (!finished)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

SecretStore::ReadResult KeychainSecretStore::read(const QString &key) {
  ReadResult result;
  QString why;
  if (unavailable_ || !CanWait(&why)) {
    result.status = Status::Unavailable;
    result.error = unavailable_ ? unavailableWording_ : why;
    return result;
  }

  QKeychain::ReadPasswordJob job(service_);
  job.setInsecureFallback(false);
  job.setKey(key);
  RunKeychainJob(job);

  switch (OutcomeOf(job.error())) {
  case Outcome::Done:
    result.status = Status::Found;
    result.value = job.textData();
    break;
  case Outcome::NoEntry:
    result.status = Status::Missing;
    break;
  case Outcome::Unavailable:
    unavailable_ = true;
    unavailableWording_ = WordingOf(job);
    result.status = Status::Unavailable;
    result.error = unavailableWording_;
    break;
  }
  return result;
}

bool KeychainSecretStore::write(const QString &key, const QString &value, QString *error) {
  QString why;
  if (unavailable_ || !CanWait(&why)) {
    if (error != nullptr)
      *error = unavailable_ ? unavailableWording_ : why;
    return false;
  }

  QKeychain::WritePasswordJob job(service_);
  job.setInsecureFallback(false);
  job.setKey(key);
  job.setTextData(value);
  RunKeychainJob(job);

  if (OutcomeOf(job.error()) == Outcome::Done)
    return true;
  unavailable_ = true;
  unavailableWording_ = WordingOf(job);
  if (error != nullptr)
    *error = unavailableWording_;
  return false;
}

std::unique_ptr<SecretStore> CreateSystemSecretStore() { return std::make_unique<KeychainSecretStore>(); }

} // namespace velkrin
