#include "platform/qt/KeychainSecretStore.h"

#include "platform/qt/GlibMainContext.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace velkrin {
namespace {

enum class Outcome { Done, NoEntry, Locked, Unavailable };

Outcome OutcomeOf(QKeychain::Error error) {
  switch (error) {
  case QKeychain::NoError:
    return Outcome::Done;
  case QKeychain::EntryNotFound:
    return Outcome::NoEntry;
  case QKeychain::AccessDeniedByUser:
  case QKeychain::AccessDenied:
    return Outcome::Locked;
  case QKeychain::CouldNotDeleteEntry:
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

// The Secret Service, asked directly over the session bus. Its answers
// come within this time or not at all.
constexpr int kQuestionLimitMs = 1000;
// How often a job that takes long asks whether the store waits for the user.
constexpr qint64 kQuestionEveryMs = 500;
const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

QDBusMessage SecretServiceCall(const QString &path, const QString &interface, const QString &method) {
  return QDBusMessage::createMethodCall(kSecretService, path, interface, method);
}

// Whether the default collection is locked (the store then waits for the
// user to unlock it), asked without waiting: the answer comes into the
// event loop.
QDBusPendingCall AskWhetherLocked() {
  QDBusMessage call = SecretServiceCall(QStringLiteral("/org/freedesktop/secrets/aliases/default"),
                                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  call << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
  return QDBusConnection::sessionBus().asyncCall(call, kQuestionLimitMs);
}

enum class Collection { Locked, Unlocked, NoAnswer };

Collection CollectionFrom(const QDBusPendingCall &answer) {
  const QDBusMessage reply = answer.reply();
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return Collection::NoAnswer;
  return qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool() ? Collection::Locked
                                                                                     : Collection::Unlocked;
}

// Whether the Secret Service holds QtKeychain's entry for service and key in
// a locked collection: a read that found nothing then found it locked.
bool HoldsLockedEntry(const QString &service, const QString &key) {
  using Attributes = QMap<QString, QString>;
  qDBusRegisterMetaType<Attributes>();
  QDBusMessage call =
      SecretServiceCall(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
                        QStringLiteral("SearchItems"));
  // The attributes QtKeychain's libsecret back end gives every entry.
  call << QVariant::fromValue(Attributes{{QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")},
                                         {QStringLiteral("server"), service},
                                         {QStringLiteral("user"), key}});
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kQuestionLimitMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
    return false;
  return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

} // namespace

// While the store answers (or fails) on its own, user input stays queued; a
// prompt to unlock the store is another program's window and still works.
// Once the store is found waiting for that prompt, the wait can last as
// long as the user takes, and the input is let through.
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
  // A job that takes long may wait for the user: the Secret Service is
  // asked every little while whether it is, and the limit counts from the
  // last time it was.
  bool timedOut = false;
  bool userAsked = false; // the store has been found waiting for the user
  bool reenter = false;
  QElapsedTimer clock;
  clock.start();
  qint64 deadline = limit ? limit->count() : 0;
  QTimer check;
  std::unique_ptr<QDBusPendingCallWatcher> question;
  const int questionEvery = limit ? static_cast<int>(std::min<qint64>(kQuestionEveryMs, limit->count())) : 0;
  if (limit) {
    check.setSingleShot(true);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      question = std::make_unique<QDBusPendingCallWatcher>(AskWhetherLocked());
      QObject::connect(question.get(), &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (CollectionFrom(*question) == Collection::Locked) {
          deadline = clock.elapsed() + limit->count();
          if (!userAsked) {
            userAsked = true;
            reenter = true;
            loop.quit(); // to wait again, now with the user's input
          }
        } else if (clock.elapsed() >= deadline) {
          timedOut = true;
          loop.quit();
          return;
        }
        check.start(questionEvery);
      });
    });
    check.start(questionEvery);
  }
  job.start();
  if (!finished) {
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Once more, now with the user's input, when the store turned out to
    // wait for the user. Anything else that ended the loop (the job, the
    // limit, the application quitting) ends the wait, as it always did.
    if (std::exchange(reenter, false) && !finished)
      loop.exec(QEventLoop::AllEvents);
  }
  if (finished)
    return true;
  // The store may still answer later, into the job: it stays until then.
  job.setAutoDelete(true);
  return !timedOut;
}

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds answerLimit)
    : service_(std::move(service)), answerLimit_(answerLimit) {}

void KeychainSecretStore::giveUp() {
  refuse(Status::Unavailable, QStringLiteral("The secret store did not answer within %1 seconds")
                                  .arg(static_cast<double>(answerLimit_.count()) / 1000.0));
}

void KeychainSecretStore::refuse(Status status, QString wording) {
  refused_ = status;
  refusedWording_ = std::move(wording);
}

SecretStore::ReadResult KeychainSecretStore::read(const QString &key) {
  ReadResult result;
  QString why;
  if (refused_ != Status::Found || !CanWait(&why)) {
    result.status = refused_ != Status::Found ? refused_ : Status::Unavailable;
    result.error = refused_ != Status::Found ? refusedWording_ : why;
    return result;
  }

  auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  if (!RunKeychainJob(*job, answerLimit_)) {
    (void)job.release(); // deletes itself once the store answers
    giveUp();
    result.status = Status::NoAnswer;
    result.error = refusedWording_;
    return result;
  }

  switch (OutcomeOf(job->error())) {
  case Outcome::Done:
    result.status = Status::Found;
    result.value = job->textData();
    break;
  case Outcome::NoEntry:
    // A dismissed unlock prompt ends the read the same way.
    if (HoldsLockedEntry(service_, key)) {
      refuse(Status::Locked, QStringLiteral("The secret store was not unlocked"));
      result.status = Status::Locked;
      result.error = refusedWording_;
    } else {
      result.status = Status::Missing;
    }
    break;
  case Outcome::Locked:
  case Outcome::Unavailable:
    result.status = OutcomeOf(job->error()) == Outcome::Locked ? Status::Locked : Status::Unavailable;
    refuse(result.status, WordingOf(*job));
    result.error = refusedWording_;
    break;
  }
  return result;
}

bool KeychainSecretStore::write(const QString &key, const QString &value, QString *error) {
  QString why;
  if (refused_ != Status::Found || !CanWait(&why)) {
    if (error != nullptr)
      *error = refused_ != Status::Found ? refusedWording_ : why;
    return false;
  }

  auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  job->setTextData(value);
  if (!RunKeychainJob(*job, answerLimit_)) {
    (void)job.release(); // deletes itself once the store answers
    giveUp();
    if (error != nullptr)
      *error = refusedWording_;
    return false;
  }

  const Outcome outcome = OutcomeOf(job->error());
  if (outcome == Outcome::Done)
    return true;
  refuse(outcome == Outcome::Locked ? Status::Locked : Status::Unavailable, WordingOf(*job));
  if (error != nullptr)
    *error = refusedWording_;
  return false;
}

std::unique_ptr<SecretStore> CreateSystemSecretStore() { return std::make_unique<KeychainSecretStore>(); }

} // namespace velkrin
