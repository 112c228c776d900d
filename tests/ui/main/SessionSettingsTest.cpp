// One player's session, played the same way on every platform: the
// Setting.ini it leaves is the same bytes on Linux and on Windows (the test
// command compares the two copies it finds in VELKRIN_SESSION_OUT), and the
// passwords are not in it.

#include "support/MainWindowHarness.h"
#include "support/TestSystem.h"
#include "support/Utf8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

using namespace velkrin::testing;

// Plays one session through the window's own widgets, found by object name, then closes it and
// checks the Setting.ini left behind byte for byte. The harness owns the window and the message
// boxes it raised. Each step feeds the next: fields are set, the close comes before the read, and
// the comparison comes before the copy, so a file that differs is never handed on for the
// comparison between platforms.
class SessionSettingsTest : public QObject {
  Q_OBJECT

private slots:
  void sessionLeavesTheSameSettingsFile() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.start();
    h.find<QLineEdit>("ePath")->setText(u("C:\\Игры\\Velkrin 2215"));
    h.find<QComboBox>("cbLanguage")->setCurrentIndex(0);
    h.find<QLineEdit>("ePlayerNameServer")->setText(u("Игрок Ёж"));
    h.find<QLineEdit>("eServerName")->setText(QStringLiteral("my server"));
    h.find<QComboBox>("cbMapNameServer")->setCurrentIndex(2);
    h.find<QComboBox>("cbWeatherServer")->setCurrentIndex(1);
    h.find<QLineEdit>("ePasswordServer")->setText(u("тайна"));
    h.find<QLineEdit>("ePlayerNameClient")->setText(QStringLiteral("client"));
    // Index -1 is a combo box with nothing chosen. It is saved as it stands, as GameMode=-1 below,
    // and not turned into 0.
    h.find<QComboBox>("cbGameModeClient")->setCurrentIndex(-1);
    h.find<QLineEdit>("eIP")->setText(QStringLiteral("192.0.2.7"));
    h.find<QLineEdit>("ePasswordClient")->setText(QStringLiteral("pw"));
    h.find<QCheckBox>("cbBuild")->setChecked(true);
    h.closeWindow();
    // Checked after the close, so a message raised while saving fails the test too.
    QVERIFY(h.boxes.boxes.empty());

    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    // The whole file is compared, so order, line ends and untouched defaults such as PlayerCount=8
    // count as well, and a password line anywhere would fail it. Non-Latin text is expected in
    // Windows-1251, written as escapes: the folder's four letters are c8 e3 f0 fb, one byte each.
    const QByteArray expected = QByteArray("[main]\r\n"
                                           "FolderPath=C:\\\xc8\xe3\xf0\xfb\\Velkrin 2215\r\n"
                                           "SaveRunOptions=1\r\n"
                                           "Language=0\r\n"
                                           "LanguageFile=English.lng\r\n"
                                           "[ServerOptions]\r\n"
                                           "PlayerName=\xc8\xe3\xf0\xee\xea \xa8\xe6\r\n"
                                           "ServerName=my server\r\n"
                                           "MapName=2\r\n"
                                           "Weather=1\r\n"
                                           "Rotate=1.0\r\n"
                                           "PlayerCount=8\r\n"
                                           "GameMode=0\r\n"
                                           "Build=1\r\n"
                                           "Input=0\r\n"
                                           "Prefetch=1\r\n"
                                           "[ClientOptions]\r\n"
                                           "PlayerName=client\r\n"
                                           "MapName=0\r\n"
                                           "Weather=0\r\n"
                                           "Rotate=1.0\r\n"
                                           "IP=192.0.2.7\r\n"
                                           "GameMode=-1\r\n"
                                           "[Single]\r\n"
                                           "RunOptions=-ltx user_net.ltx -external -nocache -start "
                                           "Server(testers_mp_railroad/single)client(localhost/name=player)\r\n");
    QCOMPARE(file, expected);

    // Unset and empty both mean that no copy is wanted.
    const QString out = qEnvironmentVariable("VELKRIN_SESSION_OUT");
    if (!out.isEmpty()) {
      // The system's name keeps the copies apart when both platforms write to the same folder.
      const QString name = QStringLiteral("Setting-%1.ini").arg(QLatin1String(velkrin::test::SystemName()));
      // An existing folder is fine here; one that could not be made shows up as a failed open
      // below.
      QDir().mkpath(out);
      QFile copy(out + QLatin1Char('/') + name);
      QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // Opened without the Text flag, so Windows does not turn each line feed into CR LF a second
      // time.
      copy.write(file);
    }
  }
};

QTEST_MAIN(SessionSettingsTest)
#include "SessionSettingsTest.moc"
