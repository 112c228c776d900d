#include "platform/qt/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace velkrin {

namespace {

std::optional<QString> runFileDialog(QWidget *owner, const FileDialogRequest &request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  // Any name passes the dialog, also one of a file that does not exist: the
  // caller finds out when it opens the file.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(request.filterDescription + QStringLiteral(" (") + request.filterPattern + QStringLiteral(")"));
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.folder.isEmpty())
    dialog.setDirectory(request.folder);
  if (!request.proposedFile.isEmpty())
    dialog.selectFile(request.proposedFile);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty())
    return std::nullopt;
  return QDir::toNativeSeparators(QFileInfo(chosen.constFirst()).absoluteFilePath());
}

} // namespace

std::optional<QString> QtFileDialogs::openFile(QWidget *owner, const FileDialogRequest &request) {
  return runFileDialog(owner, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::saveFile(QWidget *owner, const FileDialogRequest &request) {
  return runFileDialog(owner, request, QFileDialog::AcceptSave);
}

} // namespace velkrin
