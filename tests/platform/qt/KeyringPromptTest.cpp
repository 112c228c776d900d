// The real gnome-keyring, locked, whose unlock prompt (gcr-prompter) never
// gets its answer: the player leaves it up, or its daemon dies while it is
// up (the prompt vanishes, D-Bus starts a new daemon, locked, on the next
// call, and libsecret never ends the job it had given the old one). The
// store's job must end all the same, with a status, and the event loop must
// keep running meanwhile.
//
// Runs under scripts/with-keyring-prompt.sh (an X display, a private Secret
// Service, the keyring's password); elsewhere it skips. Once a job has been
// given up, QtKeychain runs no other job in the process until it ends, so
// each case runs in a process and a Secret Service of its own (one test
// each in CTest).

#include "platform/qt/KeychainSecretStore.h"

#include "SecretStoreStatusName.h"
#include "support/KeyringPrompt.h"
#include "support/SecretStoreWaits.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <optional>

#include <signal.h>

using velkrin::KeychainSecretStore;
using velkrin::SecretStore;
using velkrin::testing::kSecrets;
using velkrin::testing::LockTheKeyring;
using velkrin::testing::PromptWindow;
using velkrin::testing::StatusName;
using velkrin::testing::WriteAndWait;

namespace {

const QString kService = QStringLiteral("Velkrin Launcher test");
const QString kKey = QStringLiteral("ServerOptions/Password");

// How a job may end when the daemon dies under it: mostly Failed (the
// daemon left the bus while the job waited for the prompt); Unavailable or
// Locked when libsecret saw the death first, as an error or as an entry
// the new, locked daemon holds. Never as an answer: not Found, not Stored,
// and not Missing, which would take a stored key for a new one.
bool EndedUnanswered(SecretStore::Status status) {
  return status == SecretStore::Status::Failed || status == SecretStore::Status::Unavailable ||
         status == SecretStore::Status::Locked;
}

// Watches for the prompt from the event loop and, once it shows, kills the
// daemon that asked for it; then counts the event loop's turns until the
// test stops it.
class DaemonKiller {
public:
  DaemonKiller() {
    poll_.setInterval(100);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (killed_ || PromptWindow().isEmpty())
        return;
      const auto pid = QDBusConnection::sessionBus().interface()->servicePid(kSecrets);
      if (!pid.isValid() || pid.value() == 0) {
        qWarning("the Secret Service's process is unknown: %s", qPrintable(pid.error().message()));
        return;
      }
      killed_ = ::kill(static_cast<pid_t>(pid.value()), SIGKILL) == 0;
    });
    poll_.start();
    ticker_.setInterval(20);
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
      if (killed_)
        ++ticksAfterTheKill_;
    });
    ticker_.start();
  }

  // The daemon D-Bus started in place of the killed one would outlive the
  // test's session, and with it whatever output it holds open.
  ~DaemonKiller() {
    const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!killed_ || !bus->isServiceRegistered(kSecrets))
      return;
    const auto pid = bus->servicePid(kSecrets);
    if (pid.isValid() && pid.value() != 0)
      ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
  }
  DaemonKiller(const DaemonKiller &) = delete;
  DaemonKiller &operator=(const DaemonKiller &) = delete;

  bool killed() const { return killed_; }
  int ticksAfterTheKill() const { return ticksAfterTheKill_; }

private:
  QTimer poll_;
  QTimer ticker_;
  bool killed_ = false;
  int ticksAfterTheKill_ = 0;
};

} // namespace

class KeyringPromptTest : public QObject {
  Q_OBJECT

  // The value in the keyring, then the keyring locked.
  static bool storeAndLock() {
    QString error;
    KeychainSecretStore store(kService);
    if (!WriteAndWait(store, kKey, QStringLiteral("stored"), &error)) {
      qWarning("the first write failed: %s", qPrintable(error));
      return false;
    }
    return LockTheKeyring();
  }

  // A job started on a locked keyring whose daemon is killed under its
  // prompt: it reports once, Failed, from the event loop, which keeps
  // running meanwhile; the store then answers at once.
  static void jobEndsWhenTheDaemonDies(bool writing) {
    QVERIFY(storeAndLock());
    KeychainSecretStore store(kService);
    QObject context;
    std::optional<SecretStore::Result> report;
    int reports = 0;
    const auto done = [&](const SecretStore::Result &result) {
      report = result;
      ++reports;
    };
    DaemonKiller killer;
    if (writing)
      store.startWrite(kKey, QStringLiteral("typed"), &context, done);
    else
      store.startRead(kKey, &context, done);
    QVERIFY(!report);
    // Long after any limit the store has for an answer: the prompt stays
    // up for as long as the player takes.
    QTRY_VERIFY_WITH_TIMEOUT(report.has_value(), 60000);
    QVERIFY2(killer.killed(), "the keyring never asked, or its daemon was not killed");
    QVERIFY2(EndedUnanswered(report->status), StatusName(report->status));
    QVERIFY(!report->error.isEmpty());
    QVERIFY2(killer.ticksAfterTheKill() > 0, "the event loop stood still");
    QTRY_VERIFY_WITH_TIMEOUT(PromptWindow().isEmpty(), 10000);

    // The daemon that took over knows nothing of the job; the store is not
    // asked again, and says so at once.
    std::optional<SecretStore::Result> later;
    store.startRead(QStringLiteral("ClientOptions/Password"), &context,
                    [&](const SecretStore::Result &result) { later = result; });
    QTRY_VERIFY_WITH_TIMEOUT(later.has_value(), 1000);
    QVERIFY2(later->status == SecretStore::Status::Unavailable || later->status == SecretStore::Status::Locked,
             StatusName(later->status));
    QCOMPARE(reports, 1);
  }

private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("VELKRIN_KEYRING_PASSWORD") || qEnvironmentVariableIsEmpty("DISPLAY"))
      QSKIP("needs a locked keyring and its prompt: run under scripts/with-keyring-prompt.sh");
    QVERIFY2(QFile::exists(QStringLiteral("/usr/libexec/gcr-prompter")), "GNOME's prompt (package gcr) is missing");
  }

  // The start's read of a remembered password.
  void aReadEndsWhenTheDaemonDies() { jobEndsWhenTheDaemonDies(false); }

  // The close's write of a typed one: not stored, and said so.
  void aWriteEndsWhenTheDaemonDies() { jobEndsWhenTheDaemonDies(true); }

  // A prompt the player leaves up ends the job after the store's limit for
  // it, Locked: the store asked to be unlocked, and was not.
  void anUnansweredPromptEndsTheJob() {
    QVERIFY(storeAndLock());
    const std::chrono::milliseconds promptLimit(3000);
    KeychainSecretStore store(kService, std::chrono::milliseconds(1000), promptLimit);
    QObject context;
    std::optional<SecretStore::Result> report;
    bool prompted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { prompted = prompted || !PromptWindow().isEmpty(); });
    poll.start(100);
    QElapsedTimer clock;
    clock.start();
    store.startRead(kKey, &context, [&](const SecretStore::Result &result) { report = result; });
    QTRY_VERIFY_WITH_TIMEOUT(report.has_value(), 60000);
    QVERIFY2(prompted, "the keyring never asked");
    QCOMPARE(StatusName(report->status), "Locked");
    QVERIFY(!report->error.isEmpty());
    QVERIFY(clock.elapsed() >= promptLimit.count());
    QVERIFY(store.leftLocked());
  }
};

QTEST_GUILESS_MAIN(KeyringPromptTest)
#include "KeyringPromptTest.moc"
