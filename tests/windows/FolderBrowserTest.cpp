// The system's folder browser on Windows, answered the way a user would: it
// is the system's own dialog, not a Qt window, so a thread finds it among
// this process's windows and answers it.

#include "platform/qt/SystemFolderPicker.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include "support/Utf8.h"

using namespace velkrin;
using velkrin::testing::u;

namespace {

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

} // namespace

class FolderBrowserTest : public QObject {
  Q_OBJECT

private slots:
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
};

QTEST_MAIN(FolderBrowserTest)
#include "FolderBrowserTest.moc"
