// Starting the game, unpacking and the folder pickers, from the real window.

#include "support/MainWindowHarness.h"
#include "support/RecordingProgram.h"
#include "support/ScopedVariable.h"
#include "support/Utf8.h"

#include "platform/PosixProgramStarter.h"
#include "ui/widgets/CompletingComboBox.h"
#include "ui/widgets/OneLineField.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

// The server and client lines with the window's initial values and a
// language applied (weather position 0), no prefetch checked.
const char *const kServerLine =
    "-noprefetch-ltx user_net.ltx -external -nocache -start "
    "Server(mp_exp_bath/Deathmatch/hname=ferolt//maxplayers=8/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/estime=9:0/"
    "etimef=1.0) client(localhost/name=You name)";
const char *const kClientLine = "-noprefetch-ltx user_net.ltx -external -nocache -start "
                                "Server(mp_exp_bath/Deathmatch/estime=9:0/etimef=1.0) "
                                "client(127.0.0.1/port=5445/name=You name)";
const char *const kSingleLine = "-noprefetch-ltx user_net.ltx -external -nocache -start "
                                "Server(testers_mp_railroad/single)client(localhost/name=player)";

} // namespace

class MainWindowLaunchTest : public QObject {
  Q_OBJECT

  QByteArray savedPath_ = qgetenv("PATH");

  // A stand-in program that records its working folder and then its
  // arguments, one a line, into record.
  static void writeRecorder(const QString &file, const QString &record) {
    test::WriteRecorder(PathFromText(file), PathFromText(record));
  }

  // A stand-in wine on PATH that records like the stand-in game.
  void putRecordingWineOnPath(MainWindowHarness &h, const QString &record) {
    QDir().mkpath(h.path(QStringLiteral("bin")));
    writeRecorder(h.path(QStringLiteral("bin/wine")), record);
    qputenv("PATH", h.path(QStringLiteral("bin")).toUtf8() + ":" + savedPath_);
  }

  static QStringList waitForRecord(const QString &record) {
    const std::optional<std::string> bytes =
        test::WaitForFile(PathFromText(record), std::chrono::seconds(10),
                          [](std::chrono::milliseconds time) { QTest::qWait(static_cast<int>(time.count())); });
    if (!bytes)
      return {QStringLiteral("<nothing was started>")};
    QFile::remove(record);
    QStringList lines = QString::fromStdString(*bytes).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
  }

  // The shipped languages are there, so starting shows no box.
  static void start(MainWindowHarness &h) {
    h.copyShippedLanguages();
    h.start();
    QVERIFY(h.boxes.boxes.empty());
  }

  // Every file and folder in the test's folder, by relative path.
  static QStringList everythingIn(const MainWindowHarness &h) {
    QStringList names;
    QDirIterator it(h.dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      names << QDir(h.dir.path()).relativeFilePath(it.next());
    names.sort();
    return names;
  }

  static void press(MainWindowHarness &h, const char *button) {
    QTest::mouseClick(h.find<QPushButton>(button), Qt::LeftButton);
  }

private slots:
  void cleanup() { qputenv("PATH", savedPath_); }

  void runButtonsStartTheGame_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("throughWine");
    QTest::addColumn<QString>("folder"); // the game folder, in the test's folder
    const QString velkrin = QStringLiteral("games/Velkrin");
    for (bool wine : {false, true}) {
      const char *how = wine ? "through wine" : "natively";
      QTest::addRow("server %s", how) << "bRunServer" << QString::fromLatin1(kServerLine) << wine << velkrin;
      QTest::addRow("client %s", how) << "bRunClient" << QString::fromLatin1(kClientLine) << wine << velkrin;
      QTest::addRow("single %s", how) << "bRunSingle" << QString::fromLatin1(kSingleLine) << wine << velkrin;
    }
    // Folder names that Windows-1251 cannot spell reach the system as typed.
    QTest::newRow("server natively, letters outside Windows-1251")
        << "bRunServer" << QString::fromLatin1(kServerLine) << false << u("home/andré/jeux");
    QTest::newRow("client through wine, letters outside Windows-1251")
        << "bRunClient" << QString::fromLatin1(kClientLine) << true << u("Téléchargements/Velkrin");
  }

  void runButtonsStartTheGame() {
    QFETCH(QString, button);
    QFETCH(QString, line);
    QFETCH(bool, throughWine);
    QFETCH(QString, folder);

    MainWindowHarness h;
    PosixProgramStarter system;
    h.starter = &system;
    const QString game = h.path(folder);
    QDir().mkpath(game);
    const QString record = h.path(QStringLiteral("record.txt"));
    if (throughWine) {
      h.writeFile(folder + QStringLiteral("/xr_3da.exe"), "MZ\x90\x00 a Windows program");
      putRecordingWineOnPath(h, record);
    } else {
      writeRecorder(game + QStringLiteral("/xr_3da.exe"), record);
    }
    start(h);
    h.find<QLineEdit>("ePath")->setText(game);

    press(h, button.toLatin1().constData());

    QStringList expected = {game};
    if (throughWine)
      expected << game + QStringLiteral("/xr_3da.exe");
    const QStringList recorded = waitForRecord(record);
    QCOMPARE(recorded.mid(0, expected.size()), expected);
    // The game sees the composed line: its arguments joined by single blanks.
    QCOMPARE(recorded.mid(expected.size()).join(QLatin1Char(' ')), line);
    QVERIFY(h.boxes.boxes.empty());
  }

  void russianPlayerNameReachesTheGame() {
    MainWindowHarness h;
    PosixProgramStarter system;
    h.starter = &system;
    const QString game = h.path(QStringLiteral("game"));
    QDir().mkpath(game);
    const QString record = h.path(QStringLiteral("record.txt"));
    writeRecorder(game + QStringLiteral("/xr_3da.exe"), record);
    start(h);
    h.find<QLineEdit>("ePath")->setText(game);
    h.find<QLineEdit>("ePlayerNameClient")->setText(u("Иван"));
    press(h, "bRunClient");
    QVERIFY(waitForRecord(record).last().endsWith(u("/name=Иван)")));
  }

  // A NUL in a remembered player name reads as Windows' profile functions
  // read it, up to the NUL, and the game gets its whole line; a password
  // from the store that holds one is never cut: that run is refused, with a
  // message.
  void aNulNeverCutsTheGamesCommandLine() {
    MainWindowHarness h;
    PosixProgramStarter system;
    h.starter = &system;
    const QString game = h.path(QStringLiteral("game"));
    QDir().mkpath(game);
    const QString record = h.path(QStringLiteral("record.txt"));
    writeRecorder(game + QStringLiteral("/xr_3da.exe"), record);
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nFolderPath=" + game.toUtf8() +
                                                   QByteArray("\r\n[ServerOptions]\r\nPlayerName=ab\0cd\r\n", 37));
    start(h);
    QCOMPARE(h.find<QLineEdit>("ePlayerNameServer")->text(), QStringLiteral("ab"));
    press(h, "bRunServer");
    const QStringList recorded = waitForRecord(record);
    QCOMPARE(recorded.mid(1).join(QLatin1Char(' ')),
             QString::fromLatin1(kServerLine).replace(QStringLiteral("name=You name)"), QStringLiteral("name=ab)")));

    MainWindowHarness stored;
    stored.memorySecrets.values.insert(QStringLiteral("ClientOptions/Password"), QString::fromUtf16(u"se\0cret", 7));
    start(stored);
    press(stored, "bRunClient");
    QVERIFY(stored.recordingStarter.starts.empty());
    QCOMPARE(stored.boxes.boxes.size(), size_t(1));
    QCOMPARE(stored.boxes.boxes[0].kind, QStringLiteral("error"));
    QCOMPARE(stored.boxes.boxes[0].text,
             u("Параметры запуска содержат символ с кодом 0, и игра не может быть запущена с ними"));
  }

  void aFailedStartNamesTheFileAndTheWindowStaysUsable() {
    MainWindowHarness h;
    PosixProgramStarter system;
    h.starter = &system;
    start(h);
    const QString missing = h.path(QStringLiteral("nowhere"));
    h.find<QLineEdit>("ePath")->setText(missing);
    press(h, "bRunSingle");
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("error"));
    QVERIFY(h.boxes.boxes[0].text.contains(missing + QStringLiteral("/xr_3da.exe")));
    press(h, "bRunSingle");
    QCOMPARE(h.boxes.boxes.size(), size_t(2));
  }

  // An exception that leaves the start (a library's, a name no conversion
  // takes) ends the press, not the program: the box for unforeseen errors
  // gives its wording, and the next press runs again.
  void anExceptionInAHandlerIsShownAndTheWindowStaysUsable() {
    class ThrowingStarter final : public ProgramStarter {
    public:
      std::optional<StartFailure> open(const std::filesystem::path &, const std::optional<AnsiString> &,
                                       const std::filesystem::path &, std::uintptr_t) override {
        ++calls;
        throw std::runtime_error("the shell threw");
      }
      int calls = 0;
    } throwing;
    MainWindowHarness h;
    h.starter = &throwing;
    start(h);
    h.find<QLineEdit>("ePath")->setText(h.path(QStringLiteral("game")));
    for (const char *button : {"bRunServer", "bRunSingle"}) {
      press(h, button);
      QCOMPARE(h.boxes.boxes.size(), size_t(1));
      QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("unforeseen"));
      QCOMPARE(h.boxes.boxes[0].text, QStringLiteral("the shell threw"));
      h.boxes.boxes.clear();
    }
    QCOMPARE(throwing.calls, 2);
    QVERIFY(h.window->isVisible());
  }

  void typedMapSelectsByPrefixOnly() {
    MainWindowHarness h;
    start(h);
    auto *map = h.find<CompletingComboBox>("cbMapNameServer");
    map->lineEdit()->selectAll();
    QTest::keyClicks(map, QStringLiteral("testers_mp_p"));
    QCOMPARE(map->currentIndex(), 2);
    press(h, "bRunServer");
    QVERIFY(h.recordingStarter.starts.back().parameters->bytes().find("Server(testers_mp_pool/Deathmatch/") !=
            std::string::npos);

    map->lineEdit()->selectAll();
    QTest::keyClicks(map, QStringLiteral("my_own_map"));
    QCOMPARE(map->currentIndex(), -1);
    press(h, "bRunServer");
    QVERIFY(h.recordingStarter.starts.back().parameters->bytes().find("Server(/Deathmatch/") != std::string::npos);
  }

  void startsInTheGameFolderAsTyped() {
    MainWindowHarness h;
    start(h);
    h.find<QLineEdit>("ePath")->setText(QStringLiteral("/games/Velkrin/"));
    press(h, "bRunSingle");
    const auto &start = h.recordingStarter.starts.back();
    QCOMPARE(QString::fromStdString(start.file.string()), QStringLiteral("/games/Velkrin//xr_3da.exe"));
    QCOMPARE(QString::fromStdString(start.folder.string()), QStringLiteral("/games/Velkrin//"));
    h.find<QLineEdit>("ePath")->clear();
    h.find<QLineEdit>("eSingleRunOptions")->clear();
    h.find<QCheckBox>("cbPrefetch")->setChecked(false);
    press(h, "bRunSingle");
    QCOMPARE(QString::fromStdString(h.recordingStarter.starts.back().file.string()), QStringLiteral("/xr_3da.exe"));
    QCOMPARE(h.recordingStarter.starts.back().parameters, std::optional<AnsiString>(AnsiString()));
  }

  void folderPickers_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("instruction");
    QTest::newRow("game folder") << "bSpecify"
                                 << "ePath" << u("Выберите папку Velkrin");
    QTest::newRow("extraction folder") << "bSpecify1"
                                       << "ePathExtract" << u("Укажите папку для извлечения");
  }

  void folderPickers() {
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, instruction);
    MainWindowHarness h;
    start(h);
    auto *field = h.find<QLineEdit>(edit.toLatin1().constData());
    for (const QString &before : {QStringLiteral("D:\\Old folder"), QString()}) {
      field->setText(before);
      h.folders.answers = {std::nullopt};
      press(h, button.toLatin1().constData());
      QCOMPARE(field->text(), before);
    }
    field->setText(QStringLiteral("D:\\Old folder"));
    h.folders.answers = {QStringLiteral("/home/player/Games")};
    press(h, button.toLatin1().constData());
    QCOMPARE(field->text(), QStringLiteral("/home/player/Games"));
    QCOMPARE(h.folders.instructions, QStringList({instruction, instruction, instruction}));
  }

  void unpackWithoutAFolderOnlyAsks() {
    MainWindowHarness h;
    start(h);
    h.find<QLineEdit>("ePath")->setText(h.path(QStringLiteral("game")));
    QDir().mkpath(h.path(QStringLiteral("game")));
    press(h, "bUnpack");
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("information"));
    QCOMPARE(h.boxes.boxes[0].text, u("Укажите папку куда нужно распаковывать"));
    QVERIFY(!QFile::exists(h.path(QStringLiteral("game/Unpack.bat"))));
    QVERIFY(h.recordingStarter.starts.empty());
  }

  void unpackWritesTheBatchFileAndStartsIt() {
    MainWindowHarness h;
    PosixProgramStarter system;
    h.starter = &system;
    const QString game = h.path(QStringLiteral("game"));
    QDir().mkpath(game);
    const QString record = h.path(QStringLiteral("record.txt"));
    putRecordingWineOnPath(h, record);
    start(h);
    h.find<QLineEdit>("ePath")->setText(game);
    h.find<QLineEdit>("ePathExtract")->setText(QStringLiteral("/data/out"));

    for (int time = 0; time < 2; ++time) {
      press(h, "bUnpack");
      QCOMPARE(h.readFile(QStringLiteral("game/Unpack.bat")),
               ("xrCompress.exe -diff " + game + " " + game + "\\gamedata -out /data/out pause\r\n").toUtf8());
      QCOMPARE(waitForRecord(record),
               QStringList({game, QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("Unpack.bat")}));
    }
    QVERIFY(h.boxes.boxes.empty());
  }

  void unpackFailures_data() {
    QTest::addColumn<QString>("gameFolder"); // relative to the test folder
    QTest::addColumn<QString>("extractFolder");
    QTest::addColumn<QString>("boxKind");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("missing game folder") << "no such folder"
                                         << "/out"
                                         << "error" << u("Ошибка сохранения файла Unpack.bat");
    QTest::newRow("line break in the folder") << "game"
                                              << "/out\nnext"
                                              << "error" << QString();
  }

  void unpackFailures() {
    QFETCH(QString, gameFolder);
    QFETCH(QString, extractFolder);
    QFETCH(QString, boxKind);
    QFETCH(QString, boxText);
    MainWindowHarness h;
    QDir().mkpath(h.path(QStringLiteral("game")));
    start(h);
    // As the folder pickers give them: a folder's name may hold a line break.
    ShowAsFound(h.find<QLineEdit>("ePath"), h.path(gameFolder));
    ShowAsFound(h.find<QLineEdit>("ePathExtract"), extractFolder);
    const QStringList before = everythingIn(h);
    press(h, "bUnpack");
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, boxKind);
    if (!boxText.isEmpty())
      QCOMPARE(h.boxes.boxes[0].text, boxText);
    // Nothing was made anywhere: not the missing folder, not Unpack.bat.
    QCOMPARE(everythingIn(h), before);
    QVERIFY(h.recordingStarter.starts.empty());
  }

  // Unpack.bat is read by Wine's command interpreter in the OEM code page of
  // the locale (866 for Russian, 850 for French): a folder that code page
  // cannot spell is refused with a message, before anything is written or
  // started; one it can is written in it.
  void unpackWritesTheLineInTheCommandInterpretersCodePage_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("gameFolder"); // in the test's folder
    QTest::addColumn<QString>("extractFolder");
    QTest::addColumn<QByteArray>("extractBytes"); // empty: refused
    QTest::newRow("Russian locale, French game folder")
        << QByteArray("ru_RU.UTF-8") << u("andré") << u("/out") << QByteArray();
    QTest::newRow("Russian locale, French extraction folder")
        << QByteArray("ru_RU.UTF-8") << u("game") << u("/home/andré/out") << QByteArray();
    QTest::newRow("Russian locale, Russian folder")
        << QByteArray("ru_RU.UTF-8") << u("game") << u("/игры") << QByteArray("/\xa8\xa3\xe0\xeb");
    QTest::newRow("French locale, French folder")
        << QByteArray("fr_FR.UTF-8") << u("game") << u("/home/andré") << QByteArray("/home/andr\x82");
    QTest::newRow("French locale, Russian folder")
        << QByteArray("fr_FR.UTF-8") << u("game") << u("/игры") << QByteArray();
  }

  void unpackWritesTheLineInTheCommandInterpretersCodePage() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, gameFolder);
    QFETCH(QString, extractFolder);
    QFETCH(QByteArray, extractBytes);
    const QByteArray savedLocale = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    MainWindowHarness h;
    const QString game = h.path(gameFolder);
    QDir().mkpath(game);
    start(h);
    h.find<QLineEdit>("ePath")->setText(game);
    h.find<QLineEdit>("ePathExtract")->setText(extractFolder);
    press(h, "bUnpack");
    qputenv("LC_ALL", savedLocale);
    if (extractBytes.isEmpty()) {
      QCOMPARE(h.boxes.boxes.size(), size_t(1));
      QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("error"));
      QVERIFY(h.boxes.boxes[0].text.startsWith(u("Имя папки содержит знаки, которых нет в кодировке командной "
                                                 "строки Windows")));
      QVERIFY(QDir(game).entryList(QDir::Files).isEmpty());
      QVERIFY(h.recordingStarter.starts.empty());
    } else {
      QVERIFY(h.boxes.boxes.empty());
      QVERIFY(QFile(game + QStringLiteral("/Unpack.bat")).open(QIODevice::ReadOnly));
      QVERIFY(h.readFile(gameFolder + QStringLiteral("/Unpack.bat")).endsWith(" -out " + extractBytes + " pause\r\n"));
      QCOMPARE(h.recordingStarter.starts.size(), size_t(1));
    }
  }

  // A NUL in the game folder (a hand-edited Setting.ini can hold one) would
  // cut the batch file's path short, onto another file.
  void unpackRefusesANulInTheGameFolder() {
    MainWindowHarness h;
    h.writeFile(QStringLiteral("victim.txt"), "precious");
    start(h);
    h.find<QLineEdit>("ePath")->setText(h.path(QStringLiteral("victim.txt")) + QChar(0));
    h.find<QLineEdit>("ePathExtract")->setText(QStringLiteral("/out"));
    QCOMPARE(h.find<QLineEdit>("ePath")->text().size(), h.path(QStringLiteral("victim.txt")).size() + 1);
    press(h, "bUnpack");
    QCOMPARE(h.readFile(QStringLiteral("victim.txt")), QByteArray("precious"));
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("error"));
    QVERIFY(h.recordingStarter.starts.empty());
  }

  // A game folder the game cannot be given is refused before anything is
  // started or written: a NUL used to cut the path short (the folder itself
  // was started), and under Wine a name Windows cannot hold made the game
  // start in Wine's own system folder.
  void aFolderTheGameCannotBeGivenIsRefused_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("folder"); // in the test's folder, made
    QTest::addColumn<QString>("suffix"); // typed after it
    QTest::addColumn<QString>("message");
    const QString nul = u("Путь к папке Velkrin содержит символ с кодом 0, и игра не может быть запущена из этой "
                          "папки");
    for (const char *button : {"bRunServer", "bRunClient", "bRunSingle"})
      QTest::addRow("%s, a NUL", button) << button << "game" << QString(QChar(0)) + QStringLiteral("x") << nul;
    const QString windowsName = u("Путь к папке Velkrin содержит имя, недопустимое в Windows (знаки < > : \" | ? * "
                                  "\\, управляющие символы, точка или пробел в конце имени), и Wine не может "
                                  "открыть эту папку");
    for (const char *button : {"bRunServer", "bRunClient", "bRunSingle", "bUnpack"}) {
      QTest::addRow("%s, a colon", button) << button << "games/a:b"
                                           << "" << windowsName;
      QTest::addRow("%s, a name ending in a dot", button) << button << "games./Velkrin"
                                                          << "" << windowsName;
    }
    // (Unpack refuses a line break in either folder with a message of its own.)
    for (const char *button : {"bRunServer", "bRunClient", "bRunSingle"})
      QTest::addRow("%s, a line break", button) << button << "two\nlines"
                                                << "" << windowsName;
  }

  void aFolderTheGameCannotBeGivenIsRefused() {
    QFETCH(QString, button);
    QFETCH(QString, folder);
    QFETCH(QString, suffix);
    QFETCH(QString, message);

    MainWindowHarness h;
    start(h);
    const QString game = h.path(folder);
    QDir().mkpath(game);
    const QStringList before = everythingIn(h);
    ShowAsFound(h.find<QLineEdit>("ePath"), game + suffix);
    h.find<QLineEdit>("ePathExtract")->setText(h.path(QStringLiteral("out")));
    press(h, button.toLatin1().constData());

    QVERIFY(h.recordingStarter.starts.empty());
    QCOMPARE(everythingIn(h), before);
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("error"));
    QCOMPARE(h.boxes.boxes[0].text, message);
  }

  // An Unpack.bat that is a link is replaced by the batch file; what it
  // pointed to stays as it was.
  void unpackReplacesALinkNamedUnpackBat() {
    MainWindowHarness h;
    h.writeFile(QStringLiteral("game/other.txt"), "precious");
    QVERIFY(QFile::link(h.path(QStringLiteral("game/other.txt")), h.path(QStringLiteral("game/Unpack.bat"))));
    start(h);
    const QString game = h.path(QStringLiteral("game"));
    h.find<QLineEdit>("ePath")->setText(game);
    h.find<QLineEdit>("ePathExtract")->setText(QStringLiteral("/out"));
    press(h, "bUnpack");
    QVERIFY(h.boxes.boxes.empty());
    QCOMPARE(h.readFile(QStringLiteral("game/other.txt")), QByteArray("precious"));
    QVERIFY(!QFileInfo(h.path(QStringLiteral("game/Unpack.bat"))).isSymLink());
    QCOMPARE(h.readFile(QStringLiteral("game/Unpack.bat")),
             ("xrCompress.exe -diff " + game + " " + game + "\\gamedata -out /out pause\r\n").toUtf8());
    QCOMPARE(h.recordingStarter.starts.size(), size_t(1));
  }

  // Return and the keypad's Enter press the focused button, as on Windows;
  // in an edit field or a drop-down box they stay what they were: nothing
  // is started, nothing changes.
  void enterPressesTheFocusedButtonOnly_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  }

  void enterPressesTheFocusedButtonOnly() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MainWindowHarness h;
    start(h);
    QWidget editor;
    h.window->setLanguageEditor(&editor);
    QApplication::setActiveWindow(h.window.get());
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    QVERIFY(QDir().mkpath(h.path(QStringLiteral("game")))); // Unpack.bat goes there
    h.find<QLineEdit>("ePath")->setText(h.path(QStringLiteral("game")));
    h.find<QLineEdit>("ePathExtract")->setText(h.path(QStringLiteral("out")));
    auto *tabs = h.find<QTabWidget>("pcMain");
    const auto enter = [&](QWidget *control) {
      if (!control)
        QFAIL("no such control");
      for (QWidget *page = control; page; page = page->parentWidget()) {
        if (tabs->indexOf(page) >= 0)
          tabs->setCurrentWidget(page); // the control's tab, shown
      }
      control->setFocus();
      QVERIFY(control->hasFocus());
      QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };

    // The controls that take the key as they always did: no start, no text
    // or entry changed.
    for (const char *name : {"ePlayerNameServer", "ePath", "eSingleRunOptions"}) {
      auto *edit = h.find<QLineEdit>(name);
      const QString before = edit->text();
      enter(edit);
      QCOMPARE(edit->text(), before);
    }
    for (const char *name : {"cbMapNameServer", "cbWeatherClient", "cbLanguage"}) {
      auto *box = h.find<QComboBox>(name);
      const int count = box->count();
      const int position = box->currentIndex();
      enter(box);
      QCOMPARE(box->count(), count);
      QCOMPARE(box->currentIndex(), position);
    }
    QVERIFY(h.recordingStarter.starts.empty());
    QVERIFY(h.boxes.boxes.empty());

    // Each button does what its click does.
    for (const char *name : {"bRunServer", "bRunClient", "bRunSingle", "bUnpack"})
      enter(h.find<QPushButton>(name));
    QCOMPARE(h.recordingStarter.starts.size(), size_t(4));
    QCOMPARE(h.recordingStarter.starts[3].file.filename(), std::filesystem::path("Unpack.bat"));
    h.folders.answers.push_back(std::nullopt);
    enter(h.find<QPushButton>("bSpecify"));
    h.folders.answers.push_back(std::nullopt);
    enter(h.find<QPushButton>("bSpecify1"));
    QCOMPARE(h.folders.instructions.size(), 2);
    enter(h.find<QPushButton>("bCreatLanguageFile"));
    QVERIFY(editor.isVisible());
    QVERIFY(h.boxes.boxes.empty());
  }

  // On Linux a game folder typed as "~/..." is in the home folder, as a
  // file dialog takes it: the game starts there and Unpack.bat is written
  // there, naming the folder in full; so is an unpack folder typed so. The
  // fields and Setting.ini keep the texts as typed.
  void aTildeInTheGameFolderIsTheHomeFolder() {
    MainWindowHarness h;
    const QString home = h.path(QStringLiteral("home"));
    const QString game = home + QStringLiteral("/games/Velkrin");
    QVERIFY(QDir().mkpath(game));
    const test::ScopedVariable homeFolder("HOME", home.toUtf8().constData());
    start(h);
    const QString typed = QStringLiteral("~/games/Velkrin");
    h.find<QLineEdit>("ePath")->setText(typed);
    h.find<QLineEdit>("ePathExtract")->setText(QStringLiteral("~/unpacked"));

    press(h, "bRunSingle");
    press(h, "bUnpack");
    QVERIFY(h.boxes.boxes.empty());
    QCOMPARE(h.recordingStarter.starts.size(), size_t(2));
    QCOMPARE(TextFromPath(h.recordingStarter.starts[0].file), game + QStringLiteral("/xr_3da.exe"));
    QCOMPARE(TextFromPath(h.recordingStarter.starts[0].folder), game + QStringLiteral("/"));
    QCOMPARE(TextFromPath(h.recordingStarter.starts[1].file), game + QStringLiteral("/Unpack.bat"));
    QCOMPARE(TextFromPath(h.recordingStarter.starts[1].folder), game + QStringLiteral("/"));
    const QByteArray batch = h.readFile(QStringLiteral("home/games/Velkrin/Unpack.bat"));
    QCOMPARE(batch, "xrCompress.exe -diff " + game.toUtf8() + " " + game.toUtf8() + "\\gamedata -out " + home.toUtf8() +
                        "/unpacked pause\r\n");

    QCOMPARE(h.find<QLineEdit>("ePath")->text(), typed);
    QCOMPARE(h.find<QLineEdit>("ePathExtract")->text(), QStringLiteral("~/unpacked"));
    h.closeWindow();
    QVERIFY(h.readFile(QStringLiteral("Setting.ini")).contains("FolderPath=" + typed.toUtf8() + "\r\n"));
  }

  // On Linux a game folder typed with a drive letter is where Wine has that
  // drive: in the prefix's dosdevices, names matched without regard to case.
  // The game starts there; Unpack.bat, written there, names it as typed,
  // since Wine's command interpreter reads drive letters itself. The field
  // and Setting.ini keep the text as typed.
  void aDriveLetterInTheGameFolderIsWinesDrive() {
    MainWindowHarness h;
    const QString prefix = h.path(QStringLiteral("prefix"));
    const QString game = prefix + QStringLiteral("/drive_c/Games/Velkrin");
    QVERIFY(QDir().mkpath(game));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/dosdevices")));
    QVERIFY(QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:")));
    const test::ScopedVariable winePrefix("WINEPREFIX", prefix.toUtf8().constData());
    start(h);
    const QString typed = QStringLiteral("C:\\games\\velkrin");
    h.find<QLineEdit>("ePath")->setText(typed);
    h.find<QLineEdit>("ePathExtract")->setText(QStringLiteral("C:\\Unpacked"));

    press(h, "bRunSingle");
    press(h, "bUnpack");
    QVERIFY(h.boxes.boxes.empty());
    QCOMPARE(h.recordingStarter.starts.size(), size_t(2));
    const QString found = QFileInfo(game).canonicalFilePath();
    QCOMPARE(TextFromPath(h.recordingStarter.starts[0].file), found + QStringLiteral("/xr_3da.exe"));
    QCOMPARE(TextFromPath(h.recordingStarter.starts[1].file), found + QStringLiteral("/Unpack.bat"));
    QCOMPARE(TextFromPath(h.recordingStarter.starts[1].folder), found + QStringLiteral("/"));
    const QByteArray batch = h.readFile(QStringLiteral("prefix/drive_c/Games/Velkrin/Unpack.bat"));
    QVERIFY2(batch.startsWith("xrCompress.exe -diff C:\\games\\velkrin C:\\games\\velkrin\\gamedata -out "
                              "C:\\Unpacked"),
             batch.constData());

    QCOMPARE(h.find<QLineEdit>("ePath")->text(), typed);
    h.closeWindow();
    QVERIFY(h.readFile(QStringLiteral("Setting.ini")).contains("FolderPath=" + typed.toUtf8() + "\r\n"));
  }

  void languageEditorButtonShowsTheSameWindow() {
    MainWindowHarness h;
    start(h);
    QWidget editor;
    h.window->setLanguageEditor(&editor);
    press(h, "bCreatLanguageFile");
    QVERIFY(editor.isVisible());
    editor.close();
    press(h, "bCreatLanguageFile");
    QVERIFY(editor.isVisible());
  }
};

QTEST_MAIN(MainWindowLaunchTest)
#include "MainWindowLaunchTest.moc"
