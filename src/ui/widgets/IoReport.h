#pragma once

#include "platform/IoResult.h"

#include <QString>

class QWidget;

namespace velkrin {

class MessageBoxes;

// Tells the user of a failed file operation, the same way in both windows:
// a file that could not be opened (or made) gets the error box with
// openFailedText, the caller's fixed text; any later failure gets the box
// for unforeseen errors with the system's wording. Returns true (and shows
// nothing) when result is a success.
bool ReportIoResult(MessageBoxes &boxes, QWidget *owner, const IoResult &result, const QString &openFailedText);

} // namespace velkrin
