#pragma once

#include "language/LanguageFile.h"
#include "platform/qt/Dialogs.h"

#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>

class QLineEdit;
class QScrollArea;
class QShowEvent;
class QToolBar;
class QToolButton;

namespace velkrin {

class MessageBoxes;

// The translator's window: one edit field for each line of a language file,
// grouped by kind, and a tool bar that opens a ".lng" file into the fields
// and saves the fields as one. It is created hidden, shown by the main
// window, and only hidden when closed, so its fields keep their texts for
// the whole run.
class TfrmLanguageEditor : public QWidget {
  Q_OBJECT

public:
  // translatorFolder, when given, is where the open and save dialogs start
  // (made when first needed): the folder whose files the main window lists
  // beside the shipped ones in shippedFolder, a file of the translator's in
  // place of a shipped one of the same name.
  explicit TfrmLanguageEditor(MessageBoxes &boxes, FileDialogs &dialogs, std::filesystem::path translatorFolder = {},
                              std::filesystem::path shippedFolder = {}, QWidget *parent = nullptr);

public slots:
  // Open: reads a language file into the fields, line n into the field of
  // line n.
  void ToolButton1Click();
  // Save: writes the fields as a language file, in line order.
  void ToolButton2Click();

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void createToolBar();
  void createFields();
  LanguageTexts fieldTexts() const;
  FileDialogRequest dialogRequest(const QString &proposedFile, const QString &defaultSuffix) const;
  bool maySaveAs(const QString &file);

  MessageBoxes &boxes_;
  FileDialogs &dialogs_;
  std::filesystem::path translatorFolder_;
  std::filesystem::path shippedFolder_;

  QToolBar *tbEditor_ = nullptr;
  QToolButton *toolButton1_ = nullptr;
  QToolButton *toolButton2_ = nullptr;
  QScrollArea *sbMain_ = nullptr;
  // The field of line n is lineFields_[n - 1].
  std::array<QLineEdit *, kLanguageLineCount> lineFields_{};

  // The file last chosen in each dialog, proposed at its next use.
  QString openDialogFile_;
  QString saveDialogFile_;
  // A file opened in UTF-8 is saved in UTF-8 again.
  LanguageEncoding openedEncoding_ = LanguageEncoding::CodePage;
  // The translator is told once that a file went out in UTF-8.
  bool toldOfUtf8_ = false;

  bool shownBefore_ = false;
};

} // namespace velkrin
