// The close sequence against settings files that the user may not write or
// read. File permissions mean nothing to root, so this program runs as an
// ordinary user (scripts/unprivileged.sh drops to one when run as root).

#include "support/MainWindowHarness.h"

#include <QComboBox>
#include <QLineEdit>

#include <filesystem>

#include <unistd.h>

using namespace velkrin;
using namespace velkrin::testing;

namespace fs = std::filesystem;

class MainWindowPermissionsTest : public QObject {
  Q_OBJECT

  static void checkUnableToWrite(const RecordingMessageBoxes &boxes, const fs::path &file) {
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QCOMPARE(boxes.boxes[0].kind, QStringLiteral("unforeseen"));
    const QStringList lines = boxes.boxes[0].text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0],
             QStringLiteral("Unable to write to ") + QString::fromStdU16String(file.u16string()) + QLatin1Char('.'));
    QVERIFY(!lines[1].isEmpty());
  }

private slots:
  void initTestCase() {
    if (geteuid() == 0)
      QSKIP("root may write any file: run as an ordinary user (scripts/unprivileged.sh)");
  }

  // What the Windows profile functions do with a read-only file: refuse,
  // and leave the file as it was.
  void aReadOnlySettingsFileStaysAsItWas() {
    MainWindowHarness h;
    const QByteArray before = "[main]\r\nFolderPath=/kept\r\n";
    h.writeFile(QStringLiteral("Setting.ini"), before);
    const fs::path file = h.exeFolder() / "Setting.ini";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    h.start();
    QCOMPARE(h.find<QLineEdit>("ePath")->text(), QStringLiteral("/kept"));
    h.find<QLineEdit>("ePath")->setText(QStringLiteral("/changed"));
    h.boxes.boxes.clear();
    h.closeWindow();
    checkUnableToWrite(h.boxes, file);
    QCOMPARE(h.readFile(QStringLiteral("Setting.ini")), before);
    QCOMPARE(fs::status(file).permissions() & fs::perms::all,
             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  // A file that could not be read starts with the defaults; the close must
  // not put them in its place.
  void anUnreadableSettingsFileIsNeverReplaced() {
    MainWindowHarness h;
    const QByteArray before = "[main]\r\nFolderPath=/kept\r\nLanguage=3\r\n";
    h.writeFile(QStringLiteral("Setting.ini"), before);
    const fs::path file = h.exeFolder() / "Setting.ini";
    fs::permissions(file, fs::perms::none);
    h.start();
    QCOMPARE(h.find<QLineEdit>("ePath")->text(), QStringLiteral("C:\\games\\Velkrin"));
    h.boxes.boxes.clear();
    h.closeWindow();
    checkUnableToWrite(h.boxes, file);
    QCOMPARE(fs::status(file).permissions() & fs::perms::all, fs::perms::none);
    fs::permissions(file, fs::perms::owner_read);
    QCOMPARE(h.readFile(QStringLiteral("Setting.ini")), before);
  }

  // A language folder that cannot be read for one start used to cost the
  // player's language at every later start: the close wrote -1.
  void anUnreadableLanguageFolderKeepsTheRememberedLanguage() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=1\r\n[ServerOptions]\r\nWeather=2\r\n");
    const fs::path languages = h.exeFolder() / "Language";
    fs::permissions(languages, fs::perms::none);
    h.start();
    h.find<QLineEdit>("ePlayerNameServer")->setText(QStringLiteral("saved"));
    h.closeWindow();
    fs::permissions(languages, fs::perms::owner_all);
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(file.contains("Language=1\r\n"), file.constData());
    QVERIFY2(file.contains("Weather=2\r\n"), file.constData());
    QVERIFY2(file.contains("PlayerName=saved\r\n"), file.constData());

    // Readable again, the language is the remembered one.
    h.start();
    QCOMPARE(h.find<QComboBox>("cbLanguage")->currentIndex(), 1);
    QCOMPARE(h.find<QComboBox>("cbWeatherServer")->currentIndex(), 2);
  }
};

QTEST_MAIN(MainWindowPermissionsTest)
#include "MainWindowPermissionsTest.moc"
