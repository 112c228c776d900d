#include "platform/qt/QtDialogs.h"

#include "platform/IoResult.h"
#include "platform/qt/SystemLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace velkrin {

namespace {

// The OK button says the platform's word in the system's language.
void showBox(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
  box.button(QMessageBox::Ok)->setText(SystemMessageBoxWords().ok);
  box.exec();
}

} // namespace

void QtMessageBoxes::error(QWidget *owner, const QString &text) {
  showBox(owner, QMessageBox::Critical, SystemMessageBoxWords().error, text);
}

void QtMessageBoxes::information(QWidget *owner, const QString &text) {
  showBox(owner, QMessageBox::Information, SystemMessageBoxWords().information, text);
}

void QtMessageBoxes::unforeseenError(QWidget *owner, const QString &wording) {
  const std::string text = UnforeseenErrorText(wording.toStdString());
  // Titled with the program's name, as the program set it at start.
  showBox(owner, QMessageBox::Critical, QCoreApplication::applicationName(), QString::fromStdString(text));
}

#ifdef Q_OS_WIN

std::optional<QString> SystemFolderPicker::pickFolder(QWidget *owner, const QString &instruction) {
  const std::wstring title = instruction.toStdWString();
  BROWSEINFOW info{};
  info.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
  info.pidlRoot = nullptr; // the whole tree from the desktop down
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NONEWFOLDERBUTTON;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen)
    return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  if (!ok)
    return std::nullopt;
  return QString::fromWCharArray(path);
}

#else

std::optional<QString> SystemFolderPicker::pickFolder(QWidget *owner, const QString &instruction) {
  // Qt's own dialog, so that the button for new folders can be taken away.
  // It has no instruction line; the instruction is its caption, the first
  // thing the user reads.
  QFileDialog dialog(owner, instruction);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  // Nothing preselected: the dialog starts at the top of the user's files,
  // not at the edit's current text.
  dialog.setDirectory(QDir::homePath());
  if (auto *newFolder = dialog.findChild<QToolButton *>(QStringLiteral("newFolderButton")))
    newFolder->hide();
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

#endif

} // namespace velkrin
