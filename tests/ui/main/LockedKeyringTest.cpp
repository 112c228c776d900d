// The main window against the real gnome-keyring, locked as it is after an
// automatic login: reading or writing a password makes the keyring ask the
// player for its password in GNOME's prompt (gcr-prompter). Here the
// prompt is answered or cancelled with xdotool, some seconds after it came
// up, and the launcher must wait for it the whole time, stay usable, and
// say plainly what the player's answer meant.
//
// Runs under scripts/with-keyring-prompt.sh (an X display, a private
// Secret Service, the keyring's password); elsewhere it skips.

#include "support/KeychainJobs.h"
#include "support/KeyringPrompt.h"
#include "support/MainWindowHarness.h"
#include "support/Utf8.h"

#include "platform/qt/KeychainSecretStore.h"
#include "platform/qt/SecretStore.h"

#include <QAbstractEventDispatcher>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUuid>
#include <QtTest>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include <signal.h>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

const QString kServerKey = QStringLiteral("ServerOptions/Password");
const QString kClientKey = QStringLiteral("ClientOptions/Password");

// Longer than the store's answer limit: a player who takes their time.
constexpr int kSlowAnswerMs = static_cast<int>(KeychainSecretStore::kAnswerLimit.count()) + 2000;

QString KeyringPassword() { return qEnvironmentVariable("VELKRIN_KEYRING_PASSWORD"); }

// The player at the prompt: types the keyring's password and confirms it,
// or dismisses the prompt.
void AnswerPrompt(const QString &window, bool unlock) {
  RunToItsEnd(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
  if (unlock) {
    RunToItsEnd(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), KeyringPassword()});
    RunToItsEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
  } else {
    RunToItsEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  }
}

// Keys pressed in the launcher's window as the X server delivers them: as
// input events that reach the widget with the window's focus, not as calls
// into it.
void TypeInto(QLineEdit *field, const QString &text) {
  field->setFocus();
  RunToItsEnd(QStringLiteral("xdotool"),
              {QStringLiteral("type"), QStringLiteral("--window"), QString::number(field->window()->winId()), text});
}

// Unlocks it again through its prompt, answered here.
bool UnlockTheKeyring() {
  if (!KeyringLocked())
    return true;
  const QDBusMessage reply = CallSecrets(
      QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
      QStringLiteral("Unlock"), {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kDefaultCollection)})});
  const QString prompt = reply.arguments().value(1).value<QDBusObjectPath>().path();
  if (prompt.isEmpty() || prompt == QLatin1String("/"))
    return !KeyringLocked();
  CallSecrets(prompt, QStringLiteral("org.freedesktop.Secret.Prompt"), QStringLiteral("Prompt"), {QString()});
  QString window;
  QElapsedTimer timer;
  timer.start();
  while (window.isEmpty() && timer.elapsed() < 10000)
    window = PromptWindow();
  if (window.isEmpty())
    return false;
  AnswerPrompt(window, true);
  while (KeyringLocked() && timer.elapsed() < 20000)
    QTest::qWait(100);
  return !KeyringLocked();
}

// What the store holds, read as another program would once it is unlocked.
QString Stored(const QString &service, const QString &key) {
  QKeychain::ReadPasswordJob job(service);
  job.setKey(key);
  RunKeychainJob(job);
  return job.error() == QKeychain::NoError ? job.textData() : QStringLiteral("<error %1>").arg(job.error());
}

// Kills the keyring daemon that owns the Secret Service, as a crash would:
// its prompt vanishes, and D-Bus starts a new, locked daemon on the next
// call.
bool KillTheDaemon() {
  const auto pid = QDBusConnection::sessionBus().interface()->servicePid(kSecrets);
  return pid.isValid() && pid.value() != 0 && ::kill(static_cast<pid_t>(pid.value()), SIGKILL) == 0;
}

// A close asked of the window manager, as Alt+F4 or the title bar's close
// button asks it.
void CloseThroughTheWindowManager(const QWidget &window) {
  RunToItsEnd(QStringLiteral("wmctrl"),
              {QStringLiteral("-i"), QStringLiteral("-c"), QStringLiteral("0x%1").arg(window.winId(), 0, 16)});
}

// What the player does once the prompt is up, each step at its time after
// the prompt came up. The steps run from timers: while the launcher waits
// for the store, the test's own code waits with it.
class Player {
public:
  void at(int ms, std::function<void()> step) { steps_.emplace_back(ms, std::move(step)); }

  // Looks for the prompt from now on.
  void watch() {
    poll_.setInterval(100);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      prompt = PromptWindow();
      if (prompt.isEmpty())
        return;
      poll_.stop();
      for (auto &[ms, step] : steps_)
        QTimer::singleShot(ms, &poll_, step);
    });
    poll_.start();
  }

  QString prompt; // the prompt's window, once it showed

private:
  QTimer poll_;
  std::vector<std::pair<int, std::function<void()>>> steps_;
};

} // namespace

class LockedKeyringTest : public QObject {
  Q_OBJECT

  QString service_;
  std::unique_ptr<KeychainSecretStore> store_;

  static QLineEdit *edit(MainWindowHarness &h, const char *name) { return h.find<QLineEdit>(name); }

  // Both passwords in the keyring, then the keyring locked.
  void storeBothAndLock() {
    KeychainSecretStore writer(service_);
    QString error;
    QVERIFY2(WriteAndWait(writer, kServerKey, u("сервер é"), &error), qPrintable(error));
    QVERIFY2(WriteAndWait(writer, kClientKey, u("client stored"), &error), qPrintable(error));
    QVERIFY(LockTheKeyring());
  }

private slots:
  void initTestCase() {
    if (KeyringPassword().isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
      QSKIP("needs a locked keyring and its prompt: run under scripts/with-keyring-prompt.sh");
    QVERIFY2(QFile::exists(QStringLiteral("/usr/libexec/gcr-prompter")), "GNOME's prompt (package gcr) is missing");
    QVERIFY2(!qEnvironmentVariableIsSet("QT_NO_GLIB") ||
                 !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"),
             "QT_NO_GLIB is meant to run this test without GLib's event dispatcher");
  }

  void init() {
    QVERIFY(UnlockTheKeyring());
    service_ = QStringLiteral("Velkrin Launcher test %1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    store_ = std::make_unique<KeychainSecretStore>(service_);
  }

  void cleanup() { QVERIFY(PromptWindow().isEmpty()); }

  // The store itself. A dismissed prompt ends QtKeychain's read as if
  // nothing were stored (EntryNotFound, no error): the store must say
  // Locked, not Missing (the close would then take the key for a new one)
  // nor NoAnswer, and ask no more. A key never written asks nothing: the
  // keyring finds no entry for it even while locked.
  void aDismissedPromptLeavesTheStoreLocked() {
    storeBothAndLock();
    const SecretStore::ReadResult never = ReadAndWait(*store_, QStringLiteral("ServerOptions/NeverWritten"));
    QCOMPARE(static_cast<int>(never.status), static_cast<int>(SecretStore::Status::Missing));
    QVERIFY(!store_->leftLocked());

    Player player;
    player.at(1000, [&] { AnswerPrompt(player.prompt, false); });
    player.watch();
    const SecretStore::ReadResult dismissed = ReadAndWait(*store_, kServerKey);
    QVERIFY2(!player.prompt.isEmpty(), "the keyring never asked");
    QCOMPARE(static_cast<int>(dismissed.status), static_cast<int>(SecretStore::Status::Locked));
    QVERIFY(dismissed.value.isEmpty());
    QVERIFY(store_->leftLocked());

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(static_cast<int>(ReadAndWait(*store_, kClientKey).status), static_cast<int>(SecretStore::Status::Locked));
    QString error;
    QVERIFY(!WriteAndWait(*store_, kClientKey, QStringLiteral("not taken"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(timer.elapsed() < 1000, "asked the keyring again");
    QVERIFY(PromptWindow().isEmpty());
  }

  // The player unlocks only after the store's answer limit: the passwords
  // come in all the same, one typed meanwhile is kept, and the window took
  // the typing while the prompt waited.
  void anUnlockAfterTheLimitFillsThePasswords() {
    storeBothAndLock();
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.secrets = store_.get();
    QString clientWhilePrompting;
    Player player;
    player.at(500, [&] { TypeInto(edit(h, "ePasswordClient"), QStringLiteral("typed")); });
    player.at(2500, [&] { clientWhilePrompting = edit(h, "ePasswordClient")->text(); });
    player.at(kSlowAnswerMs, [&] { AnswerPrompt(player.prompt, true); });
    player.watch();
    h.start();
    QTRY_COMPARE_WITH_TIMEOUT(edit(h, "ePasswordServer")->text(), u("сервер é"), 30000);
    QVERIFY2(!player.prompt.isEmpty(), "the keyring never asked");
    QCOMPARE(clientWhilePrompting, QStringLiteral("typed"));
    QCOMPARE(edit(h, "ePasswordClient")->text(), QStringLiteral("typed"));
    QTest::qWait(200);
    QCOMPARE(h.boxes.boxes.size(), size_t(0));

    h.closeWindow();
    QCOMPARE(h.boxes.boxes.size(), size_t(0));
    QCOMPARE(Stored(service_, kClientKey), QStringLiteral("typed"));
    QCOMPARE(Stored(service_, kServerKey), u("сервер é"));
  }

  // The player dismisses the prompt, soon or after the limit: the launcher
  // says the store was not opened (not that it does not answer, nor that it
  // holds nothing), and at the close that the passwords were not
  // remembered, without asking again.
  void aCancelledUnlockIsToldAsSuch_data() {
    QTest::addColumn<int>("cancelAfterMs");
    QTest::newRow("soon") << 1000;
    QTest::newRow("after the limit") << kSlowAnswerMs;
  }

  void aCancelledUnlockIsToldAsSuch() {
    QFETCH(int, cancelAfterMs);
    storeBothAndLock();
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.secrets = store_.get();
    Player player;
    player.at(cancelAfterMs, [&] { AnswerPrompt(player.prompt, false); });
    player.watch();
    h.start();
    QTRY_VERIFY_WITH_TIMEOUT(!h.boxes.boxes.empty(), 30000);
    QVERIFY2(!player.prompt.isEmpty(), "the keyring never asked");
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].kind, QStringLiteral("information"));
    QCOMPARE(h.boxes.boxes[0].text, u("Хранилище паролей не открыто: запомненные пароли не прочитаны. Игра "
                                      "запускается с паролями, введёнными в окне."));
    QCOMPARE(edit(h, "ePasswordServer")->text(), QString());

    edit(h, "ePasswordServer")->setText(QStringLiteral("new server"));
    h.boxes.boxes.clear();
    h.closeWindow();
    QVERIFY2(PromptWindow().isEmpty(), "asked again at the close");
    QCOMPARE(h.boxes.boxes.size(), size_t(1));
    QCOMPARE(h.boxes.boxes[0].text, u("Пароли не запомнены: хранилище паролей не открыто, а в файл настроек открытым "
                                      "текстом они не записываются. Остальные настройки сохранены."));
    QVERIFY(KeyringLocked());
    QVERIFY(UnlockTheKeyring());
    QCOMPARE(Stored(service_, kServerKey), u("сервер é"));
  }

  // A close while the prompt waits waits for it, and once the player has
  // unlocked writes what they typed meanwhile.
  void aCloseDuringThePromptWritesOnceUnlocked() {
    storeBothAndLock();
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.secrets = store_.get();
    bool openAfterTheClose = false;
    Player player;
    player.at(500, [&] { TypeInto(edit(h, "ePasswordClient"), QStringLiteral("new client")); });
    player.at(1500, [&] { h.window->close(); });
    player.at(2500, [&] { openAfterTheClose = h.window->isVisible(); });
    player.at(kSlowAnswerMs, [&] { AnswerPrompt(player.prompt, true); });
    player.watch();
    h.start();
    QTRY_VERIFY_WITH_TIMEOUT(!h.window->isVisible(), 30000);
    QVERIFY2(!player.prompt.isEmpty(), "the keyring never asked");
    QVERIFY(openAfterTheClose);
    QCOMPARE(h.boxes.boxes.size(), size_t(0));
    QCOMPARE(Stored(service_, kClientKey), QStringLiteral("new client"));
    QCOMPARE(Stored(service_, kServerKey), u("сервер é"));
  }

  // Nothing stored yet, the keyring locked: the start asks nothing, and the
  // close's write waits for the unlock it asks for.
  void aFirstWriteWaitsForTheUnlock() {
    QVERIFY(LockTheKeyring());
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.secrets = store_.get();
    h.start();
    QTest::qWait(500);
    QVERIFY2(PromptWindow().isEmpty(), "the start asked to unlock a keyring that holds nothing of the launcher");
    QCOMPARE(h.boxes.boxes.size(), size_t(0));

    edit(h, "ePasswordClient")->setText(QStringLiteral("first"));
    Player player;
    player.at(kSlowAnswerMs, [&] { AnswerPrompt(player.prompt, true); });
    player.watch();
    h.closeWindow();
    QVERIFY2(!player.prompt.isEmpty(), "the keyring never asked");
    QCOMPARE(h.boxes.boxes.size(), size_t(0));
    QCOMPARE(Stored(service_, kClientKey), QStringLiteral("first"));
  }

  // A close from the window manager while the start's prompt is up closes
  // the window at once: the passwords still being read are left as the
  // store has them, and the read that ends later says nothing.
  void aCloseFromTheWindowManagerDuringThePromptClosesAtOnce() {
    storeBothAndLock();
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.secrets = store_.get();
    h.waitForPasswords = false;
    bool openAfterTheClose = true;
    Player player;
    player.at(500, [&] { CloseThroughTheWindowManager(*h.window); });
    player.at(1500, [&] { openAfterTheClose = h.window->isVisible(); });
    player.at(2000, [&] { AnswerPrompt(player.prompt, false); });
    player.watch();
    h.start();
    QTRY_VERIFY_WITH_TIMEOUT(!player.prompt.isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(PromptWindow().isEmpty(), 30000);
    QVERIFY(!openAfterTheClose);
    QTest::qWait(500);
    QVERIFY(h.boxes.boxes.empty());
    QVERIFY(h.readFile(QStringLiteral("Setting.ini")).contains("[main]"));
    QVERIFY(UnlockTheKeyring());
    QCOMPARE(Stored(service_, kServerKey), u("сервер é"));
    QCOMPARE(Stored(service_, kClientKey), u("client stored"));
  }

  // The keyring daemon dies while its prompt is up, at the start's read or
  // at the close's write: the prompt vanishes, D-Bus starts a new, locked
  // daemon, and the job given to the old one never ends by itself. The
  // window waits no longer than that: at the start it says the store does
  // not answer and runs with what the fields hold; at the close it says
  // the password was not remembered and closes, the file written. Each
  // case runs in a process of its own (QtKeychain runs no other job in a
  // process that gave one up), with VELKRIN_KILL_THE_DAEMON=1.
  void aDaemonKilledUnderThePromptEndsTheWait_data() {
    QTest::addColumn<bool>("atClose");
    QTest::newRow("at the start") << false;
    QTest::newRow("at the close") << true;
  }

  void aDaemonKilledUnderThePromptEndsTheWait() {
    QFETCH(bool, atClose);
    if (qEnvironmentVariable("VELKRIN_KILL_THE_DAEMON") != QLatin1String("1"))
      QSKIP("kills the keyring daemon; runs alone, with VELKRIN_KILL_THE_DAEMON=1");
    if (atClose)
      QVERIFY(LockTheKeyring()); // nothing stored: the start asks nothing
    else
      storeBothAndLock();
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.secrets = store_.get();
    bool killed = false;
    Player player;
    player.at(1000, [&] { killed = KillTheDaemon(); });
    player.watch();
    h.start();

    if (!atClose) {
      QVERIFY2(killed, "the keyring never asked, or its daemon was not killed");
      QCOMPARE(h.boxes.boxes.size(), size_t(1));
      QCOMPARE(h.boxes.boxes[0].text, u("Защищённое хранилище паролей не отвечает: запомненные пароли не прочитаны. "
                                        "Игра запускается с паролями, введёнными в окне."));
      QCOMPARE(edit(h, "ePasswordServer")->text(), QString());
      QTest::mouseClick(h.find<QPushButton>("bRunServer"), Qt::LeftButton);
      QCOMPARE(h.recordingStarter.starts.size(), size_t(1));
      h.boxes.boxes.clear();
      h.closeWindow();
      QVERIFY(h.boxes.boxes.empty());
    } else {
      QVERIFY(h.boxes.boxes.empty());
      edit(h, "ePasswordClient")->setText(QStringLiteral("typed"));
      h.closeWindow();
      QVERIFY2(killed, "the keyring never asked, or its daemon was not killed");
      QCOMPARE(h.boxes.boxes.size(), size_t(1));
      QCOMPARE(h.boxes.boxes[0].text, u("Пароли не запомнены: защищённое хранилище паролей недоступно, а в файл "
                                        "настроек открытым текстом они не записываются. Остальные настройки "
                                        "сохранены."));
    }
    const QByteArray file = h.readFile(QStringLiteral("Setting.ini"));
    QVERIFY2(file.contains("[main]") && !file.contains("typed"), file.constData());
    QTRY_VERIFY_WITH_TIMEOUT(PromptWindow().isEmpty(), 10000);
  }
};

QTEST_MAIN(LockedKeyringTest)
#include "LockedKeyringTest.moc"
