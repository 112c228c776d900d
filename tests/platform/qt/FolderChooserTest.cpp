// The folder chooser outside Windows (Qt's own dialog), answered the way a
// user would; on Windows the system's folder browser is tested in
// tests/windows (FolderBrowserTest).

#include "platform/qt/SystemFolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "support/Utf8.h"
#include "support/WhenModal.h"

using namespace velkrin;
using velkrin::testing::u;

class FolderChooserTest : public QObject {
  Q_OBJECT

private slots:
  void folderChooserCancelled() {
    bool newFolderHidden = false;
    QString title;
    velkrin::testing::WhenModal([&](QWidget *modal) {
      auto *dialog = qobject_cast<QFileDialog *>(modal);
      QVERIFY(dialog);
      title = dialog->windowTitle();
      QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
      QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
      auto *newFolder = dialog->findChild<QToolButton *>(QStringLiteral("newFolderButton"));
      newFolderHidden = newFolder && !newFolder->isVisible();
      dialog->reject();
    });
    SystemFolderPicker picker;
    QCOMPARE(picker.pickFolder(nullptr, u("Выберите папку Velkrin")), std::optional<QString>());
    QCOMPARE(title, u("Выберите папку Velkrin"));
    QVERIFY(newFolderHidden);
  }

  void folderChooserChoosesAFolder() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Velkrin"));
    const QString chosen = dir.filePath(QStringLiteral("Velkrin"));
    velkrin::testing::WhenModal([&](QWidget *modal) {
      auto *dialog = qobject_cast<QFileDialog *>(modal);
      QVERIFY(dialog);
      QVERIFY(!dialog->selectedFiles().contains(chosen)); // nothing of ours preselected
      // Into the folder, and choose it, as a user does.
      dialog->setDirectory(chosen);
      static_cast<QDialog *>(dialog)->accept(); // as the Choose button does
    });
    SystemFolderPicker picker;
    QCOMPARE(picker.pickFolder(nullptr, u("Укажите папку для извлечения")), std::optional<QString>(chosen));
  }
};

QTEST_MAIN(FolderChooserTest)
#include "FolderChooserTest.moc"
