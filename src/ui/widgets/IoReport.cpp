/*
 * Turns a file operation's result into at most one message box.
 */
#include "ui/widgets/IoReport.h"

#include "platform/qt/Dialogs.h"

namespace velkrin {

bool ReportIoResult(MessageBoxes &boxes, QWidget *owner, const IoResult &result, const QString &openFailedText) {
  if (result.ok())
    return true;
  // In this case the wording in result is not shown.
  if (result.status == IoStatus::OpenFailed)
    boxes.error(owner, openFailedText);
  else
    boxes.unforeseenError(owner, QString::fromUtf8(result.wording.c_str()));
  return false;
}

} // namespace velkrin
