#include "platform/qt/KeychainSecretStore.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>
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
bool RunKeychainJob(QKeychain::Job &job, std::optional<std::chrono::milliseconds> limit) {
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
  bool timedOut = false;
  QTimer giveUp;
  if (limit) {
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, [&timedOut, &loop] {
      timedOut = true;
      loop.quit();
    });
    giveUp.start(*limit);
  }
  job.start();
  if (!finished)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (finished)
    return true;
  // The store may still answer later, into the job: it stays until then.
  job.setAutoDelete(true);
  return !timedOut;
}

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds answerLimit)
    : service_(std::move(service)), answerLimit_(answerLimit) {}

void KeychainSecretStore::giveUp() {
  unavailable_ = true;
  unavailableWording_ = QStringLiteral("The secret store did not answer within %1 seconds")
                            .arg(static_cast<double>(answerLimit_.count()) / 1000.0);
}

SecretStore::ReadResult KeychainSecretStore::read(const QString &key) {
  ReadResult result;
  QString why;
  if (unavailable_ || !CanWait(&why)) {
    result.status = Status::Unavailable;
    result.error = unavailable_ ? unavailableWording_ : why;
    return result;
  }

  auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  if (!RunKeychainJob(*job, answerLimit_)) {
    job.release(); // deletes itself once the store answers
    giveUp();
    result.status = Status::NoAnswer;
    result.error = unavailableWording_;
    return result;
  }

  switch (OutcomeOf(job->error())) {
  case Outcome::Done:
    result.status = Status::Found;
    result.value = job->textData();
    break;
  case Outcome::NoEntry:
    result.status = Status::Missing;
    break;
  case Outcome::Unavailable:
    unavailable_ = true;
    unavailableWording_ = WordingOf(*job);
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

  auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  job->setTextData(value);
  if (!RunKeychainJob(*job, answerLimit_)) {
    job.release(); // deletes itself once the store answers
    giveUp();
    if (error != nullptr)
      *error = unavailableWording_;
    return false;
  }

  if (OutcomeOf(job->error()) == Outcome::Done)
    return true;
  unavailable_ = true;
  unavailableWording_ = WordingOf(*job);
  if (error != nullptr)
    *error = unavailableWording_;
  return false;
}

std::unique_ptr<SecretStore> CreateSystemSecretStore() { return std::make_unique<KeychainSecretStore>(); }

} // namespace velkrin
