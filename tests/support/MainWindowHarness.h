#pragma once

// A main window in a temporary executable folder, with the outside world
// replaced by recording stand-ins.

#include "support/Fakes.h"
#include "support/SecretStoreWaits.h"
#include "support/SourceFolder.h"

#include "platform/qt/QtText.h"
#include "ui/main/TfrmMain.h"
#include "ui/style/Appearance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>

namespace velkrin::testing {

// Gives the test application the launcher's look (style and fonts from the
// build's executable folder), once.
inline void UseLauncherAppearance() {
  static bool done = false;
  if (!done) {
    ApplyLauncherAppearance(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    done = true;
  }
}

class MainWindowHarness {
public:
  MainWindowHarness() { UseLauncherAppearance(); }

  // As the system names the executable's folder (backslashes on Windows).
  std::filesystem::path exeFolder() const { return PathFromText(QDir::toNativeSeparators(dir.path())); }
  QString path(const QString &relative) const { return dir.filePath(relative); }

  void writeFile(const QString &relative, const QByteArray &bytes) const {
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QByteArray readFile(const QString &relative) const {
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The languages the project ships.
  void copyShippedLanguages() const {
    QDir().mkpath(path(QStringLiteral("Language")));
    for (const char *name : {"Russian.lng", "English.lng"}) {
      QFile::copy(QString::fromStdU16String((test::SourceFolder() / "Language" / name).u16string()),
                  path(QStringLiteral("Language/")) + QLatin1String(name));
    }
  }

  // Creates the window and shows it; the passwords arrive after its first
  // paint. Unless waitForPasswords is cleared or the store in memory holds
  // its jobs, it returns once they are in.
  TfrmMain &start() {
    boxes.boxes.clear();
    const int readsBefore = countedSecrets.reads;
    window = std::make_unique<TfrmMain>(
        MainWindowServices{boxes, folders, *starter, countedSecrets, layout ? *layout : LauncherFolders(exeFolder())});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
      qWarning("the main window was not exposed");
    window->repaint();
    QCoreApplication::processEvents();
    const bool held = secrets == &memorySecrets && memorySecrets.holdJobs;
    if (waitForPasswords && !held &&
        !QTest::qWaitFor([&] { return countedSecrets.reads >= readsBefore + 2 && countedSecrets.unreported() == 0; },
                         kSecretJobWaitMs))
      qWarning("the passwords were not read");
    return *window;
  }

  // Closes the window as the player does, and waits for the close to end:
  // it may wait for the store to take the passwords.
  void closeWindow() {
    window->close();
    if (!QTest::qWaitFor([&] { return !window->isVisible(); }, kSecretJobWaitMs))
      qWarning("the window did not close");
    window.reset();
  }

  template <typename W> W *find(const char *name) const { return window->findChild<W *>(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  RecordingMessageBoxes boxes;
  ScriptedFolderPicker folders;
  RecordingStarter recordingStarter;
  MemorySecretStore memorySecrets;
  ProgramStarter *starter = &recordingStarter;
  SecretStore *secrets = &memorySecrets;
  // What the window is given: secrets, its jobs counted.
  CountingSecretStore countedSecrets{secrets};
  bool waitForPasswords = true;
  std::unique_ptr<TfrmMain> window;
  // Where the window finds its files: a portable folder in dir unless set.
  std::optional<LauncherFolders> layout;
};

} // namespace velkrin::testing
