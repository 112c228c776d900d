// The protected store against a real Secret Service. Run through
// scripts/with-secret-service.sh, which starts a private, unlocked one and
// sets VELKRIN_SECRET_SERVICE=1; without a working store the test skips,
// unless that variable promised one.

#include "platform/qt/KeychainSecretStore.h"

#include "SecretStoreStatusName.h"
#include "support/KeychainJobs.h"
#include "support/SecretStoreWaits.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>
#include <QtTest>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include <signal.h>

using velkrin::CreateSystemSecretStore;
using velkrin::KeychainSecretStore;
using velkrin::SecretStore;

using velkrin::testing::ReadAndWait;
using velkrin::testing::RunKeychainJob;
using velkrin::testing::StatusName;
using velkrin::testing::WriteAndWait;

namespace {

const QString kServerKey = QStringLiteral("ServerOptions/Password");
const QString kClientKey = QStringLiteral("ClientOptions/Password");

bool StorePromised() { return qEnvironmentVariable("VELKRIN_SECRET_SERVICE") == QLatin1String("1"); }

QString UniqueService() {
  return QStringLiteral("Velkrin Launcher test %1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// What the store itself holds under service and key, read without
// KeychainSecretStore.
struct RawEntry {
  QKeychain::Error error;
  QString text;
};

RawEntry ReadRaw(const QString &service, const QString &key) {
  QKeychain::ReadPasswordJob job(service);
  job.setKey(key);
  RunKeychainJob(job);
  return {job.error(), job.textData()};
}

void DeleteRaw(const QString &service, const QString &key) {
  QKeychain::DeletePasswordJob job(service);
  job.setKey(key);
  RunKeychainJob(job);
}

} // namespace

class SecretStoreTest : public QObject {
  Q_OBJECT

private:
  QString service_;
  bool storeWorks_ = false;
  // Entries this run wrote, removed at the end so that a run in a desktop
  // session leaves nothing behind in the user's keyring.
  std::vector<std::pair<QString, QString>> written_;

  bool writeValue(SecretStore &store, const QString &service, const QString &key, const QString &value) {
    written_.emplace_back(service, key);
    QString error;
    const bool stored = WriteAndWait(store, key, value, &error);
    if (!stored)
      qWarning("write of %s failed: %s", qPrintable(key), qPrintable(error));
    return stored;
  }

private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsSet("QT_NO_GLIB") ||
                 !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"),
             "QT_NO_GLIB is meant to run this test without GLib's event dispatcher");
    service_ = UniqueService();
    KeychainSecretStore probe(service_);
    const QString probeKey = QStringLiteral("Probe/Password");
    written_.emplace_back(service_, probeKey);
    QString error;
    storeWorks_ = WriteAndWait(probe, probeKey, QStringLiteral("probe"), &error);
    if (storeWorks_) {
      const SecretStore::ReadResult back = ReadAndWait(probe, probeKey);
      storeWorks_ = back.status == SecretStore::Status::Found && back.value == QLatin1String("probe");
      if (!storeWorks_)
        error = QStringLiteral("a written value read back as %1: %2").arg(StatusName(back.status), back.error);
    }
    if (!storeWorks_) {
      if (StorePromised())
        QFAIL(qPrintable(QStringLiteral("VELKRIN_SECRET_SERVICE=1 promised a Secret Service, but it does not work: ") +
                         error));
      QSKIP(qPrintable(QStringLiteral("no working secret store in this session "
                                      "(run the tests through scripts/with-secret-service.sh): ") +
                       error));
    }
  }

  void cleanupTestCase() {
    if (!storeWorks_)
      return;
    for (const auto &[service, key] : written_)
      DeleteRaw(service, key);
  }

  // The two passwords live under their own keys and outlive the object that
  // wrote them: a second store object (as in the next launcher run) reads
  // each back.
  void bothPasswordsRoundTripThroughAFreshStore() {
    {
      KeychainSecretStore writer(service_);
      QVERIFY(writeValue(writer, service_, kServerKey, QStringLiteral("server secret")));
      QVERIFY(writeValue(writer, service_, kClientKey, QStringLiteral("client secret")));
    }

    KeychainSecretStore reader(service_);
    QElapsedTimer timer;
    timer.start();
    const SecretStore::ReadResult server = ReadAndWait(reader, kServerKey);
    const qint64 readMs = timer.elapsed();
    const SecretStore::ReadResult client = ReadAndWait(reader, kClientKey);
    qInfo("a read from the real store took %lld ms", static_cast<long long>(readMs));

    QCOMPARE(StatusName(server.status), "Found");
    QCOMPARE(server.value, QStringLiteral("server secret"));
    QVERIFY(server.error.isEmpty());
    QCOMPARE(StatusName(client.status), "Found");
    QCOMPARE(client.value, QStringLiteral("client secret"));
  }

  // Values come back as typed, and the store holds them as the same
  // Unicode text, which other tools show as typed; letters outside
  // Windows-1251 are no exception.
  void valuesRoundTripAsText_data() {
    QTest::addColumn<QString>("unicode");
    QTest::newRow("Russian") << QStringLiteral("Пароль сервера №5 — ёЁ «Щ»");
    QTest::newRow("outside Windows-1251") << QStringLiteral("mot de passe é, ł, 密码, 🔑");
    QTest::newRow("punctuation and spaces") << QStringLiteral(" p@ss w0rd;=\"'\\%$ ");
    QTest::newRow("empty") << QString();
    QTest::newRow("long") << QStringLiteral("Длинный-пароль-").repeated(40);
  }

  void valuesRoundTripAsText() {
    QFETCH(QString, unicode);
    KeychainSecretStore store(service_);
    QVERIFY(writeValue(store, service_, kServerKey, unicode));

    KeychainSecretStore fresh(service_);
    const SecretStore::ReadResult back = ReadAndWait(fresh, kServerKey);
    QCOMPARE(StatusName(back.status), "Found");
    QCOMPARE(back.value, unicode);

    const RawEntry raw = ReadRaw(service_, kServerKey);
    QCOMPARE(raw.error, QKeychain::NoError);
    QCOMPARE(raw.text, unicode);
  }

  void overwriteReplacesTheValue() {
    KeychainSecretStore store(service_);
    QVERIFY(writeValue(store, service_, kClientKey, QStringLiteral("старый")));
    QVERIFY(writeValue(store, service_, kClientKey, QStringLiteral("новый")));
    QVERIFY(writeValue(store, service_, kServerKey, QStringLiteral("other key")));

    KeychainSecretStore fresh(service_);
    const SecretStore::ReadResult back = ReadAndWait(fresh, kClientKey);
    QCOMPARE(StatusName(back.status), "Found");
    QCOMPARE(back.value, QStringLiteral("новый"));
  }

  // A working store without an entry says Missing, not Unavailable: the
  // caller then falls back to a clear-text value from the settings file.
  void keyNeverWrittenIsMissing() {
    KeychainSecretStore fresh(UniqueService());
    for (const QString &key : {kServerKey, kClientKey}) {
      const SecretStore::ReadResult result = ReadAndWait(fresh, key);
      QCOMPARE(StatusName(result.status), "Missing");
      QVERIFY(result.value.isEmpty());
      QVERIFY(result.error.isEmpty());
    }

    KeychainSecretStore own(service_);
    const SecretStore::ReadResult neverWritten = ReadAndWait(own, QStringLiteral("ServerOptions/NeverWritten"));
    QCOMPARE(StatusName(neverWritten.status), "Missing");
    // A Missing answer is no failure: the same object still reads what is there.
    QVERIFY(writeValue(own, service_, kServerKey, QStringLiteral("still works")));
    QCOMPARE(StatusName(ReadAndWait(own, kServerKey).status), "Found");
  }

  void servicesDoNotSeeEachOther() {
    KeychainSecretStore mine(service_);
    QVERIFY(writeValue(mine, service_, kServerKey, QStringLiteral("mine")));
    const QString otherService = service_ + QStringLiteral(" other");
    KeychainSecretStore other(otherService);
    QCOMPARE(StatusName(ReadAndWait(other, kServerKey).status), "Missing");
    QVERIFY(writeValue(other, otherService, kServerKey, QStringLiteral("theirs")));
    QCOMPARE(ReadAndWait(mine, kServerKey).value, QStringLiteral("mine"));
  }

  // The jobs: each reports once, from the event loop and never inside the
  // call that started it, in the order they were started; a report whose
  // context has gone is dropped, and its job still runs.
  void jobsReportInOrderFromTheEventLoop() {
    const QString service = UniqueService();
    KeychainSecretStore store(service);
    written_.emplace_back(service, kServerKey);
    QObject context;
    std::vector<QString> reports;
    bool starting = true;
    bool reportedWhileStarting = false;
    const auto record = [&](const char *what) {
      return [&, what](const SecretStore::Result &result) {
        reportedWhileStarting = reportedWhileStarting || starting;
        reports.push_back(QStringLiteral("%1 %2 %3").arg(what, StatusName(result.status), result.value));
      };
    };
    store.startWrite(kServerKey, QStringLiteral("первый"), &context, record("write"));
    {
      QObject gone;
      store.startWrite(kServerKey, QStringLiteral("второй"), &gone, record("dropped"));
    }
    store.startRead(kServerKey, &context, record("read"));
    store.startRead(kClientKey, &context, record("other"));
    starting = false;
    QVERIFY(reports.empty());
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), size_t(3), 10000);
    QVERIFY(!reportedWhileStarting);
    QCOMPARE(reports, (std::vector<QString>{QStringLiteral("write Stored "), QStringLiteral("read Found второй"),
                                            QStringLiteral("other Missing ")}));
    QTest::qWait(200);
    QCOMPARE(reports.size(), size_t(3));
  }

  // A store whose daemon has stopped (not ended: its bus name stays) never
  // answers. The launcher used to wait the bus's own 25 seconds per read;
  // now it gives up after its limit, once, and does not ask again. This
  // stops the store everyone in this session uses, so it runs only where
  // VELKRIN_STOP_THE_STORE=1 says that nobody else does (a test of its own).
  void aStoreThatStopsAnsweringIsGivenUpWithinTheLimit() {
    if (qEnvironmentVariable("VELKRIN_STOP_THE_STORE") != QLatin1String("1"))
      QSKIP("stops the session's Secret Service; runs alone, with VELKRIN_STOP_THE_STORE=1");
    QProcess owner;
    owner.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                 QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                 QStringLiteral("string:org.freedesktop.secrets")});
    QVERIFY(owner.waitForFinished(10000));
    const QStringList reply = QString::fromLatin1(owner.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    const pid_t daemon = reply.isEmpty() ? 0 : static_cast<pid_t>(reply.last().toLongLong());
    QVERIFY2(daemon > 0, qPrintable(reply.join(QLatin1Char(' '))));

    KeychainSecretStore store(service_, std::chrono::milliseconds(1000));
    QVERIFY(writeValue(store, service_, kServerKey, QStringLiteral("before the stop")));
    QCOMPARE(::kill(daemon, SIGSTOP), 0);
    struct Resume {
      pid_t pid;
      ~Resume() { ::kill(pid, SIGCONT); }
    } resume{daemon};

    QElapsedTimer timer;
    timer.start();
    const SecretStore::ReadResult read = ReadAndWait(store, kServerKey);
    const qint64 readMs = timer.elapsed();
    QCOMPARE(StatusName(read.status), "NoAnswer");
    QVERIFY2(readMs >= 900 && readMs < 4000, qPrintable(QString::number(readMs)));
    QVERIFY(!read.error.isEmpty());
    // Asked no more: the second key and a write come back at once.
    timer.restart();
    QCOMPARE(StatusName(ReadAndWait(store, kClientKey).status), "Unavailable");
    QString error;
    QVERIFY(!WriteAndWait(store, kClientKey, QStringLiteral("x"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));

    // The store answers the given-up read once it runs again; the job that
    // waited for it goes away then.
    ::kill(daemon, SIGCONT);
    QTest::qWait(1500);
    QCOMPARE(ReadRaw(service_, kServerKey).text, QStringLiteral("before the stop"));
  }

  // The launcher's store keeps the passwords under "Velkrin Launcher" and
  // the two keys of the settings file. This writes under the real service
  // name, so it runs only inside the private store.
  void launcherStoreUsesTheLauncherServiceName() {
    if (!StorePromised())
      QSKIP("writes under the launcher's own service name; runs only under scripts/with-secret-service.sh");
    const QString launcherService = QStringLiteral("Velkrin Launcher");
    std::unique_ptr<SecretStore> store = CreateSystemSecretStore();
    QVERIFY(writeValue(*store, launcherService, kServerKey, QStringLiteral("сервер")));
    QVERIFY(writeValue(*store, launcherService, kClientKey, QStringLiteral("клиент")));

    const RawEntry server = ReadRaw(launcherService, kServerKey);
    QCOMPARE(server.error, QKeychain::NoError);
    QCOMPARE(server.text, QStringLiteral("сервер"));
    const RawEntry client = ReadRaw(launcherService, kClientKey);
    QCOMPARE(client.error, QKeychain::NoError);
    QCOMPARE(client.text, QStringLiteral("клиент"));
  }
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "SecretStoreTest.moc"
