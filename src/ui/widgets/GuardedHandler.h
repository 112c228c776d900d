#pragma once

#include "platform/qt/Dialogs.h"

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace velkrin {

// Runs one handler of a window, or one step of a sequence, so that no
// exception leaves it: Qt's event loop cannot carry one, and an exception
// that reached it would end the program (at the close, with the settings
// unwritten). An exception ends the handler there and is shown in the box
// for unforeseen errors with its wording; the program goes on, and so does
// the sequence the step belongs to. False when the handler ended so.
template <typename Handler> bool RunGuarded(MessageBoxes &boxes, QWidget *owner, Handler &&handler) noexcept {
  QString wording;
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (const std::exception &error) {
    wording = QString::fromUtf8(error.what());
  } catch (...) {
    wording = QStringLiteral("Unknown error");
  }
  try {
    boxes.unforeseenError(owner, wording);
  } catch (...) {
    // Nothing is left to tell the user with.
  }
  return false;
}

} // namespace velkrin
