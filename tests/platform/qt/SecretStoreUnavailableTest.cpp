// The protected store where there is none: this process cannot reach any
// D-Bus session, so there is no Secret Service (nor KWallet). Reading must
// say Unavailable and writing must fail, both at once rather than after a
// timeout, since the launcher does this on its UI thread while it starts
// and closes.
//
// VELKRIN_NO_BUS chooses how the session is taken away before anything
// touches D-Bus: "nowhere" (the default) points DBUS_SESSION_BUS_ADDRESS at
// a socket that does not exist; "unset" removes the address, the runtime
// folder's bus and the X display, so that nothing can find or start a bus.

#include "platform/qt/KeychainSecretStore.h"

#include "SecretStoreStatusName.h"
#include "support/KeychainJobs.h"
#include "support/SecretStoreWaits.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>
#include <qt6keychain/keychain.h>

#include <cstdio>
#include <memory>
#include <vector>

using velkrin::KeychainSecretStore;
using velkrin::SecretStore;

using velkrin::testing::ReadAndWait;
using velkrin::testing::RunKeychainJob;
using velkrin::testing::StatusName;
using velkrin::testing::WriteAndWait;

namespace {

constexpr qint64 kPromptMs = 1000;

// A quit, posted before anything else is: the next event loop to run ends
// with it, as when the window closes and takes the application with it.
void QueueAQuit() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// The session this process was started in, before main() took it away.
QByteArray &realSessionAddress() {
  static QByteArray address;
  return address;
}

} // namespace

class SecretStoreUnavailableTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsSet("QT_NO_GLIB") ||
                 !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"),
             "QT_NO_GLIB is meant to run this test without GLib's event dispatcher");
  }

  // Listed first so that the first read of the process, which also finds
  // and loads QtKeychain's back end, is the one measured here.
  void readSaysUnavailableAtOnce_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("server") << QStringLiteral("ServerOptions/Password");
    QTest::newRow("client") << QStringLiteral("ClientOptions/Password");
  }

  void readSaysUnavailableAtOnce() {
    QFETCH(QString, key);
    KeychainSecretStore store(QStringLiteral("Velkrin Launcher test"));
    QElapsedTimer timer;
    timer.start();
    const SecretStore::ReadResult result = ReadAndWait(store, key);
    const qint64 ms = timer.elapsed();
    qInfo("read without a store: %lld ms (%s)", static_cast<long long>(ms), qPrintable(result.error));

    QCOMPARE(StatusName(result.status), "Unavailable");
    QVERIFY(result.value.isEmpty());
    QVERIFY2(!result.error.isEmpty(), "the store's wording is kept for the user");
    QVERIFY2(ms < kPromptMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
  }

  void writeFailsAtOnce_data() {
    QTest::addColumn<bool>("withErrorText");
    QTest::newRow("with wording") << true;
    QTest::newRow("no wording wanted") << false;
  }

  void writeFailsAtOnce() {
    QFETCH(bool, withErrorText);
    KeychainSecretStore store(QStringLiteral("Velkrin Launcher test"));
    QString error;
    QElapsedTimer timer;
    timer.start();
    const bool stored =
        WriteAndWait(store, QStringLiteral("ServerOptions/Password"), "secret", withErrorText ? &error : nullptr);
    const qint64 ms = timer.elapsed();
    qInfo("write without a store: %lld ms (%s)", static_cast<long long>(ms), qPrintable(error));

    QVERIFY(!stored);
    QCOMPARE(error.isEmpty(), !withErrorText);
    QVERIFY2(ms < kPromptMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
  }

  // The launcher's sequence: start-up reads both keys, close writes both,
  // all on one store object. Together they stay well under a second.
  void wholeSequenceStaysQuick() {
    std::unique_ptr<SecretStore> store = velkrin::CreateSystemSecretStore();
    QElapsedTimer timer;
    timer.start();
    const SecretStore::ReadResult server = ReadAndWait(*store, QStringLiteral("ServerOptions/Password"));
    const SecretStore::ReadResult client = ReadAndWait(*store, QStringLiteral("ClientOptions/Password"));
    QString serverError;
    QString clientError;
    const bool serverStored = WriteAndWait(*store, QStringLiteral("ServerOptions/Password"), "a", &serverError);
    const bool clientStored = WriteAndWait(*store, QStringLiteral("ClientOptions/Password"), "b", &clientError);
    const qint64 ms = timer.elapsed();
    qInfo("two reads and two writes without a store: %lld ms", static_cast<long long>(ms));

    QCOMPARE(StatusName(server.status), "Unavailable");
    QCOMPARE(StatusName(client.status), "Unavailable");
    QVERIFY(!serverStored);
    QVERIFY(!clientStored);
    QVERIFY(!serverError.isEmpty());
    QVERIFY(!clientError.isEmpty());
    QVERIFY2(ms < kPromptMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
  }

  // A write started, then the application's main loop ends before the
  // store has answered (the window closed while the store was slow or its
  // unlock prompt was up). The job reports then, once, and not as stored:
  // an unfinished job is no success, or the close would take the password
  // for remembered. And never from inside the call that started it.
  void aJobEndedByAQuitReportsFailed() {
    KeychainSecretStore store(QStringLiteral("Velkrin Launcher test"));
    QObject context;
    std::vector<SecretStore::Result> reports;
    bool starting = true;
    bool reportedWhileStarting = false;
    QueueAQuit();
    store.startWrite(QStringLiteral("ServerOptions/Password"), QStringLiteral("secret"), &context,
                     [&](const SecretStore::Result &result) {
                       reportedWhileStarting = reportedWhileStarting || starting;
                       reports.push_back(result);
                     });
    starting = false;
    QCoreApplication::exec();
    QVERIFY(!reportedWhileStarting);
    QCOMPARE(reports.size(), size_t(1));
    QCOMPARE(StatusName(reports[0].status), "Failed");
    QVERIFY(!reports[0].error.isEmpty());
    // Nothing more comes once the loop runs again.
    QTest::qWait(200);
    QCOMPARE(reports.size(), size_t(1));
  }

  // Last, since it gives the process its session back: under
  // scripts/with-secret-service.sh the private store is there again for a
  // new store object, while the object that found no store keeps saying so
  // without asking again.
  void aStoreFoundUnavailableStaysUnavailable() {
    if (realSessionAddress().isEmpty() || qEnvironmentVariable("VELKRIN_SECRET_SERVICE") != QLatin1String("1"))
      QSKIP("needs the private store of scripts/with-secret-service.sh");
    const QString key = QStringLiteral("ServerOptions/Password");
    const QString service =
        QStringLiteral("Velkrin Launcher test %1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    KeychainSecretStore early(service);
    const SecretStore::ReadResult before = ReadAndWait(early, key);
    QCOMPARE(StatusName(before.status), "Unavailable");

    qputenv("DBUS_SESSION_BUS_ADDRESS", realSessionAddress());
    // GLib may still hand out the failed connection for a moment; new store
    // objects reach the store once it lets go.
    QString error;
    bool stored = false;
    QElapsedTimer timer;
    timer.start();
    while (!stored && timer.elapsed() < 5000) {
      KeychainSecretStore fresh(service);
      stored = WriteAndWait(fresh, key, QStringLiteral("now there"), &error);
      if (!stored)
        QTest::qWait(50);
    }
    QVERIFY2(stored, qPrintable(error));
    KeychainSecretStore later(service);
    QCOMPARE(StatusName(ReadAndWait(later, key).status), "Found");

    const SecretStore::ReadResult after = ReadAndWait(early, key);
    QCOMPARE(StatusName(after.status), "Unavailable");
    QCOMPARE(after.error, before.error);
    QVERIFY(!WriteAndWait(early, key, "not taken", &error));
    QCOMPARE(error, before.error);
    QCOMPARE(ReadAndWait(later, key).value, QStringLiteral("now there"));

    QKeychain::DeletePasswordJob cleanup(service);
    cleanup.setKey(key);
    RunKeychainJob(cleanup);
  }
};

int main(int argc, char **argv) {
  // Before anything in the process touches D-Bus.
  realSessionAddress() = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  QTemporaryDir emptyRuntime;
  if (qEnvironmentVariable("VELKRIN_NO_BUS") == QLatin1String("unset")) {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    if (!emptyRuntime.isValid()) {
      (void)std::fputs("cannot make an empty runtime folder\n", stderr); // the exit status says it too
      return 1;
    }
    QFile::setPermissions(emptyRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(emptyRuntime.path()));
  } else {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velkrin-no-session-bus");
  }
  QCoreApplication app(argc, argv);
  SecretStoreUnavailableTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "SecretStoreUnavailableTest.moc"
