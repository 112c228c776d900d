// The game's start refuses a command line longer than Windows hands a
// started program, on every system alike: the game would get it cut short.

#include "ui/main/GameLaunch.h"

#include "launch/CommandLines.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/qt/QtText.h"

#include "support/Fakes.h"
#include "support/Utf8.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

namespace velkrin {

using velkrin::testing::u;

// Each row of the data function gives a length relative to the limit, and the test pads a
// parameter line until the whole command line has exactly that length. It then starts the game
// through recording fakes, so no process runs and no box opens, and checks for either one start or
// one error box.
class GameLaunchTest : public QObject {
  Q_OBJECT

private slots:
  void aCommandLineLongerThanWindowsTakesIsRefused_data();
  void aCommandLineLongerThanWindowsTakesIsRefused();
};

// Qt Test pairs this with the test by the _data suffix, so rename both together.
void GameLaunchTest::aCommandLineLongerThanWindowsTakesIsRefused_data() {
  QTest::addColumn<int>("overLimit"); // units over the limit, the game's name counted
  QTest::addColumn<bool>("started");
  QTest::newRow("a short line") << -30000 << true;
  QTest::newRow("just at the limit") << 0 << true;
  QTest::newRow("one over") << 1 << false;
  QTest::newRow("a long password") << 20000 << false;
}

void GameLaunchTest::aCommandLineLongerThanWindowsTakesIsRefused() {
  QFETCH(int, overLimit);
  QFETCH(bool, started);
  const QTemporaryDir temporary;
  QVERIFY(temporary.isValid());
  const QString folder = QDir::toNativeSeparators(temporary.filePath(QStringLiteral("Velkrin")));
  const std::filesystem::path game = JoinGamePath(PathFromText(folder), kGameExecutable);
  // The game's name in quotes and a blank come before the parameters.
  const std::size_t before = StartedProgramName(game).size() + 3;
  // The temporary path differs between runs, so the padding makes up the rest: one over gives
  // 32767 - before units. The subtraction is unsigned, so the short row's 2766 units must still
  // hold the path and the 18-unit prefix.
  const auto size = static_cast<std::size_t>(static_cast<long long>(kLongestCommandLine) + overLimit) - before;
  const AnsiString line = AnsiString::FromBytes("-ltx user_net.ltx " + std::string(size - 18, 'x'));
  // Checks the arithmetic above before anything is started. For -30000 the cast wraps, and the
  // unsigned sum wraps back to 2766.
  QCOMPARE(StartedCommandLineLength(game, line), kLongestCommandLine + static_cast<std::size_t>(overLimit));

  testing::RecordingMessageBoxes boxes;
  testing::RecordingStarter starter;
  GameLaunch launch(nullptr, boxes, starter);
  launch.startGame(folder, line);

  if (started) {
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(starter.starts.size(), std::size_t{1});
    QVERIFY(starter.starts[0].parameters == line);
  } else {
    QVERIFY(starter.starts.empty());
    // QCOMPARE leaves the test on a mismatch, so boxes[0] is read only when it exists.
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].kind, u("error"));
    // The limit is spelled out here, so changing the constant alone fails the test. The reported
    // length includes the game's path: 32767 for one over.
    QCOMPARE(boxes.boxes[0].text,
             u("Командная строка игры вместе с путём к xr_3da.exe занимает %1 знаков, а Windows передаёт запускаемой "
               "программе не больше 32766, и игра не может быть запущена: сократите пароль или параметры запуска")
                 .arg(32766 + overLimit));
  }
}

} // namespace velkrin

QTEST_MAIN(velkrin::GameLaunchTest)
#include "GameLaunchTest.moc"
