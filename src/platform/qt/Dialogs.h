#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace velkrin {

// Message boxes: modal, one text, one OK button (a question: Yes and No).
// The windows talk to these interfaces only, so tests can answer them.
class MessageBoxes {
public:
  virtual ~MessageBoxes() = default;
  // Titled with the platform's word for an error, with the error icon.
  virtual void error(QWidget *owner, const QString &text) = 0;
  // Titled with the platform's word for information, with its icon.
  virtual void information(QWidget *owner, const QString &text) = 0;
  // The box for unforeseen failures: titled with the application title, an
  // error icon, the failure's wording (see UnforeseenErrorText).
  virtual void unforeseenError(QWidget *owner, const QString &wording) = 0;
  // The question the platform asks before a save replaces a file: titled as
  // its own confirmation of a save, with the warning icon and the buttons
  // Yes and No, No the default (Enter and Escape answer No). True only for
  // Yes.
  virtual bool confirmSave(QWidget *owner, const QString &text) = 0;
};

// The platform's folder chooser: folders only, no button for new folders,
// nothing preselected. Empty when the user cancels.
class FolderPicker {
public:
  virtual ~FolderPicker() = default;
  virtual std::optional<QString> pickFolder(QWidget *owner, const QString &instruction) = 0;
};

// One file dialog use: the filter, the file proposed at start (a full path or
// a bare name, may be empty), and the extension added to a name typed without
// one (empty for none). Neither kind requires the file to exist or asks
// before replacing one: the window that saves asks (MessageBoxes::confirmSave).
struct FileDialogRequest {
  QString filterDescription; // e.g. "Языковые файлы"
  QString filterPattern;     // e.g. "*.lng"
  QString proposedFile;
  QString defaultSuffix;
  QString folder; // where the dialog starts, unless proposedFile names one
};

class FileDialogs {
public:
  virtual ~FileDialogs() = default;
  virtual std::optional<QString> openFile(QWidget *owner, const FileDialogRequest &request) = 0;
  virtual std::optional<QString> saveFile(QWidget *owner, const FileDialogRequest &request) = 0;
};

} // namespace velkrin
