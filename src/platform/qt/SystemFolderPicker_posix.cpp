#include "platform/qt/SystemFolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <QToolButton>

namespace velkrin {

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

} // namespace velkrin
