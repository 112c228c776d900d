#pragma once

#include "platform/qt/Dialogs.h"

namespace velkrin {

// File dialogs through QFileDialog (the platform's own dialog where Qt has
// one). Neither kind requires the chosen file to exist or asks before
// replacing it; the chosen file comes back as a full path in the platform's
// form.
class QtFileDialogs final : public FileDialogs {
public:
  std::optional<QString> openFile(QWidget *owner, const FileDialogRequest &request) override;
  std::optional<QString> saveFile(QWidget *owner, const FileDialogRequest &request) override;
};

} // namespace velkrin
