// The launcher's window on Windows with the system's own program start
// (the shell), its own credential store and real files: what a player's
// clicks lead to. Runs under Wine on the windows platform plugin, with a
// Russian ANSI code page (1251) and OEM code page (866). A probe program
// (StartProbe.cpp) stands in for the game and for its unpacking tool and
// reports the folder it was started in and the command line it got.

#include "support/MainWindowHarness.h"
#include "support/RecordingProgram.h"
#include "support/Utf8.h"

#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/qt/CredentialSecretStore.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <windows.h>

#include <wincred.h>

#include <memory>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

QString probeProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/velkrin_start_probe.exe"); }

// The probe's report: the working folder (without a final backslash) and the
// parameter part of its command line.
struct Report {
  QString folder;
  QString parameters;
};

Report waitForReport(const QString &folder) {
  const QString file = folder + QStringLiteral("/started.txt");
  const std::optional<std::string> bytes =
      test::WaitForFile(PathFromText(file), std::chrono::seconds(30),
                        [](std::chrono::milliseconds time) { QTest::qWait(static_cast<int>(time.count())); });
  if (!bytes)
    return {QStringLiteral("(nothing started)"), {}};
  const QStringList lines = QString::fromStdString(*bytes).split(QLatin1Char('\n'));
  QFile::remove(file);
  QString started = lines.value(0);
  if (started.endsWith(QLatin1Char('\\')))
    started.chop(1);
  return {started, lines.value(1)};
}

QString nativeFolder(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

class LauncherOnWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ProgramStarter> shell_ = CreateSystemProgramStarter();
  QTemporaryDir games_;

  // A game folder holding the probe under the given program name.
  QString gameFolder(const QString &name, const QString &program) {
    const QString folder = games_.filePath(name);
    QDir().mkpath(folder);
    QFile::remove(folder + QLatin1Char('/') + program);
    if (!QFile::copy(probeProgram(), folder + QLatin1Char('/') + program))
      qWarning("could not copy the probe");
    return folder;
  }

private slots:
  void initTestCase() {
    QCOMPARE(GetACP(), 1251u);
    QCOMPARE(GetOEMCP(), 866u);
    QVERIFY(QFile::exists(probeProgram()));
  }

  void windowHasItsTitleAndClientArea() {
    MainWindowHarness h;
    TfrmMain &window = h.start();
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    wchar_t title[128] = {};
    GetWindowTextW(hwnd, title, 128);
    QCOMPARE(QString::fromWCharArray(title), QStringLiteral("Launcher Velkrin Build 2215"));
    RECT client{};
    QVERIFY(GetClientRect(hwnd, &client));
    QCOMPARE(client.right - client.left, 685);
    QCOMPARE(client.bottom - client.top, 277);
    // Fixed size: no maximize box, no sizing border.
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    QVERIFY(!(style & WS_MAXIMIZEBOX));
    QVERIFY(!(style & WS_THICKFRAME));
    QVERIFY(style & WS_MINIMIZEBOX);
  }

  void runButtonsStartTheGameThroughTheShell_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("server") << QStringLiteral("bRunServer")
                            << u("-noprefetch-ltx user_net.ltx -external -nocache -start "
                                 "Server(mp_exp_bath/Deathmatch/hname=Сервер Ёж//maxplayers=8/rpfrz=5/ans=1/vote=1/"
                                 "anslen=5/dmbi=1/estime=9:0/etimef=1.0) client(localhost/name=Игрок Ёж)");
    QTest::newRow("client") << QStringLiteral("bRunClient")
                            << u("-noprefetch-ltx user_net.ltx -external -nocache -start "
                                 "Server(mp_exp_bath/Deathmatch/estime=9:0/etimef=1.0) "
                                 "client(127.0.0.1/port=5445/name=Игрок Ёжпароль)");
    QTest::newRow("single") << QStringLiteral("bRunSingle")
                            << u("-noprefetch-ltx user_net.ltx -external -nocache -start "
                                 "Server(testers_mp_railroad/single)client(localhost/name=player)");
  }

  void runButtonsStartTheGameThroughTheShell() {
    QFETCH(QString, button);
    QFETCH(QString, parameters);
    const QString game = gameFolder(u("Игры Velkrin"), QStringLiteral("xr_3da.exe"));

    MainWindowHarness h;
    h.copyShippedLanguages();
    h.starter = shell_.get();
    h.start();
    h.find<QLineEdit>("ePath")->setText(nativeFolder(game));
    h.find<QLineEdit>("ePlayerNameServer")->setText(u("Игрок Ёж"));
    h.find<QLineEdit>("ePlayerNameClient")->setText(u("Игрок Ёж"));
    h.find<QLineEdit>("eServerName")->setText(u("Сервер Ёж"));
    h.find<QLineEdit>("ePasswordClient")->setText(u("пароль"));
    h.find<QPushButton>(button.toLatin1().constData())->click();

    const Report report = waitForReport(game);
    QCOMPARE(report.folder, nativeFolder(game));
    QCOMPARE(report.parameters, parameters);
    QVERIFY(h.boxes.boxes.empty());
  }

  // Unpack.bat is read by the command interpreter in the OEM code page; the
  // tool must get the folders as they were typed, blanks, & ^ % and Russian
  // letters included. (A game folder named with a %VARIABLE% of the
  // environment cannot hold a batch file at all: the command interpreter
  // that the shell starts for it expands the name in the file's path.)
  void unpackStartsTheToolWithTheFoldersAsTyped() {
    const QString game = gameFolder(u("Игры & ^ 100%"), QStringLiteral("xrCompress.exe"));
    const QString out = u("D:\\Распаковка & ^ %x% ё");

    MainWindowHarness h;
    h.copyShippedLanguages();
    h.starter = shell_.get();
    h.start();
    h.find<QLineEdit>("ePath")->setText(nativeFolder(game));
    h.find<QLineEdit>("ePathExtract")->setText(out);
    h.find<QPushButton>("bUnpack")->click();
    QVERIFY(h.boxes.boxes.empty());

    const Report report = waitForReport(game);
    QCOMPARE(report.folder, nativeFolder(game));
    // Both folders hold a blank, so each is written in quotes.
    QCOMPARE(report.parameters,
             QStringLiteral("-diff \"%1\" \"%1\\gamedata\" -out \"%2\" pause").arg(nativeFolder(game), out));
  }

  // A folder name with a letter the OEM code page lacks cannot reach the tool
  // through the batch file: the launcher says so and starts nothing.
  void unpackRefusesAFolderTheCommandInterpreterCannotRead() {
    const QString game = gameFolder(u("Jeux é"), QStringLiteral("xrCompress.exe"));
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.starter = shell_.get();
    h.start();
    h.find<QLineEdit>("ePath")->setText(nativeFolder(game));
    h.find<QLineEdit>("ePathExtract")->setText(QStringLiteral("D:\\out"));
    h.find<QPushButton>("bUnpack")->click();
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes.front().kind, QStringLiteral("error"));
    QVERIFY(h.boxes.boxes.front().text.contains(QStringLiteral("866")));
    QVERIFY(!QFile::exists(game + QStringLiteral("/Unpack.bat")));
  }

  void passwordsLiveInTheCredentialStore() {
    const QString service = QStringLiteral("Velkrin Launcher test %1").arg(GetCurrentProcessId());
    CredentialSecretStore store(service);
    MainWindowHarness h;
    h.secrets = &store;
    h.start();
    h.find<QLineEdit>("ePasswordServer")->setText(u("тайна 1"));
    h.find<QLineEdit>("ePasswordClient")->setText(QStringLiteral("client pw"));
    h.closeWindow();

    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY(file.contains("[ServerOptions]"));
    QVERIFY(!file.toLower().contains("password"));

    PCREDENTIALW credential = nullptr;
    const std::wstring target = (service + QStringLiteral("/ServerOptions/Password")).toStdWString();
    QVERIFY(CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential));
    CredFree(credential);

    // The next start has them back, from a store object of its own.
    CredentialSecretStore later(service);
    h.secrets = &later;
    h.start();
    QTRY_COMPARE(h.find<QLineEdit>("ePasswordServer")->text(), u("тайна 1"));
    QCOMPARE(h.find<QLineEdit>("ePasswordClient")->text(), QStringLiteral("client pw"));
    h.closeWindow();

    QVERIFY(later.remove(QStringLiteral("ServerOptions/Password")));
    QVERIFY(later.remove(QStringLiteral("ClientOptions/Password")));
    QCOMPARE(later.read(QStringLiteral("ServerOptions/Password")).status, SecretStore::Status::Missing);
  }

  // The Credential Manager answers at once, but its jobs report as every
  // store's do: later, from the event loop, in the order they were started,
  // and not at all once their context has gone.
  void credentialJobsReportFromTheEventLoop() {
    const QString service = QStringLiteral("Velkrin Launcher jobs test %1").arg(GetCurrentProcessId());
    const QString key = QStringLiteral("ServerOptions/Password");
    CredentialSecretStore store(service);
    QObject context;
    QStringList reports;
    const auto record = [&](const char *what) {
      return [&, what](const SecretStore::Result &result) {
        reports.append(QStringLiteral("%1 %2 %3").arg(what).arg(static_cast<int>(result.status)).arg(result.value));
      };
    };
    store.startWrite(key, u("тайна"), &context, record("write"));
    {
      QObject gone;
      store.startWrite(key, QStringLiteral("second"), &gone, record("dropped"));
    }
    store.startRead(key, &context, record("read"));
    QVERIFY2(reports.isEmpty(), "reported inside the call that started the job");
    QTRY_COMPARE(reports.size(), 2);
    QCOMPARE(reports,
             (QStringList{QStringLiteral("write %1 ").arg(static_cast<int>(SecretStore::Status::Stored)),
                          QStringLiteral("read %1 second").arg(static_cast<int>(SecretStore::Status::Found))}));
    QVERIFY(store.remove(key));
  }

  // The Credential Manager keeps at most 2,560 bytes: 1,280 UTF-16 units (Wine
  // keeps any number). A longer password is not remembered, the close says
  // why, and the next start has no password at all: neither a cut one nor
  // the one the player replaced.
  void aPasswordLongerThanTheCredentialManagerKeepsIsNotRemembered() {
    const QString service = QStringLiteral("Velkrin Launcher long %1").arg(GetCurrentProcessId());
    CredentialSecretStore store(service);
    QString error;
    QVERIFY(store.write(QStringLiteral("ServerOptions/Password"), QStringLiteral("older"), &error));
    const QString longest = QString(1279, QLatin1Char('k')) + u("ж");
    const QString tooLong = longest + QLatin1Char('!');

    MainWindowHarness h;
    h.secrets = &store;
    h.start();
    QTRY_COMPARE(h.find<QLineEdit>("ePasswordServer")->text(), QStringLiteral("older"));
    h.find<QLineEdit>("ePasswordServer")->setText(tooLong);
    h.find<QLineEdit>("ePasswordClient")->setText(longest);
    h.boxes.boxes.clear(); // what the start said (no language files here)
    h.closeWindow();

    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes.front().kind, QStringLiteral("information"));
    QCOMPARE(h.boxes.boxes.front().text,
             u("Пароль не запомнен: он длиннее, чем хранит диспетчер учётных данных Windows (1280 знаков), а в "
               "файл настроек открытым текстом пароли не записываются. Остальные настройки сохранены."));
    QVERIFY(!h.readFile(QStringLiteral("Setting.ini")).toLower().contains("password"));

    CredentialSecretStore later(service);
    QCOMPARE(later.read(QStringLiteral("ServerOptions/Password")).status, SecretStore::Status::Missing);
    const SecretStore::ReadResult client = later.read(QStringLiteral("ClientOptions/Password"));
    QCOMPARE(client.error, QString());
    QCOMPARE(client.status, SecretStore::Status::Found);
    QCOMPARE(client.value, longest);
    h.secrets = &later;
    h.start();
    QTRY_COMPARE(h.find<QLineEdit>("ePasswordClient")->text(), longest);
    QCOMPARE(h.find<QLineEdit>("ePasswordServer")->text(), QString());
    h.closeWindow();
    QVERIFY(later.remove(QStringLiteral("ClientOptions/Password")));
  }
};

QTEST_MAIN(LauncherOnWindowsTest)
#include "LauncherOnWindowsTest.moc"
