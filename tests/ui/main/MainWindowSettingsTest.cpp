// The start-up and close sequences through a real Setting.ini.

#include "support/MainWindowHarness.h"
#include "support/RealSecretStore.h"
#include "support/TestSystem.h"
#include "support/Utf8.h"

#include "platform/CodePage.h"
#include "platform/qt/QtText.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <utility>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

// A text as the settings file holds it in the program's code page.
std::string ansi(const QString &text) { return AnsiFromUtf16(text.toStdU16String()).bytes(); }

// Calls back at the first paint event of the watched object.
class FirstPaintHook : public QObject {
public:
  explicit FirstPaintHook(std::function<void()> callback) : callback_(std::move(callback)) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint)
      callback_();
    return false;
  }

private:
  std::function<void()> callback_;
};
} // namespace

class MainWindowSettingsTest : public QObject {
  Q_OBJECT

  static QLineEdit *edit(MainWindowHarness &h, const char *name) { return h.find<QLineEdit>(name); }
  static QComboBox *combo(MainWindowHarness &h, const char *name) { return h.find<QComboBox>(name); }
  static QCheckBox *check(MainWindowHarness &h, const char *name) { return h.find<QCheckBox>(name); }

  // The controls of the remembered options, by kind.
  static constexpr const char *kEdits[] = {"ePath",
                                           "ePlayerNameServer",
                                           "eServerName",
                                           "eRotateServer",
                                           "ePlayerCountServer",
                                           "ePasswordServer",
                                           "ePlayerNameClient",
                                           "eRotateClient",
                                           "eIP",
                                           "ePasswordClient",
                                           "eSingleRunOptions"};
  static constexpr const char *kChecks[] = {"cbSaveRunOptions", "cbBuild", "cbNotCatch", "cbPrefetch"};
  static constexpr const char *kLists[] = {"cbLanguage",      "cbMapNameServer", "cbWeatherServer", "cbGameModeServer",
                                           "cbMapNameClient", "cbWeatherClient", "cbGameModeClient"};

  // What the first close writes where the shipped languages are.
  static inline const QByteArray kFirstRunFile =
      "[main]\r\nFolderPath=C:\\games\\Velkrin\r\nSaveRunOptions=1\r\nLanguage=0\r\n"
      "LanguageFile=English.lng\r\n[ServerOptions]\r\nPlayerName=You "
      "name\r\nServerName=ferolt\r\nMapName=0\r\nWeather=0\r\n"
      "Rotate=1.0\r\nPlayerCount=8\r\nGameMode=0\r\nBuild=0\r\nInput=0\r\nPrefetch=1\r\n"
      "[ClientOptions]\r\nPlayerName=You name\r\nMapName=0\r\nWeather=0\r\nRotate=1.0\r\n"
      "IP=127.0.0.1\r\nGameMode=0\r\n"
      "[Single]\r\nRunOptions=-ltx user_net.ltx -external -nocache -start "
      "Server(testers_mp_railroad/single)client(localhost/name=player)\r\n";

  // Gives every remembered option a value other than its default (texts
  // the file must carry as typed where they matter, the last entry of each
  // list, the other state of each check box), and keeps the run options
  // remembered.
  static void changeEverything(MainWindowHarness &h) {
    const QHash<QString, QString> texts = {
        {QStringLiteral("ePath"), u("/игры/Velkrin")},
        {QStringLiteral("ePlayerNameServer"), u("  Сервер-игрок ")},
        {QStringLiteral("eServerName"), QStringLiteral("\"quoted\"")},
        {QStringLiteral("ePasswordServer"), u("тайна;1")},
        {QStringLiteral("ePasswordClient"), u("client pw é")},
        {QStringLiteral("eSingleRunOptions"), QStringLiteral("-start Server(x/single) ; not a comment")},
        {QStringLiteral("eIP"), QStringLiteral("192.0.2.7")},
    };
    for (const char *name : kEdits)
      edit(h, name)->setText(texts.value(QLatin1String(name), QStringLiteral("changed ") + QLatin1String(name)));
    for (const char *name : kChecks)
      check(h, name)->setChecked(!check(h, name)->isChecked());
    for (const char *name : kLists) {
      QComboBox *list = combo(h, name);
      QVERIFY2(list->count() > 1, name);
      list->setCurrentIndex(list->count() - 1);
    }
    // Except this one: the run options are to be written.
    check(h, "cbSaveRunOptions")->setChecked(true);
  }

  // What every remembered option's control holds.
  static QStringList snapshot(MainWindowHarness &h) {
    QStringList values;
    for (const char *name : kEdits)
      values << QLatin1String(name) + QLatin1Char('=') + edit(h, name)->text();
    for (const char *name : kChecks)
      values << QLatin1String(name) + QLatin1Char('=') + QString::number(check(h, name)->isChecked());
    for (const char *name : kLists)
      values << QLatin1String(name) + QLatin1Char('=') + QString::number(combo(h, name)->currentIndex());
    return values;
  }

  // "Unable to write to <path>." and, on a line of its own, the system's
  // reason.
  static void checkUnableToWrite(const QString &text, const std::filesystem::path &file) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0],
             QStringLiteral("Unable to write to ") + QString::fromStdU16String(file.u16string()) + QLatin1Char('.'));
    QVERIFY2(!lines[1].trimmed().isEmpty(), qPrintable(text));
  }

private slots:
  void firstRunDefaultsAndTheFileTheFirstCloseWrites() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.start();
    const QStringList defaults = {
        QStringLiteral("ePath=C:\\games\\Velkrin"),
        QStringLiteral("ePlayerNameServer=You name"),
        QStringLiteral("eServerName=ferolt"),
        QStringLiteral("eRotateServer=1.0"),
        QStringLiteral("ePlayerCountServer=8"),
        QStringLiteral("ePasswordServer="),
        QStringLiteral("ePlayerNameClient=You name"),
        QStringLiteral("eRotateClient=1.0"),
        QStringLiteral("eIP=127.0.0.1"),
        QStringLiteral("ePasswordClient="),
        QStringLiteral("eSingleRunOptions=-ltx user_net.ltx -external -nocache -start "
                       "Server(testers_mp_railroad/single)client(localhost/name=player)"),
        QStringLiteral("cbSaveRunOptions=1"),
        QStringLiteral("cbBuild=0"),
        QStringLiteral("cbNotCatch=0"),
        QStringLiteral("cbPrefetch=1"),
        QStringLiteral("cbLanguage=0"),
        QStringLiteral("cbMapNameServer=0"),
        QStringLiteral("cbWeatherServer=0"),
        QStringLiteral("cbGameModeServer=0"),
        QStringLiteral("cbMapNameClient=0"),
        QStringLiteral("cbWeatherClient=0"),
        QStringLiteral("cbGameModeClient=0"),
    };
    QCOMPARE(snapshot(h), defaults);
    QVERIFY(!QFile::exists(h.path(QStringLiteral("Setting.ini"))));
    h.closeWindow();
    QCOMPARE(h.readFile(QStringLiteral("Setting.ini")), kFirstRunFile);
    QVERIFY(h.boxes.boxes.empty());
  }

  // Sets every field, closes, starts again: everything comes back, and no
  // password is in the file.
  static void roundTrip(MainWindowHarness &h) {
    h.copyShippedLanguages();
    h.start();
    changeEverything(h);
    const QStringList before = snapshot(h);
    h.closeWindow();

    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY(!file.contains("Password"));
    QVERIFY(!file.contains(u("тайна").toUtf8()));
    QVERIFY(!file.contains(ansi(u("тайна")).c_str()));
    QVERIFY(!file.contains("client pw"));
    // Everything Windows-1251 can carry: the file stays Windows-1251.
    QVERIFY(!file.startsWith("\xEF\xBB\xBF"));
    QVERIFY(file.contains(QByteArray("FolderPath=") + ansi(u("/игры/Velkrin")).c_str() + "\r\n"));

    h.start();
    QCOMPARE(snapshot(h), before);
  }

  void everyFieldComesBack() {
    MainWindowHarness h;
    roundTrip(h);
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), u("тайна;1"));
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ClientOptions/Password")), u("client pw é"));
  }

  void everyFieldComesBackThroughTheRealSecretStore() {
    const QString service = QStringLiteral("Velkrin Launcher settings test %1").arg(QCoreApplication::applicationPid());
    QString whyNot;
    const std::unique_ptr<SecretStore> store = RealSecretStore(service, &whyNot);
    if (!store)
      QSKIP(qPrintable(whyNot));
    MainWindowHarness h;
    h.secrets = store.get();
    roundTrip(h);
    const std::unique_ptr<SecretStore> fresh = RealSecretStore(service, &whyNot);
    QCOMPARE(ReadAndWait(*fresh, QStringLiteral("ServerOptions/Password")).value, u("тайна;1"));
    QCOMPARE(ReadAndWait(*fresh, QStringLiteral("ClientOptions/Password")).value, u("client pw é"));
  }

  // However many values change, the close replaces the file once (a big
  // hand-made file would otherwise be rewritten and flushed for every key).
  void theCloseReplacesTheFileOnce() {
    if (!test::CanWatchFolders())
      QSKIP("watches the folder with inotify");
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nFolderPath=/old\r\n");
    h.start();
    changeEverything(h);
    QCOMPARE(test::CountMovesInto(PathFromText(h.dir.path()), "Setting.ini", [&h] { h.closeWindow(); }), 1);
    QVERIFY(h.readFile(QStringLiteral("Setting.ini")).contains("IP=192.0.2.7\r\n"));
  }

  void withoutSaveRunOptionsOnlyTheMainKeysAreWritten() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.start();
    changeEverything(h);
    h.closeWindow();
    const QByteArray saved = h.readFile(QStringLiteral("Setting.ini"));

    h.start();
    const QStringList remembered = snapshot(h);
    check(h, "cbSaveRunOptions")->setChecked(false);
    edit(h, "ePath")->setText(QStringLiteral("/other/folder"));
    combo(h, "cbLanguage")->setCurrentIndex(0);
    edit(h, "ePlayerNameServer")->setText(QStringLiteral("not saved"));
    edit(h, "ePasswordServer")->setText(QStringLiteral("not saved either"));
    combo(h, "cbMapNameClient")->setCurrentIndex(0);
    check(h, "cbBuild")->setChecked(false);
    h.closeWindow();

    // The close rewrote the three main keys and left every run option as it
    // was saved, byte for byte.
    QByteArray expectedFile;
    QByteArray section;
    for (const QByteArray &line : saved.split('\n')) {
      QByteArray kept = line;
      const QByteArray bare = line.startsWith("\xEF\xBB\xBF") ? line.mid(3) : line;
      if (bare.startsWith('['))
        section = bare.trimmed();
      else if (section == "[main]" && bare.startsWith("FolderPath="))
        kept = "FolderPath=/other/folder\r";
      else if (section == "[main]" && bare.startsWith("SaveRunOptions="))
        kept = "SaveRunOptions=0\r";
      else if (section == "[main]" && bare.startsWith("Language="))
        kept = "Language=0\r";
      else if (section == "[main]" && bare.startsWith("LanguageFile="))
        kept = "LanguageFile=English.lng\r";
      expectedFile += kept + '\n';
    }
    expectedFile.chop(1);
    QCOMPARE(h.readFile(QStringLiteral("Setting.ini")), expectedFile);

    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), u("тайна;1"));
    h.start();
    QCOMPARE(edit(h, "ePath")->text(), QStringLiteral("/other/folder"));
    QVERIFY(!check(h, "cbSaveRunOptions")->isChecked());
    QCOMPARE(combo(h, "cbLanguage")->currentIndex(), 0);
    // The run options are still read, and are the ones saved before.
    QStringList expected = remembered;
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^ePath=.*")), QStringLiteral("ePath=/other/folder"));
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^cbLanguage=.*")), QStringLiteral("cbLanguage=0"));
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^cbSaveRunOptions=.*")),
                              QStringLiteral("cbSaveRunOptions=0"));
    QCOMPARE(snapshot(h), expected);
  }

  // A value Windows-1251 cannot carry turns the file into UTF-8 with a byte
  // order mark (read back as UTF-8, as the system's profile functions do);
  // the rest of the file keeps its values.
  void aFolderOutsideWindows1251IsRememberedAsTyped() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"),
                QByteArray("[ServerOptions]\r\nPlayerName=") + ansi(u("Игрок")).c_str() + "\r\n");
    h.start();
    const QString folder = u("/home/andré/Téléchargements/Velkrin");
    edit(h, "ePath")->setText(folder);
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY(file.startsWith("\xEF\xBB\xBF[ServerOptions]\r\nPlayerName=" + u("Игрок").toUtf8() + "\r\n"));
    QVERIFY(file.contains("\r\n[main]\r\nFolderPath=" + folder.toUtf8() + "\r\n"));

    h.start();
    QCOMPARE(edit(h, "ePath")->text(), folder);
    QCOMPARE(edit(h, "ePlayerNameServer")->text(), u("Игрок"));
    // Back to a folder Windows-1251 can spell: the file stays UTF-8.
    edit(h, "ePath")->setText(u("/игры/Velkrin"));
    h.closeWindow();
    QVERIFY(h.readFile(QStringLiteral("Setting.ini")).startsWith("\xEF\xBB\xBF[ServerOptions]"));
    h.start();
    QCOMPARE(edit(h, "ePath")->text(), u("/игры/Velkrin"));
  }

  void valuesAsReadByTheIntegerRules() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[MAIN]\r\nlanguage = 9\r\nsaverunoptions=true\r\n"
                                               "[ServerOptions]\r\nMapName=0x2\r\nWeather=-1\r\nGameMode=2abc\r\n"
                                               "Build= 1\r\nPrefetch=0\r\n"
                                               "[ClientOptions]\r\nMapName=$3\r\nWeather=4\r\nGameMode=-0x1\r\n");
    h.start();
    QCOMPARE(combo(h, "cbLanguage")->currentIndex(), -1); // beyond the list
    QVERIFY(check(h, "cbSaveRunOptions")->isChecked());   // a word is no number: the default
    QCOMPARE(combo(h, "cbMapNameServer")->currentIndex(), 2);
    QCOMPARE(combo(h, "cbWeatherServer")->currentIndex(), -1);
    QCOMPARE(combo(h, "cbGameModeServer")->currentIndex(), 0); // 2abc gives the default
    QVERIFY(check(h, "cbBuild")->isChecked());
    QVERIFY(!check(h, "cbPrefetch")->isChecked());
    QCOMPARE(combo(h, "cbMapNameClient")->currentIndex(), 3);
    QCOMPARE(combo(h, "cbWeatherClient")->currentIndex(), -1);
    QCOMPARE(combo(h, "cbGameModeClient")->currentIndex(), -1);
    QCOMPARE(combo(h, "cbWeatherClient")->currentText(), QString());
  }

  void noLanguageMeansNoServerWeatherAndMinusOneIsWritten() {
    MainWindowHarness h;
    h.start();
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(combo(h, "cbWeatherServer")->count(), 0);
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY(file.contains("[main]\r\nFolderPath=C:\\games\\Velkrin\r\nSaveRunOptions=1\r\nLanguage=-1\r\n"));
    QVERIFY(
        file.contains("[ServerOptions]\r\nPlayerName=You name\r\nServerName=ferolt\r\nMapName=0\r\nWeather=-1\r\n"));
  }

  void clearTextPasswordsOfAnOlderLauncherMoveToTheStore() {
    MainWindowHarness h;
    const QByteArray older = "[main]\r\nFolderPath=D:\\Games\\Velkrin\r\n; written by hand\r\n"
                             "[ServerOptions]\r\nPlayerName=Old\r\nPassword=server secret\r\n\r\n"
                             "[ClientOptions]\r\nPassword=client secret\r\nIP=10.1.1.1\r\n";
    h.writeFile(QStringLiteral("Setting.ini"), older);
    h.memorySecrets.values.insert(QStringLiteral("ClientOptions/Password"), "from the store");
    h.start();
    QCOMPARE(edit(h, "ePasswordServer")->text(), QStringLiteral("server secret")); // the store holds none
    QCOMPARE(edit(h, "ePasswordClient")->text(), QStringLiteral("from the store"));
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(!file.contains("Password"), file.constData());
    QVERIFY(!file.contains("secret"));
    QVERIFY(file.contains("; written by hand\r\n"));
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), QStringLiteral("server secret"));
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ClientOptions/Password")), QStringLiteral("from the store"));
  }

  void withoutAStoreNothingIsLostAndTheUserIsToldOnce() {
    MainWindowHarness h;
    h.memorySecrets.unavailable = true;
    h.writeFile(QStringLiteral("Setting.ini"), "[ServerOptions]\r\nPassword=old clear text\r\n");
    h.start();
    QCOMPARE(edit(h, "ePasswordServer")->text(), QStringLiteral("old clear text"));
    edit(h, "ePasswordClient")->setText(QStringLiteral("typed"));
    edit(h, "ePlayerNameClient")->setText(QStringLiteral("still saved"));
    h.boxes.boxes.clear();
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    // No new clear text; the old one stays until a store can take it.
    QVERIFY(!file.contains("typed"));
    QVERIFY(file.contains("[ServerOptions]\r\nPassword=old clear text\r\n"));
    QVERIFY(file.contains("PlayerName=still saved"));
    QVERIFY(file.contains("Prefetch=1"));
    int told = 0;
    for (const auto &box : h.boxes.boxes)
      told += box.kind == QStringLiteral("information");
    QCOMPARE(told, 1);
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
  }

  void passwordsArriveAfterTheFirstPaint() {
    MainWindowHarness h;
    h.memorySecrets.values.insert(QStringLiteral("ServerOptions/Password"), "stored");
    TfrmMain window(MainWindowServices{h.boxes, h.folders, h.recordingStarter, h.memorySecrets, h.exeFolder()});
    QCOMPARE(h.memorySecrets.reads, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(h.memorySecrets.reads, 2);
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("ePasswordServer"))->text(), QStringLiteral("stored"));
  }

  void passwordsAreThereWhenNeededBeforeAnyPaint() {
    MainWindowHarness h;
    h.memorySecrets.values.insert(QStringLiteral("ServerOptions/Password"), "stored");
    h.memorySecrets.values.insert(QStringLiteral("ClientOptions/Password"), "client");
    {
      TfrmMain window(MainWindowServices{h.boxes, h.folders, h.recordingStarter, h.memorySecrets, h.exeFolder()});
      // Typed before the store was asked: kept.
      auto *client = window.findChild<QLineEdit *>(QStringLiteral("ePasswordClient"));
      QTest::keyClicks(client, QStringLiteral("typed"));
      QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("bRunServer")), Qt::LeftButton);
      QTRY_COMPARE(h.recordingStarter.starts.size(), size_t(1));
      QVERIFY(h.recordingStarter.starts.back().parameters->bytes().find("/stored/maxplayers=") != std::string::npos);
      window.close();
      QTRY_COMPARE(h.memorySecrets.values.value(QStringLiteral("ClientOptions/Password")), QStringLiteral("typed"));
    }
    // Closing never overwrites a stored password with one not yet read.
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), QStringLiteral("stored"));
  }

  // While the store is being read (it is slow, or waits for the player to
  // unlock it), the window takes input. A run that needs a password still
  // being read waits for it and goes with the stored one. The close does
  // not wait: it leaves the stored passwords as the store has them rather
  // than write the empty fields over them, and writes the file.
  void aRunWaitsForItsPasswordAndTheCloseDoesNot_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("server run") << "bRunServer";
    QTest::newRow("client run") << "bRunClient";
    QTest::newRow("close") << "close";
  }

  void aRunWaitsForItsPasswordAndTheCloseDoesNot() {
    QFETCH(QString, action);
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.memorySecrets.values.insert(QStringLiteral("ServerOptions/Password"), "server secret");
    h.memorySecrets.values.insert(QStringLiteral("ClientOptions/Password"), "client secret");
    h.memorySecrets.holdJobs = true;
    TfrmMain window(MainWindowServices{h.boxes, h.folders, h.recordingStarter, h.memorySecrets, h.exeFolder()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(h.memorySecrets.heldJobs(), 2);

    if (action == QLatin1String("close")) {
      window.findChild<QLineEdit *>(QStringLiteral("ePlayerNameServer"))->setText(QStringLiteral("saved at once"));
      window.close();
      QVERIFY(!window.isVisible());
      QCOMPARE(h.memorySecrets.writes, 0);
      QVERIFY(h.readFile(QStringLiteral("Setting.ini")).contains("PlayerName=saved at once"));
      // The reads end after the close: nothing changes any more.
      h.memorySecrets.releaseJobs();
      QTest::qWait(50);
      QCOMPARE(h.memorySecrets.writes, 0);
      QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), u("server secret"));
      QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ClientOptions/Password")), u("client secret"));
      QVERIFY(h.boxes.boxes.empty());
      return;
    }
    window.findChild<QPushButton *>(action)->click();
    QTest::qWait(50);
    QVERIFY(h.recordingStarter.starts.empty());
    h.memorySecrets.holdJobs = false;
    QCOMPARE(h.memorySecrets.releaseJobs(), 2);
    QTRY_COMPARE(h.recordingStarter.starts.size(), size_t(1));
    const std::string line = h.recordingStarter.starts[0].parameters->bytes();
    const char *expected =
        action == QLatin1String("bRunServer") ? "/server secret/maxplayers=" : "/name=You nameclient secret)";
    QVERIFY2(line.find(expected) != std::string::npos, line.c_str());
    QVERIFY(window.isVisible());
  }

  // The close waits for the store to take the passwords (a store may ask
  // the player to unlock it first): the window stays, taking no input, and
  // closes once the store has answered; a clear-text password an older
  // launcher left in the file then leaves it. A second close waits no
  // longer: what the store has not taken is told as not remembered, the
  // clear text stays, and the file is written all the same. (A quit that
  // ended the wait used to count as stored: the clear text went, and the
  // password was nowhere.)
  void theCloseWaitsForTheStoreUntilClosedAgain_data() {
    QTest::addColumn<bool>("closedAgain");
    QTest::newRow("the store answers") << false;
    QTest::newRow("closed again") << true;
  }

  void theCloseWaitsForTheStoreUntilClosedAgain() {
    QFETCH(bool, closedAgain);
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[ServerOptions]\r\nPassword=old clear text\r\n");
    h.start();
    QCOMPARE(edit(h, "ePasswordServer")->text(), QStringLiteral("old clear text"));
    edit(h, "ePasswordClient")->setText(QStringLiteral("typed"));
    edit(h, "ePlayerNameServer")->setText(QStringLiteral("kept"));
    h.memorySecrets.holdJobs = true;
    h.boxes.boxes.clear();
    h.window->close();
    QTest::qWait(50);
    QVERIFY(h.window->isVisible());
    QCOMPARE(h.memorySecrets.heldJobs(), 2);
    QVERIFY(!h.find<QTabWidget>("pcMain")->isEnabled());
    QVERIFY(!h.find<QPushButton>("bRunServer")->isEnabled());
    QVERIFY(!h.readFile(QStringLiteral("Setting.ini")).contains("kept"));

    if (closedAgain) {
      h.window->close();
      QVERIFY(!h.window->isVisible());
      QCOMPARE(h.boxes.boxes.size(), size_t(1));
      QCOMPARE(h.boxes.boxes[0].text, u("Пароли не запомнены: защищённое хранилище паролей недоступно, а в файл "
                                        "настроек открытым текстом они не записываются. Остальные настройки "
                                        "сохранены."));
    } else {
      QCOMPARE(h.memorySecrets.releaseJobs(), 2);
      QTRY_VERIFY(!h.window->isVisible());
      QVERIFY(h.boxes.boxes.empty());
      QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), u("old clear text"));
      QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ClientOptions/Password")), u("typed"));
    }
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(file.contains("PlayerName=kept") && !file.contains("typed"), file.constData());
    QCOMPARE(file.contains("Password=old clear text"), closedAgain);
    // A store that answers after the player stopped waiting changes nothing.
    h.memorySecrets.releaseJobs();
    QTest::qWait(50);
    QCOMPARE(h.boxes.boxes.size(), size_t(closedAgain ? 1 : 0));
  }

  // The application's main loop ends while the passwords are being read
  // (the session ends; a program quits at the window's first paint): the
  // reads end then, Failed, and the window shows no box, which nothing
  // would answer any more. It did, and the process hung in it.
  void aQuitWhileThePasswordsAreReadShowsNoBox() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.memorySecrets.holdJobs = true;
    h.start();
    QTRY_COMPARE(h.memorySecrets.heldJobs(), 2);
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    QTest::qWait(50);
    QVERIFY(h.boxes.boxes.empty());
    QCOMPARE(edit(h, "ePasswordServer")->text(), QString());
  }

  // While the store waits for the player to unlock it, the window takes
  // input. A password typed meanwhile is kept, and a run whose password is
  // typed goes at once (it cannot change any more); the other run still
  // waits for its stored password.
  void aRunWithATypedPasswordGoesWhileTheStoreWaits_data() {
    QTest::addColumn<QString>("typedIn");
    QTest::addColumn<QString>("runAtOnce");
    QTest::addColumn<QByteArray>("lineAtOnce");
    QTest::addColumn<QString>("runLater");
    QTest::addColumn<QByteArray>("lineLater");
    QTest::newRow("server typed") << "ePasswordServer"
                                  << "bRunServer" << QByteArray("/typed/maxplayers=") << "bRunClient"
                                  << QByteArray("/name=You nameclient secret)");
    QTest::newRow("client typed") << "ePasswordClient"
                                  << "bRunClient" << QByteArray("/name=You nametyped)") << "bRunServer"
                                  << QByteArray("/server secret/maxplayers=");
  }

  void aRunWithATypedPasswordGoesWhileTheStoreWaits() {
    QFETCH(QString, typedIn);
    QFETCH(QString, runAtOnce);
    QFETCH(QByteArray, lineAtOnce);
    QFETCH(QString, runLater);
    QFETCH(QByteArray, lineLater);
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.memorySecrets.values.insert(QStringLiteral("ServerOptions/Password"), "server secret");
    h.memorySecrets.values.insert(QStringLiteral("ClientOptions/Password"), "client secret");
    TfrmMain window(MainWindowServices{h.boxes, h.folders, h.recordingStarter, h.memorySecrets, h.exeFolder()});
    h.memorySecrets.holdJobs = true;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(h.memorySecrets.heldJobs(), 2);
    QTest::keyClicks(window.findChild<QLineEdit *>(typedIn), QStringLiteral("typed"));
    window.findChild<QPushButton *>(runLater)->click();
    window.findChild<QPushButton *>(runAtOnce)->click();
    QCOMPARE(h.recordingStarter.starts.size(), size_t(1));
    h.memorySecrets.releaseJobs();
    QTRY_COMPARE(h.recordingStarter.starts.size(), size_t(2));
    const std::string first = h.recordingStarter.starts[0].parameters->bytes();
    const std::string second = h.recordingStarter.starts[1].parameters->bytes();
    QVERIFY2(first.find(lineAtOnce.constData()) != std::string::npos, first.c_str());
    QVERIFY2(second.find(lineLater.constData()) != std::string::npos, second.c_str());
    QCOMPARE(window.findChild<QLineEdit *>(typedIn)->text(), QStringLiteral("typed"));
    QVERIFY(h.boxes.boxes.empty());
  }

  // What the player is told when the store fails, at the start and at a
  // close with a typed password: each failure in its own words.
  void eachStoreFailureIsToldInItsOwnWords_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("atClose");
    const QString unavailable = u("Пароли не запомнены: защищённое хранилище паролей недоступно, а в файл настроек "
                                  "открытым текстом они не записываются. Остальные настройки сохранены.");
    QTest::newRow("no store") << "unavailable" << QString() << unavailable;
    QTest::newRow("no answer") << "noAnswer"
                               << u("Защищённое хранилище паролей не отвечает: запомненные пароли не прочитаны. "
                                    "Игра запускается с паролями, введёнными в окне.")
                               << unavailable;
    QTest::newRow("not unlocked") << "locked"
                                  << u("Хранилище паролей не открыто: запомненные пароли не прочитаны. Игра "
                                       "запускается с паролями, введёнными в окне.")
                                  << u("Пароли не запомнены: хранилище паролей не открыто, а в файл настроек "
                                       "открытым текстом они не записываются. Остальные настройки сохранены.");
  }

  void eachStoreFailureIsToldInItsOwnWords() {
    QFETCH(QString, failure);
    QFETCH(QString, atStart);
    QFETCH(QString, atClose);
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.memorySecrets.values.insert(QStringLiteral("ServerOptions/Password"), "stored");
    h.memorySecrets.unavailable = failure == QLatin1String("unavailable");
    h.memorySecrets.noAnswer = failure == QLatin1String("noAnswer");
    h.memorySecrets.locked = failure == QLatin1String("locked");
    h.start();
    QStringList told;
    for (const auto &box : h.boxes.boxes)
      told << box.kind + QLatin1Char(':') + box.text;
    QCOMPARE(told, atStart.isEmpty() ? QStringList() : QStringList{QStringLiteral("information:") + atStart});
    // Nothing is taken for stored.
    QCOMPARE(edit(h, "ePasswordServer")->text(), QString());

    edit(h, "ePasswordServer")->setText(QStringLiteral("typed"));
    h.boxes.boxes.clear();
    h.closeWindow();
    told.clear();
    for (const auto &box : h.boxes.boxes)
      told << box.kind + QLatin1Char(':') + box.text;
    QCOMPARE(told, QStringList{QStringLiteral("information:") + atClose});
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), QStringLiteral("stored"));
  }

  // The same with the real store: a press that comes as a posted event (as
  // one through the accessibility bus does) while the store's read waits.
  void aRunDuringTheRealStoresReadWaitsForThePasswords() {
    QString whyNot;
    const std::unique_ptr<SecretStore> real = RealSecretStore(
        QStringLiteral("Velkrin Launcher read test %1").arg(QCoreApplication::applicationPid()), &whyNot);
    if (!real)
      QSKIP(qPrintable(whyNot));
    SecretStore &store = *real;
    QString error;
    QVERIFY2(WriteAndWait(store, QStringLiteral("ServerOptions/Password"), u("server é"), &error), qPrintable(error));
    QVERIFY2(WriteAndWait(store, QStringLiteral("ClientOptions/Password"), u("client"), &error), qPrintable(error));
    MainWindowHarness h;
    h.copyShippedLanguages();
    TfrmMain window(MainWindowServices{h.boxes, h.folders, h.recordingStarter, store, h.exeFolder()});
    // The window queues the read at its first paint; the press is posted
    // just after that, so it is waiting when the read starts.
    QPushButton *run = window.findChild<QPushButton *>(QStringLiteral("bRunServer"));
    bool posted = false;
    const auto postPress = [&] {
      if (std::exchange(posted, true))
        return;
      QMetaObject::invokeMethod(
          run, [run] { QMetaObject::invokeMethod(run, &QPushButton::click, Qt::QueuedConnection); },
          Qt::QueuedConnection);
    };
    FirstPaintHook hook(postPress);
    window.installEventFilter(&hook);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(h.recordingStarter.starts.size(), size_t(1));
    const std::string line = h.recordingStarter.starts[0].parameters->bytes();
    QVERIFY2(line.find("/server ?/maxplayers=") != std::string::npos, line.c_str());
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("ePasswordClient"))->text(), u("client"));
  }

  void anEmptyPasswordWithNothingStoredMakesNoEntry() {
    MainWindowHarness h;
    h.memorySecrets.values.insert(QStringLiteral("ClientOptions/Password"), "old");
    h.writeFile(QStringLiteral("Setting.ini"), "[ServerOptions]\r\nPassword=\r\n");
    h.start();
    edit(h, "ePasswordClient")->clear(); // the user empties a stored one
    h.closeWindow();
    // Only the emptied one is written; the store is not asked to make a
    // first, empty entry.
    QCOMPARE(h.memorySecrets.writes, 1);
    QVERIFY(!h.memorySecrets.values.contains(QStringLiteral("ServerOptions/Password")));
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ClientOptions/Password")), QString());
    QVERIFY(!h.readFile(QStringLiteral("Setting.ini")).contains("Password"));
  }

  void aFileThatCannotBeWrittenIsReported_data() {
    QTest::addColumn<bool>("settingsPathIsAFolder");
    QTest::newRow("missing executable folder") << false;
    QTest::newRow("Setting.ini is a folder") << true;
  }

  void aFileThatCannotBeWrittenIsReported() {
    QFETCH(bool, settingsPathIsAFolder);
    MainWindowHarness h;
    std::filesystem::path exeFolder = h.exeFolder();
    if (settingsPathIsAFolder)
      QDir().mkpath(h.path(QStringLiteral("Setting.ini")));
    else
      exeFolder /= "missing";
    RecordingMessageBoxes boxes;
    {
      TfrmMain window(MainWindowServices{boxes, h.folders, h.recordingStarter, h.memorySecrets, exeFolder});
      boxes.boxes.clear();
      window.close();
    }
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QCOMPARE(boxes.boxes[0].kind, QStringLiteral("unforeseen"));
    checkUnableToWrite(boxes.boxes[0].text, exeFolder / "Setting.ini");
    // Nothing half-written is left beside it.
    const QStringList left = QDir(QString::fromStdU16String(exeFolder.u16string())).entryList(QDir::Files);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(','))));
  }

  // An exception in one step of the close (here the secret store's library
  // throws while the server's password goes in) ends only that step: it is
  // shown in the box for unforeseen errors, the other values and the other
  // password are saved, and the window closes. It never ends the program.
  void anExceptionInOneStepOfTheCloseLeavesTheOthersToRun() {
    MainWindowHarness h;
    h.memorySecrets.duringWrite = [](const QString &key) {
      if (key.contains(QStringLiteral("ServerOptions")))
        throw std::runtime_error("the store's library failed");
    };
    h.start();
    edit(h, "ePasswordServer")->setText(QStringLiteral("server secret"));
    edit(h, "ePasswordClient")->setText(QStringLiteral("client secret"));
    edit(h, "ePlayerNameClient")->setText(QStringLiteral("saved anyway"));
    h.boxes.boxes.clear();
    h.closeWindow();
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("unforeseen"));
    QCOMPARE(h.boxes.boxes[0].text, QStringLiteral("the store's library failed"));
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(file.contains("PlayerName=saved anyway") && file.contains("Prefetch=1"), file.constData());
    QVERIFY(!file.contains("secret"));
    QCOMPARE(h.memorySecrets.values.size(), 1);
    QCOMPARE(h.memorySecrets.values.first(), QStringLiteral("client secret"));
  }

  // A folder name with a line break (possible on Linux) cannot stand in the
  // file: it is not remembered, the user is told so, and everything else is
  // saved.
  void aGameFolderWithALineBreakIsNotRememberedButTheRestIs() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nFolderPath=/old/folder\r\n");
    h.start();
    h.folders.answers.push_back(QStringLiteral("/games/two\nlines"));
    QTest::mouseClick(h.find<QPushButton>("bSpecify"), Qt::LeftButton);
    QCOMPARE(edit(h, "ePath")->text(), QStringLiteral("/games/two\nlines"));
    combo(h, "cbLanguage")->setCurrentIndex(1);
    edit(h, "ePlayerNameServer")->setText(QStringLiteral("saved anyway"));
    check(h, "cbPrefetch")->setChecked(false);
    h.boxes.boxes.clear();
    h.closeWindow();

    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("information"));
    QCOMPARE(h.boxes.boxes[0].text, u("Папка Velkrin не запомнена: путь с переводом строки нельзя записать в файл "
                                      "настроек. Остальные настройки сохранены."));
    h.start();
    QCOMPARE(edit(h, "ePath")->text(), QStringLiteral("/old/folder"));
    QCOMPARE(combo(h, "cbLanguage")->currentIndex(), 1);
    QCOMPARE(edit(h, "ePlayerNameServer")->text(), QStringLiteral("saved anyway"));
    QVERIFY(!check(h, "cbPrefetch")->isChecked());
  }

  // Two lines pasted into the player name used to end the close there: the
  // values after it, the new password among them, were lost.
  void pastedLineBreaksNeverCostTheValuesAfterThem() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.start();
    QApplication::clipboard()->setText(QStringLiteral("Bob\nSmith"));
    edit(h, "ePlayerNameServer")->selectAll();
    edit(h, "ePlayerNameServer")->paste();
    QApplication::clipboard()->setText(QStringLiteral("192.168.0.7\r\n"));
    edit(h, "eIP")->selectAll();
    edit(h, "eIP")->paste();
    edit(h, "eServerName")->setText(QStringLiteral("after the name"));
    edit(h, "ePasswordServer")->setText(QStringLiteral("new secret"));
    h.boxes.boxes.clear();
    h.closeWindow();

    QVERIFY(h.boxes.boxes.empty());
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(file.contains("[ServerOptions]\r\nPlayerName=Bob Smith\r\nServerName=after the name\r\n"),
             file.constData());
    QVERIFY2(file.contains("IP=192.168.0.7\r\n"), file.constData());
    QCOMPARE(h.memorySecrets.values.value(QStringLiteral("ServerOptions/Password")), QStringLiteral("new secret"));
  }

  // A store that stopped answering held a run and the close for 50 seconds,
  // then the game started without its password and without a word. The
  // store gives up after a few seconds (tested with the real one); the
  // player is told once, the run goes on with what the field holds and the
  // close still writes the file.
  void aStoreThatDoesNotAnswerIsToldOnceAndNothingElseStops() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.memorySecrets.noAnswer = true;
    h.start();
    const QString silent = u("Защищённое хранилище паролей не отвечает: запомненные пароли не прочитаны. Игра "
                             "запускается с паролями, введёнными в окне.");
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("information"));
    QCOMPARE(h.boxes.boxes[0].text, silent);

    edit(h, "ePasswordServer")->setText(QStringLiteral("typed"));
    edit(h, "ePlayerNameServer")->setText(QStringLiteral("still saved"));
    QTest::mouseClick(h.find<QPushButton>("bRunServer"), Qt::LeftButton);
    QTest::mouseClick(h.find<QPushButton>("bRunClient"), Qt::LeftButton);
    QCOMPARE(h.recordingStarter.starts.size(), size_t(2));
    QVERIFY(h.recordingStarter.starts[0].parameters->bytes().find("/typed/maxplayers=") != std::string::npos);
    h.closeWindow();

    QVERIFY(h.readFile(QStringLiteral("Setting.ini")).contains("PlayerName=still saved\r\n"));
    int told = 0;
    for (const auto &box : h.boxes.boxes)
      told += box.text == silent;
    QCOMPARE(told, 1);
  }

  // A language folder that cannot be read (here a file in its place) or is
  // gone keeps the remembered language and the server's weather, which only
  // a language fills: the window could not show them, and the player chose
  // nothing else. A language chosen in that run is written, with the
  // weather still as it was read.
  void aLanguageFolderThatCannotBeReadKeepsTheRememberedPositions() {
    MainWindowHarness h;
    h.writeFile(QStringLiteral("Language"), "not a folder");
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=1\r\n[ServerOptions]\r\nWeather=2\r\n");
    const auto kept = [](const QByteArray &file) {
      return file.startsWith("[main]\r\nLanguage=1\r\n") && file.contains("[ServerOptions]\r\nWeather=2\r\n");
    };
    h.start();
    QCOMPARE(combo(h, "cbLanguage")->count(), 0);
    h.closeWindow();
    QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(kept(file), file.constData());

    QFile::remove(h.path(QStringLiteral("Language")));
    h.start();
    h.closeWindow();
    file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(kept(file), file.constData());

    h.copyShippedLanguages();
    h.start();
    combo(h, "cbLanguage")->setCurrentIndex(0);
    h.closeWindow();
    file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(file.contains("Language=0\r\n") && file.contains("LanguageFile=English.lng\r\n") &&
                 file.contains("Weather=2\r\n"),
             file.constData());
  }

  // The remembered language's file is gone (deleted, renamed, on a disk not
  // mounted): the box names that file, nothing is selected, the texts stay
  // the built-in ones, and the close keeps the language and the server's
  // weather (which only a language fills) as they were read. With the file
  // back, the next start shows both again.
  void aLanguageFileThatIsGoneKeepsTheLanguageAndTheWeather() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=2\r\nLanguageFile=Zzz.lng\r\nSaveRunOptions=1\r\n"
                                               "[ServerOptions]\r\nWeather=2\r\n");
    h.start();
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("error"));
    QCOMPARE(h.boxes.boxes[0].text, u("Ошибка открытия файла ") + TextFromPath(h.exeFolder() / "Language" / "Zzz.lng"));
    QCOMPARE(combo(h, "cbLanguage")->currentIndex(), -1);
    QCOMPARE(combo(h, "cbWeatherServer")->count(), 0);
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(file.startsWith("[main]\r\nLanguage=2\r\nLanguageFile=Zzz.lng\r\nSaveRunOptions=1\r\n") &&
                 file.contains("[ServerOptions]\r\nWeather=2\r\n"),
             file.constData());

    QByteArray zzz = h.readFile(QStringLiteral("Language/English.lng"));
    zzz.replace(0, zzz.indexOf('\r'), "Zzz");
    h.writeFile(QStringLiteral("Language/Zzz.lng"), zzz);
    h.start();
    QVERIFY(h.boxes.boxes.empty());
    QCOMPARE(combo(h, "cbLanguage")->currentText(), QStringLiteral("Zzz"));
    QCOMPARE(combo(h, "cbWeatherServer")->currentIndex(), 2);
  }

  // A portable folder carried from a system of another code page: its
  // Setting.ini names the language file and the game folder in letters this
  // code page reads as others, so the remembered name matches no listed
  // file. The player changes nothing: the close changes no byte (it used to
  // write the listed name back, and turn the whole file into UTF-8 for it).
  void aFileFromAnotherCodePageKeepsItsBytes() {
    // Windows-1252 bytes on a Windows-1251 system, and the other way round.
    const bool cyrillicHere = AnsiIfItFits(u"Украинский").has_value();
    const QString language = cyrillicHere ? u("Français") : u("Украинский");
    const QByteArray languageThere = cyrillicHere ? QByteArray("Fran\xE7"
                                                               "ais")
                                                  : QByteArray("\xD3\xEA\xF0\xE0\xE8\xED\xF1\xEA\xE8\xE9");
    const QByteArray folderThere = cyrillicHere ? QByteArray("C:\\Jeux\\Fran\xE7"
                                                             "ais")
                                                : QByteArray("C:\\\xC8\xE3\xF0\xFB\\Velkrin");
    const QByteArray playerThere = cyrillicHere ? QByteArray("J\xE9r\xF4me") : QByteArray("\xC8\xE3\xF0\xEE\xEA");

    MainWindowHarness h;
    h.copyShippedLanguages();
    QByteArray translation = h.readFile(QStringLiteral("Language/English.lng"));
    translation.replace(0, translation.indexOf('\r'), language.toUtf8());
    h.writeFile(QStringLiteral("Language/") + language + QStringLiteral(".lng"), "\xEF\xBB\xBF" + translation);
    // Where the list has the translation this time.
    h.start();
    const int position = combo(h, "cbLanguage")->findData(language + QStringLiteral(".lng"));
    QVERIFY(position >= 0);
    h.closeWindow();

    QByteArray carried = kFirstRunFile;
    carried.replace("FolderPath=C:\\games\\Velkrin", "FolderPath=" + folderThere);
    carried.replace("Language=0\r\nLanguageFile=English.lng",
                    "Language=" + QByteArray::number(position) + "\r\nLanguageFile=" + languageThere + ".lng");
    carried.replace("[ServerOptions]\r\nPlayerName=You name", "[ServerOptions]\r\nPlayerName=" + playerThere);
    h.writeFile(QStringLiteral("Setting.ini"), carried);
    h.start();
    QCOMPARE(combo(h, "cbLanguage")->currentIndex(), position); // by its position, as older launchers chose
    h.closeWindow();
    QCOMPARE(h.readFile(QStringLiteral("Setting.ini")), carried);
  }

  // Without a store, a password typed over the clear-text one of an older
  // launcher cannot be remembered; the old one must not come back instead.
  void aReplacedClearTextPasswordGoesEvenWithoutAStore() {
    MainWindowHarness h;
    h.memorySecrets.unavailable = true;
    h.writeFile(QStringLiteral("Setting.ini"),
                "[ServerOptions]\r\nPassword=old server\r\n[ClientOptions]\r\nPassword=old client\r\n");
    h.start();
    QCOMPARE(edit(h, "ePasswordServer")->text(), QStringLiteral("old server"));
    edit(h, "ePasswordServer")->setText(QStringLiteral("new server"));
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(!file.contains("server"), file.constData());
    QVERIFY(file.contains("[ClientOptions]\r\nPassword=old client\r\n")); // untouched: kept until a store takes it
    h.start();
    QCOMPARE(edit(h, "ePasswordServer")->text(), QString());
    QCOMPARE(edit(h, "ePasswordClient")->text(), QStringLiteral("old client"));
  }

  // A file bigger than the reader takes starts with the defaults, and the
  // close never puts them in its place.
  void aSettingsFileTooBigToReadIsNeverReplaced() {
    MainWindowHarness h;
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=1\r\n");
    const std::filesystem::path file = h.exeFolder() / "Setting.ini";
    const std::uintmax_t huge = std::uintmax_t{8} << 30; // sparse: no disk space used
    std::filesystem::resize_file(file, huge);
    h.start();
    QCOMPARE(edit(h, "ePath")->text(), QStringLiteral("C:\\games\\Velkrin"));
    h.boxes.boxes.clear();
    h.closeWindow();
    QCOMPARE(std::filesystem::file_size(file), huge);
    QFile start(h.path(QStringLiteral("Setting.ini")));
    QVERIFY(start.open(QIODevice::ReadOnly));
    QCOMPARE(start.read(20), QByteArray("[main]\r\nLanguage=1\r\n"));
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("unforeseen"));
    checkUnableToWrite(h.boxes.boxes[0].text, file);
  }

  void hostileFilesStartWithDefaults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray garbage;
    for (int i = 0; i < 100000; ++i)
      garbage += static_cast<char>((i * 7919) % 256);
    QTest::newRow("binary garbage") << garbage;
    QTest::newRow("NUL bytes") << QByteArray("[main]\r\nFolder\0Path=x\r\n\0\0\0[Server\0Options]\r\n", 40);
    QTest::newRow("key line without =") << QByteArray("[ServerOptions]\r\nPlayerName\r\nMapName\r\n");
    QByteArray sections;
    for (int i = 0; i < 100000; ++i)
      sections += "[s" + QByteArray::number(i) + "]\r\nk=v\r\n";
    QTest::newRow("100000 sections") << sections;
  }

  void hostileFilesStartWithDefaults() {
    QFETCH(QByteArray, bytes);
    MainWindowHarness h;
    h.writeFile(QStringLiteral("Setting.ini"), bytes);
    QElapsedTimer timer;
    timer.start();
    h.start();
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(edit(h, "ePath")->text(), QStringLiteral("C:\\games\\Velkrin"));
    QCOMPARE(edit(h, "ePlayerNameServer")->text(), QStringLiteral("You name"));
    QCOMPARE(combo(h, "cbMapNameServer")->currentIndex(), 0);
    QVERIFY(check(h, "cbPrefetch")->isChecked());
  }

  void aSettingsFileThatIsAFolderReadsAsDefaults() {
    MainWindowHarness h;
    QDir().mkpath(h.path(QStringLiteral("Setting.ini")));
    h.start();
    QCOMPARE(edit(h, "eIP")->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(check(h, "cbSaveRunOptions")->isChecked());
  }
};

QTEST_MAIN(MainWindowSettingsTest)
#include "MainWindowSettingsTest.moc"
