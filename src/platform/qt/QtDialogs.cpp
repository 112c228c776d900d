#include "platform/qt/QtDialogs.h"

#include "platform/IoResult.h"
#include "platform/qt/SystemLanguage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace velkrin {

namespace {

// The OK button says the platform's word in the system's language.
void showBox(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
  box.button(QMessageBox::Ok)->setText(SystemMessageBoxWords().ok);
  box.exec();
}

} // namespace

void QtMessageBoxes::error(QWidget *owner, const QString &text) {
  showBox(owner, QMessageBox::Critical, SystemMessageBoxWords().error, text);
}

void QtMessageBoxes::information(QWidget *owner, const QString &text) {
  showBox(owner, QMessageBox::Information, SystemMessageBoxWords().information, text);
}

void QtMessageBoxes::unforeseenError(QWidget *owner, const QString &wording) {
  const std::string text = UnforeseenErrorText(wording.toStdString());
  // Titled with the program's name, as the program set it at start.
  showBox(owner, QMessageBox::Critical, QCoreApplication::applicationName(), QString::fromStdString(text));
}

bool QtMessageBoxes::confirmSave(QWidget *owner, const QString &text) {
  const MessageBoxWords words = SystemMessageBoxWords();
  QMessageBox box(QMessageBox::Warning, words.confirmSave, text, QMessageBox::Yes | QMessageBox::No, owner);
  box.button(QMessageBox::Yes)->setText(words.yes);
  box.button(QMessageBox::No)->setText(words.no);
  // Enter without a look keeps the file.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

} // namespace velkrin
