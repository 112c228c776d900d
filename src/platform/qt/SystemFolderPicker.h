#pragma once

#include "platform/qt/Dialogs.h"

namespace velkrin {

// The folder chooser: the Windows folder browser on Windows, Qt's own
// folder dialog elsewhere.
class SystemFolderPicker final : public FolderPicker {
public:
  std::optional<QString> pickFolder(QWidget *owner, const QString &instruction) override;
};

} // namespace velkrin
