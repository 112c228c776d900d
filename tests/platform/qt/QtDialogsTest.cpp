// The real message boxes and folder chooser, answered the way a user would.

#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <thread>
#endif

#include "support/WhenModal.h"

using namespace velkrin;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

#ifdef Q_OS_WIN
// The Windows folder browser is the system's own dialog, not a Qt window:
// a thread finds it among this process's windows and answers it.
struct BrowserWindow {
  HWND dialog = nullptr;
  QStringList texts; // the texts of its controls
};

BOOL CALLBACK collectText(HWND child, LPARAM texts) {
  wchar_t text[512] = {};
  GetWindowTextW(child, text, 512);
  reinterpret_cast<QStringList *>(texts)->append(QString::fromWCharArray(text));
  return TRUE;
}

BOOL CALLBACK findBrowser(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(className) == L"#32770") {
    auto *browser = reinterpret_cast<BrowserWindow *>(found);
    browser->dialog = window;
    EnumChildWindows(window, collectText, reinterpret_cast<LPARAM>(&browser->texts));
    return FALSE;
  }
  return TRUE;
}

// The text of the folder the browser's tree has selected.
QString selectedFolder(HWND dialog) {
  const HWND tree = FindWindowExW(dialog, nullptr, L"SysTreeView32", nullptr);
  if (!tree)
    return {};
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item)
    return {};
  wchar_t text[MAX_PATH] = {};
  TVITEMW info{};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = text;
  info.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
  return QString::fromWCharArray(text);
}

// Waits for the browser, lets answer act on it and returns what it showed.
std::thread answerBrowser(BrowserWindow &browser, std::function<void(HWND)> answer) {
  return std::thread([&browser, answer] {
    for (int i = 0; i < 600 && !browser.dialog; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EnumWindows(findBrowser, reinterpret_cast<LPARAM>(&browser));
    }
    if (browser.dialog)
      answer(browser.dialog);
  });
}
#endif

} // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT

private slots:
  // The launcher names itself at start; the box for unforeseen failures
  // carries that name.
  void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Launcher Velkrin Build 2215")); }

  void messageBoxes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("shown");
    // The platform's words in the system's language: English here on Linux
    // (the test runs with an English locale), Russian in the Wine prefix the
    // Windows tests run in.
    const bool russian = QLocale::system().language() == QLocale::Russian;
    const QString error = russian ? u("Ошибка") : QStringLiteral("Error");
    const QString information = russian ? u("Информация") : QStringLiteral("Information");
    QTest::newRow("error") << "error" << u("Ошибка открытия файла /x") << error << int(QMessageBox::Critical)
                           << u("Ошибка открытия файла /x");
    QTest::newRow("information") << "information" << u("Укажите папку куда нужно распаковывать") << information
                                 << int(QMessageBox::Information) << u("Укажите папку куда нужно распаковывать");
    QTest::newRow("unforeseen, full stop added")
        << "unforeseen"
        << "Unable to write to /a/Setting.ini"
        << "Launcher Velkrin Build 2215" << int(QMessageBox::Critical) << "Unable to write to /a/Setting.ini.";
    QTest::newRow("unforeseen, full stop there")
        << "unforeseen"
        << "Input/output error."
        << "Launcher Velkrin Build 2215" << int(QMessageBox::Critical) << "Input/output error.";
  }

  void messageBoxes() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QString, shown);
    QString seenTitle, seenText;
    int seenIcon = -1, buttons = -1;
    velkrin::testing::WhenModal([&](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      QVERIFY(box);
      seenTitle = box->windowTitle();
      seenText = box->text();
      seenIcon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxes boxes;
    if (kind == "error")
      boxes.error(nullptr, text);
    else if (kind == "information")
      boxes.information(nullptr, text);
    else
      boxes.unforeseenError(nullptr, text);
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, shown);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(buttons, 1);
  }

#ifdef Q_OS_WIN
  void folderBrowserCancelled() {
    BrowserWindow browser;
    std::thread answering = answerBrowser(browser, [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    SystemFolderPicker picker;
    const auto chosen = picker.pickFolder(nullptr, u("Выберите папку Velkrin"));
    answering.join();
    QVERIFY(browser.dialog);
    QCOMPARE(chosen, std::optional<QString>());
    QVERIFY2(browser.texts.contains(u("Выберите папку Velkrin")), qPrintable(browser.texts.join(u(" | "))));
  }

  void folderBrowserChoosesAFolder() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u("Игры Velkrin"));
    const QString chosen = QDir::toNativeSeparators(dir.filePath(u("Игры Velkrin")));
    const std::wstring path = chosen.toStdWString();
    BrowserWindow browser;
    std::thread answering = answerBrowser(browser, [&path](HWND dialog) {
      // The browser fills its tree while it comes up; the folder is chosen
      // again until the tree shows it selected, and only then confirmed.
      for (int i = 0; i < 100; ++i) {
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
        if (selectedFolder(dialog) == u("Игры Velkrin"))
          break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    SystemFolderPicker picker;
    const auto result = picker.pickFolder(nullptr, u("Укажите папку для извлечения"));
    answering.join();
    QCOMPARE(result, std::optional<QString>(chosen));
  }
#else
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
#endif
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
