#include "platform/qt/KeychainSecretStore.h"

#include "platform/qt/GlibMainContext.h"
#include "platform/qt/SecretJobReport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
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
// a locked collection (a read that found nothing then found it locked),
// asked without waiting.
QDBusPendingCall AskForLockedEntry(const QString &service, const QString &key) {
  using Attributes = QMap<QString, QString>;
  qDBusRegisterMetaType<Attributes>();
  QDBusMessage call =
      SecretServiceCall(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
                        QStringLiteral("SearchItems"));
  // The attributes QtKeychain's libsecret back end gives every entry.
  call << QVariant::fromValue(Attributes{{QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")},
                                         {QStringLiteral("server"), service},
                                         {QStringLiteral("user"), key}});
  return QDBusConnection::sessionBus().asyncCall(call, kQuestionLimitMs);
}

bool HoldsLockedEntry(const QDBusPendingCall &answer) {
  const QDBusMessage reply = answer.reply();
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
    return false;
  return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

// One QtKeychain job from its start to its end, or to the moment it is
// given up (see KeychainSecretStore.h). It never waits: it watches.
class KeychainRun final : public QObject {
public:
  enum class End { Finished, NoAnswer, NotUnlocked, ServiceGone };
  struct Limits {
    std::chrono::milliseconds answer;
    std::chrono::milliseconds prompt;
  };

  // ended is told how the job ended, once. The job is the caller's once it
  // has finished; given up, it deletes itself when it ends. The run deletes
  // itself once it has ended.
  KeychainRun(QKeychain::Job &job, Limits limits, std::function<void(End)> ended, QObject *parent)
      : QObject(parent), job_(&job), limits_(limits), ended_(std::move(ended)) {}

  ~KeychainRun() override {
    if (!done_)
      letGo();
  }
  KeychainRun(const KeychainRun &) = delete;
  KeychainRun &operator=(const KeychainRun &) = delete;

  void start() {
    job_->setAutoDelete(false);
    connect(job_, &QKeychain::Job::finished, this, [this] { end(End::Finished); });
    // The daemon that takes the job may die with it, and a daemon started
    // anew knows nothing of it.
    owner_ = new QDBusServiceWatcher(kSecretService, QDBusConnection::sessionBus(),
                                     QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &) {
              if (!oldOwner.isEmpty())
                end(End::ServiceGone);
            });
    if (const GlibIteration iteration = GlibIterationIfNeeded()) {
      glibPump_.setInterval(5);
      connect(&glibPump_, &QTimer::timeout, this, [iteration] {
        while (iteration(nullptr, 0) != 0) {
        }
      });
      glibPump_.start();
    }
    clock_.start();
    deadline_ = limits_.answer.count();
    every_ = static_cast<int>(std::min<qint64>(kQuestionEveryMs, limits_.answer.count()));
    check_.setSingleShot(true);
    connect(&check_, &QTimer::timeout, this, &KeychainRun::ask);
    check_.start(every_);
    job_->start();
  }

private:
  void ask() {
    question_ = std::make_unique<QDBusPendingCallWatcher>(AskWhetherLocked());
    // The watcher that answers, not question_: a job that ended meanwhile
    // (its service gone) has let go of question_, and its answer no longer
    // counts.
    connect(question_.get(), &QDBusPendingCallWatcher::finished, this, [this, watcher = question_.get()] {
      if (!done_)
        answered(CollectionFrom(*watcher));
    });
  }

  void answered(Collection collection) {
    const qint64 now = clock_.elapsed();
    if (collection == Collection::Locked) {
      if (!userAskedAt_)
        userAskedAt_ = now;
      if (now - *userAskedAt_ >= limits_.prompt.count()) {
        end(End::NotUnlocked);
        return;
      }
      deadline_ = now + limits_.answer.count();
    } else if (now >= deadline_) {
      end(End::NoAnswer);
      return;
    }
    check_.start(every_);
  }

  void end(End how) {
    if (done_)
      return;
    done_ = true;
    check_.stop();
    glibPump_.stop();
    if (owner_ != nullptr)
      std::exchange(owner_, nullptr)->deleteLater(); // its own signal may be what runs this
    if (question_)
      question_.release()->deleteLater(); // its own finished signal may be what runs this
    if (how != End::Finished)
      letGo();
    deleteLater();
    ended_(how); // last: it may delete this
  }

  // The store may still answer later, into the job: it stays until then.
  void letGo() {
    if (job_ == nullptr)
      return;
    job_->disconnect(this);
    job_->setAutoDelete(true);
    job_ = nullptr;
  }

  QPointer<QKeychain::Job> job_;
  Limits limits_;
  std::function<void(End)> ended_;
  bool done_ = false;
  QDBusServiceWatcher *owner_ = nullptr;
  QTimer glibPump_;
  QTimer check_;
  QElapsedTimer clock_;
  qint64 deadline_ = 0;
  int every_ = 0;
  std::optional<qint64> userAskedAt_;
  std::unique_ptr<QDBusPendingCallWatcher> question_;
};

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds answerLimit,
                                         std::chrono::milliseconds promptLimit)
    : service_(std::move(service)), answerLimit_(answerLimit), promptLimit_(promptLimit),
      jobs_(std::make_unique<QObject>()) {}

KeychainSecretStore::~KeychainSecretStore() {
  const Result closed{Status::Failed, {}, QStringLiteral("The secret store was closed before it answered")};
  if (runningReport_)
    runningReport_->end(closed);
  for (const Queued &job : queue_)
    if (job.report)
      job.report->end(closed);
}

void KeychainSecretStore::refuse(Status status, QString wording) {
  refused_ = status;
  refusedWording_ = std::move(wording);
}

void KeychainSecretStore::startRead(const QString &key, QObject *context, Report done) {
  enqueue({key, std::nullopt, new SecretJobReport(context, std::move(done))});
}

void KeychainSecretStore::startWrite(const QString &key, const QString &value, QObject *context, Report done) {
  enqueue({key, value, new SecretJobReport(context, std::move(done))});
}

void KeychainSecretStore::enqueue(Queued job) {
  queue_.push_back(std::move(job));
  startNext();
}

void KeychainSecretStore::finish(SecretJobReport *report, Result result) {
  if (report != nullptr)
    report->end(std::move(result));
}

void KeychainSecretStore::runEnded(SecretJobReport *report, Result result) {
  finish(report, std::move(result));
  running_ = false;
  runningReport_ = nullptr;
  startNext();
}

void KeychainSecretStore::startNext() {
  while (!running_ && !queue_.empty()) {
    Queued next = std::move(queue_.front());
    queue_.pop_front();
    QString why;
    if (refused_ != Status::Found) {
      finish(next.report, {refused_, {}, refusedWording_});
      continue;
    }
    if (!CanWait(&why)) {
      finish(next.report, {Status::Unavailable, {}, why});
      continue;
    }
    running_ = true;
    runningReport_ = next.report;

    QKeychain::Job *job = nullptr;
    if (next.value) {
      auto *write = new QKeychain::WritePasswordJob(service_);
      write->setTextData(*next.value);
      job = write;
    } else {
      job = new QKeychain::ReadPasswordJob(service_);
    }
    job->setInsecureFallback(false);
    job->setKey(next.key);
    SecretJobReport *report = next.report;
    const bool reading = !next.value;
    const QString key = next.key;
    auto *run = new KeychainRun(
        *job, {answerLimit_, promptLimit_},
        [this, job, report, reading, key](KeychainRun::End how) {
          switch (how) {
          case KeychainRun::End::NoAnswer:
            refuse(Status::Unavailable, QStringLiteral("The secret store did not answer within %1 seconds")
                                            .arg(static_cast<double>(answerLimit_.count()) / 1000.0));
            runEnded(report, {Status::NoAnswer, {}, refusedWording_});
            return;
          case KeychainRun::End::NotUnlocked:
            refuse(Status::Locked, QStringLiteral("The secret store was not unlocked within %1 seconds")
                                       .arg(static_cast<double>(promptLimit_.count()) / 1000.0));
            runEnded(report, {Status::Locked, {}, refusedWording_});
            return;
          case KeychainRun::End::ServiceGone:
            refuse(Status::Unavailable, QStringLiteral("The secret store stopped before it answered"));
            runEnded(report, {Status::Failed, {}, refusedWording_});
            return;
          case KeychainRun::End::Finished:
            break;
          }
          job->deleteLater(); // from its own finished signal
          const Outcome outcome = OutcomeOf(job->error());
          if (outcome == Outcome::Done) {
            runEnded(report, reading
                                 ? Result{Status::Found, static_cast<QKeychain::ReadPasswordJob *>(job)->textData(), {}}
                                 : Result{Status::Stored, {}, {}});
          } else if (outcome == Outcome::NoEntry && reading) {
            // A dismissed unlock prompt ends the read the same way.
            auto *question = new QDBusPendingCallWatcher(AskForLockedEntry(service_, key), jobs_.get());
            QObject::connect(question, &QDBusPendingCallWatcher::finished, jobs_.get(), [this, question, report] {
              question->deleteLater();
              if (HoldsLockedEntry(*question)) {
                refuse(Status::Locked, QStringLiteral("The secret store was not unlocked"));
                runEnded(report, {Status::Locked, {}, refusedWording_});
              } else {
                runEnded(report, {Status::Missing, {}, {}});
              }
            });
          } else {
            refuse(outcome == Outcome::Locked ? Status::Locked : Status::Unavailable, WordingOf(*job));
            runEnded(report, {refused_, {}, refusedWording_});
          }
        },
        jobs_.get());
    run->start();
  }
}

std::unique_ptr<SecretStore> CreateSystemSecretStore() { return std::make_unique<KeychainSecretStore>(); }

} // namespace velkrin
