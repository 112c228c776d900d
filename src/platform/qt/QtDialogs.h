/*
 * Shows modal boxes that hold the caller until closed, their buttons worded in the system's
 * language.
 */
#pragma once

#include "platform/qt/Dialogs.h"

namespace velkrin {

// Message boxes through QMessageBox.
class QtMessageBoxes final : public MessageBoxes {
public:
  void error(QWidget *owner, const QString &text) override;
  void information(QWidget *owner, const QString &text) override;
  void unforeseenError(QWidget *owner, const QString &wording) override;
  // True only for Yes; Escape and the default button mean No.
  bool confirmSave(QWidget *owner, const QString &text) override;
};

} // namespace velkrin
