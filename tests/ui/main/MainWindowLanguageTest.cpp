// The language list and applying a language to the main window.

#include "support/MainWindowHarness.h"

#include "language/LanguageFile.h"
#include "platform/qt/QtText.h"
#include "support/LanguageTexts.h"
#include "support/SourceFolder.h"
#include "support/TestSystem.h"
#include "support/Utf8.h"
#include "ui/LanguageLines.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

// The text the window shows in one place.
QString shownText(MainWindowHarness &h, const CaptionTarget &target) {
  auto *control = h.find<QWidget>(target.control);
  switch (target.kind) {
  case CaptionKind::Text:
    if (auto *label = qobject_cast<QLabel *>(control))
      return label->text();
    return h.find<QAbstractButton>(target.control)->text();
  case CaptionKind::GroupTitle:
    return h.find<QGroupBox>(target.control)->title();
  case CaptionKind::TabCaption: {
    auto *tabs = h.find<QTabWidget>("pcMain");
    return tabs->tabText(tabs->indexOf(control));
  }
  case CaptionKind::ListEntry: {
    auto *list = h.find<QComboBox>(target.control);
    return target.entry < list->count() ? list->itemText(target.entry) : QStringLiteral("<none>");
  }
  }
  return {};
}

// The texts the window shows for the lines of a language file, target by
// target, each after its line's number.
QStringList targetTexts(MainWindowHarness &h) {
  QStringList shown;
  for (const LanguageLine &line : LanguageLines()) {
    for (const CaptionTarget &target : line.targets) {
      if (!target.control)
        break;
      shown << QString::number(line.line) + QLatin1Char(' ') + shownText(h, target);
    }
  }
  return shown;
}

// Where some lines of a language file show, written out here rather than
// taken from the line table, so that a wrong or missing target in the
// table fails: every kind of place, every line with several places, the
// four weathers in their order, the first and the last line shown.
struct LineShown {
  int line;
  CaptionTarget target;
};

const LineShown kLinesShown[] = {
    {2, {"tsServer", CaptionKind::TabCaption}},
    {4, {"lPlayerNameServer"}},
    {4, {"lPlayerNameClient"}},
    {6, {"lMapNameServer"}},
    {6, {"lMapNameClient"}},
    {7, {"lWeatherServer"}},
    {7, {"lWeatherClient"}},
    {8, {"cbWeatherServer", CaptionKind::ListEntry, 0}},
    {9, {"cbWeatherServer", CaptionKind::ListEntry, 1}},
    {10, {"cbWeatherServer", CaptionKind::ListEntry, 2}},
    {11, {"cbWeatherServer", CaptionKind::ListEntry, 3}},
    {13, {"lPasswordServer"}},
    {13, {"lPasswordClient"}},
    {14, {"lGameMode"}},
    {14, {"lGameModeClient"}},
    {15, {"bRunServer"}},
    {15, {"bRunClient"}},
    {15, {"bRunSingle"}},
    {16, {"gbRunOptions", CaptionKind::GroupTitle}},
    {18, {"bSpecify"}},
    {18, {"bSpecify1"}},
    {21, {"lIP"}},
    {27, {"cbSaveRunOptions"}},
    {28, {"gbLanguageSetting", CaptionKind::GroupTitle}},
    {33, {"lSelectFolderForExtract"}},
    {34, {"bUnpack"}},
};

// What targetTexts must show for a language file's texts; with
// listsEmpty, for a window whose lists have no entries yet.
QStringList expectedTexts(const LanguageTexts &texts, bool listsEmpty = false) {
  QStringList expected;
  for (const LanguageLine &line : LanguageLines()) {
    for (const CaptionTarget &target : line.targets) {
      if (!target.control)
        break;
      const bool none = listsEmpty && target.kind == CaptionKind::ListEntry;
      expected << QString::number(line.line) + QLatin1Char(' ') +
                      (none ? QStringLiteral("<none>")
                            : QString::fromStdU16String(texts[static_cast<std::size_t>(line.line - 1)]));
    }
  }
  return expected;
}

LanguageTexts readShipped(const char *name) {
  LanguageTexts texts;
  test::ReadLanguageTexts(test::SourceFolder() / "Language" / name, texts);
  return texts;
}

void choose(MainWindowHarness &h, int position) {
  auto *list = h.find<QComboBox>("cbLanguage");
  list->setCurrentIndex(position);
  emit list->activated(position); // as a choice by the user
}

} // namespace

class MainWindowLanguageTest : public QObject {
  Q_OBJECT

private slots:
  void shippedLanguagesAreListedAndApplied() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=1\r\n[ServerOptions]\r\nWeather=2\r\n");
    h.start();
    QVERIFY(h.boxes.boxes.empty());
    auto *list = h.find<QComboBox>("cbLanguage");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), QStringLiteral("English"));
    QCOMPARE(list->itemText(1), u("Русский"));
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(h.find<QTabWidget>("pcMain")->tabText(0), u("Сервер"));
    const LanguageTexts russian = readShipped("Russian.lng");
    const LanguageTexts english = readShipped("English.lng");
    QCOMPARE(targetTexts(h), expectedTexts(russian));
    auto *weather = h.find<QComboBox>("cbWeatherServer");
    QCOMPARE(weather->currentIndex(), 2);

    const auto runLine = [&h] {
      QTest::mouseClick(h.find<QPushButton>("bRunServer"), Qt::LeftButton);
      return h.recordingStarter.starts.back().parameters.value();
    };
    const AnsiString line = runLine();
    for (int round = 0; round < 2; ++round) {
      choose(h, 0);
      QCOMPARE(targetTexts(h), expectedTexts(english));
      QCOMPARE(weather->count(), 4);
      QCOMPARE(weather->currentIndex(), 2);
      QCOMPARE(weather->currentText(), QStringLiteral("Rain"));
      QCOMPARE(runLine(), line); // a language never changes a command line
      choose(h, 1);
      QCOMPARE(targetTexts(h), expectedTexts(russian));
      QCOMPARE(weather->count(), 4);
      QCOMPARE(weather->currentIndex(), 2);
    }
    // The client weather list keeps its built-in entries.
    auto *clientWeather = h.find<QComboBox>("cbWeatherClient");
    QCOMPARE(clientWeather->itemText(0), u("Чисто"));
    QVERIFY(h.boxes.boxes.empty());
  }

  // The language is found again by its file's name, so that a language
  // added later, sorting before the chosen one, does not switch the
  // interface to another; the position is still written for older
  // launchers, and chooses when no name is remembered or it is gone. A
  // name that is gone stays remembered until the player chooses another.
  void theLanguageIsFoundByItsFile_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("shownTab");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("name wins over a position it moved from")
        << QByteArray("[main]\r\nLanguage=1\r\nLanguageFile=Russian.lng\r\n") << u("Сервер")
        << QByteArray("Language=2\r\nLanguageFile=Russian.lng\r\n");
    QTest::newRow("no name: the position, as before")
        << QByteArray("[main]\r\nLanguage=1\r\n") << QStringLiteral("Server")
        << QByteArray("Language=1\r\nLanguageFile=English.lng\r\n");
    QTest::newRow("a name no longer there: the position")
        << QByteArray("[main]\r\nLanguage=0\r\nLanguageFile=Gone.lng\r\n") << QStringLiteral("DE-Server")
        << QByteArray("Language=0\r\nLanguageFile=Gone.lng\r\n");
    QTest::newRow("an empty name: the position")
        << QByteArray("[main]\r\nLanguage=2\r\nLanguageFile=\r\n") << u("Сервер")
        << QByteArray("Language=2\r\nLanguageFile=Russian.lng\r\n");
  }
  void theLanguageIsFoundByItsFile() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, shownTab);
    QFETCH(QByteArray, written);
    MainWindowHarness h;
    h.copyShippedLanguages();
    // A translator's file, added after the choice was made.
    h.writeFile(QStringLiteral("Language/Deutsch.lng"), "Deutsch\r\nDE-Server\r\n");
    h.writeFile(QStringLiteral("Setting.ini"), settings);
    h.start();
    QVERIFY(h.boxes.boxes.empty());
    QCOMPARE(h.find<QTabWidget>("pcMain")->tabText(0), shownTab);
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    for (const QByteArray &line : written.split('\n')) {
      if (!line.isEmpty())
        QVERIFY2(file.contains("\n" + line + "\n"), file.constData());
    }
  }

  // An installed launcher: the shipped languages in a folder the user may
  // not write, the user's own in the user's data folder. Both are listed;
  // a user's file named like a shipped one is the one listed and applied.
  void anInstalledLauncherListsTheUsersOwnLanguages() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("data/Language/Deutsch.lng"), "\xEF\xBB\xBF"
                                                             "Deutsch \xE2\x80\x93 w\xC3\xA4hlen\r\nServer (DE)\r\n");
    h.writeFile(QStringLiteral("data/Language/Russian.lng"), "Mein Russisch\r\nMR\r\n");
    h.writeFile(QStringLiteral("config/Setting.ini"), "[main]\r\nLanguage=0\r\nLanguageFile=Russian.lng\r\n");
    LauncherFolders installed(PathFromText(h.path(QStringLiteral("config"))),
                              PathFromText(h.path(QStringLiteral("Language"))),
                              PathFromText(h.path(QStringLiteral("fonts"))), true);
    installed.userLanguages = PathFromText(h.path(QStringLiteral("data/Language")));
    h.layout = installed;
    h.start();
    QVERIFY(h.boxes.boxes.empty());
    auto *list = h.find<QComboBox>("cbLanguage");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
      names << list->itemText(i);
    QCOMPARE(names, QStringList({u("Deutsch – wählen"), QStringLiteral("English"), QStringLiteral("Mein Russisch")}));
    QCOMPARE(list->currentIndex(), 2);
    QCOMPARE(h.find<QTabWidget>("pcMain")->tabText(0), QStringLiteral("MR"));
    choose(h, 0);
    QCOMPARE(h.find<QTabWidget>("pcMain")->tabText(0), QStringLiteral("Server (DE)"));
    h.closeWindow();
    const QByteArray file = h.readFile(QStringLiteral("config/Setting.ini"));
    QVERIFY2(file.contains("\nLanguage=0\r\nLanguageFile=Deutsch.lng\r\n"), file.constData());
  }

  void noLanguageFolderGivesOneMessageNamingTheFolder() {
    MainWindowHarness h;
    h.start();
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("error"));
    QCOMPARE(h.boxes.boxes[0].text,
             u("Ошибка открытия файла ") + QDir::toNativeSeparators(h.path(QStringLiteral("Language/"))));
    QCOMPARE(h.find<QComboBox>("cbLanguage")->count(), 0);
    QTest::mouseClick(h.find<QPushButton>("bRunServer"), Qt::LeftButton);
    QVERIFY(h.recordingStarter.starts.back().parameters->bytes().find("/estime=/etimef=") != std::string::npos);
  }

  void whatTheListTakesAndSkips() {
    MainWindowHarness h;
    QDir().mkpath(h.path(QStringLiteral("Language/x.lng")));         // a folder
    h.writeFile(QStringLiteral("Language/A.LNG"), "Upper case\r\n"); // letter case aside
    h.writeFile(QStringLiteral("Language/b.lng"), "Twin\r\nb\r\n");
    h.writeFile(QStringLiteral("Language/c.lng"), "Twin\r\nc\r\n"); // the same name twice
    h.writeFile(QStringLiteral("Language/notes.txt"), "not a language\r\n");
    h.writeFile(QStringLiteral("Language/d.lng.bak"), "not one either\r\n");
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=2\r\n");
    h.start();
    auto *list = h.find<QComboBox>("cbLanguage");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
      names << list->itemText(i);
    QCOMPARE(names, QStringList({"Upper case", "Twin", "Twin"}));
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].text, u("Ошибка загрузки языкового файла x.lng"));
    // Each twin applies its own file.
    QCOMPARE(h.find<QTabWidget>("pcMain")->tabText(0), QStringLiteral("c"));
    choose(h, 1);
    QCOMPARE(h.find<QTabWidget>("pcMain")->tabText(0), QStringLiteral("b"));
  }

  // A pipe, an endless device and a file of megabytes among the language
  // files: none of them holds up the start or is listed; each gets the load
  // message and the good file is still listed and applied.
  void hostileLanguageFilesAreSkipped() {
    if (!test::HasPosixFiles())
      QSKIP("needs pipes and /dev/zero");
    MainWindowHarness h;
    h.copyShippedLanguages();
    QVERIFY(test::MakePipe(PathFromText(h.path(QStringLiteral("Language/pipe.lng")))));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), h.path(QStringLiteral("Language/zero.lng"))));
    h.writeFile(QStringLiteral("Language/huge.lng"), QByteArray(qsizetype{50} * 1024 * 1024, 'x') + "\r\n");
    QElapsedTimer timer;
    timer.start();
    h.start();
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QStringList messages;
    for (const auto &box : h.boxes.boxes)
      messages << box.kind + QLatin1Char(' ') + box.text;
    messages.sort();
    QCOMPARE(messages, QStringList({u("error Ошибка загрузки языкового файла huge.lng"),
                                    u("error Ошибка загрузки языкового файла pipe.lng"),
                                    u("error Ошибка загрузки языкового файла zero.lng")}));
    auto *list = h.find<QComboBox>("cbLanguage");
    QCOMPARE(list->count(), 2);
    QCOMPARE(h.find<QTabWidget>("pcMain")->tabText(0), QStringLiteral("Server")); // English.lng comes first
  }

  void aFileOfOnlyANameEmptiesEveryTarget() {
    MainWindowHarness h;
    h.writeFile(QStringLiteral("Language/Empty.lng"), "Nameless\r\n");
    h.start();
    QVERIFY(h.boxes.boxes.empty());
    LanguageTexts empty;
    empty[0] = u"Nameless";
    QCOMPARE(targetTexts(h), expectedTexts(empty));
    QCOMPARE(h.find<QComboBox>("cbWeatherServer")->count(), 4);
  }

  // A file whose every line says its number: each place shows the line the
  // list above gives it.
  void eachLineShowsInItsPlaces() {
    MainWindowHarness h;
    QByteArray numbered;
    for (int line = 1; line <= kLanguageLineCount; ++line)
      numbered += "line " + QByteArray::number(line) + "\r\n";
    h.writeFile(QStringLiteral("Language/Numbered.lng"), numbered);
    h.start();
    QVERIFY(h.boxes.boxes.empty());
    QStringList wrong;
    for (const LineShown &shown : kLinesShown) {
      const QString expected = QStringLiteral("line %1").arg(shown.line);
      const QString text = shownText(h, shown.target);
      if (text != expected)
        wrong << QStringLiteral("%1 (entry %2) shows \"%3\", not \"%4\"")
                     .arg(QString::fromLatin1(shown.target.control))
                     .arg(shown.target.entry)
                     .arg(text, expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // The client's weathers are not among the lines.
    QCOMPARE(h.find<QComboBox>("cbWeatherClient")->itemText(0), u("Чисто"));
  }

  void aLanguageDeletedAfterStartFailsWhenChosen() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.start();
    QFile::remove(h.path(QStringLiteral("Language/Russian.lng")));
    const QStringList before = targetTexts(h);
    choose(h, 1);
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].text,
             u("Ошибка открытия файла ") + QDir::toNativeSeparators(h.path(QStringLiteral("Language/Russian.lng"))));
    QCOMPARE(targetTexts(h), before);
  }

  void theShippedFilesAreWhatTheProgramWrites() {
    for (const char *name : {"Russian.lng", "English.lng"}) {
      const std::filesystem::path shipped = test::SourceFolder() / "Language" / name;
      LanguageTexts texts;
      LanguageEncoding encoding = LanguageEncoding::CodePage;
      QVERIFY(test::ReadLanguageTexts(shipped, texts, &encoding).ok());
      QTemporaryDir dir;
      const std::filesystem::path copy = std::filesystem::path(dir.path().toStdString()) / name;
      QVERIFY(WriteLanguageFile(copy, texts, encoding).ok());
      QFile a(QString::fromStdString(shipped.string())), b(QString::fromStdString(copy.string()));
      QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
      QCOMPARE(a.readAll(), b.readAll());
      for (int line = 1; line < kLanguageLineCount; ++line)
        QVERIFY2(!texts[static_cast<std::size_t>(line)].empty(), name);
    }
    // Both read the same whatever the system's code page (a German or a
    // Polish Windows reads the others in its own): Russian in UTF-8 after
    // the byte order mark, English in plain ASCII.
    QFile russianFile(QString::fromStdU16String((test::SourceFolder() / "Language" / "Russian.lng").u16string()));
    QVERIFY(russianFile.open(QIODevice::ReadOnly));
    QVERIFY(russianFile.readAll().startsWith("\xEF\xBB\xBF\xD0\xA0\xD1\x83\xD1\x81"));
    QFile englishFile(QString::fromStdU16String((test::SourceFolder() / "Language" / "English.lng").u16string()));
    QVERIFY(englishFile.open(QIODevice::ReadOnly));
    for (const char c : englishFile.readAll())
      QVERIFY(static_cast<unsigned char>(c) < 0x80);
    // The Russian file holds exactly the built-in texts.
    MainWindowHarness builtIn;
    builtIn.start();
    LanguageTexts russian = readShipped("Russian.lng");
    // Without a language the server weather list has no entries.
    QCOMPARE(targetTexts(builtIn), expectedTexts(russian, true));
    QCOMPARE(QString::fromStdU16String(russian[0]), u("Русский"));
  }
};

QTEST_MAIN(MainWindowLanguageTest)
#include "MainWindowLanguageTest.moc"
