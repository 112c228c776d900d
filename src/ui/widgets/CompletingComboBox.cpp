#include "ui/widgets/CompletingComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace velkrin {

CompletingComboBox::CompletingComboBox(QWidget *parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr); // completion is ours, and it selects the entry
  setMaxVisibleItems(8);
  // QComboBox selects an entry on its own when editing ends with a text equal
  // to one; here only typing selects.
  disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  lineEdit()->installEventFilter(this);
  installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, &CompletingComboBox::textEdited);
}

bool CompletingComboBox::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    characterTyped_ = text.size() == 1 && text.at(0).isPrint() &&
                      !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  } else if (event->type() == QEvent::KeyRelease) {
    characterTyped_ = false;
  }
  return QComboBox::eventFilter(watched, event);
}

void CompletingComboBox::textEdited(const QString &text) {
  const bool typed = characterTyped_;
  characterTyped_ = false;
  if (typed && !text.isEmpty()) {
    for (int i = 0; i < count(); ++i) {
      const QString entry = itemText(i);
      if (entry.startsWith(text, Qt::CaseInsensitive)) {
        setCurrentIndex(i);
        lineEdit()->setText(entry);
        // The line edit holds at most its maxLength (32767) characters.
        const int shown = static_cast<int>(entry.size());
        lineEdit()->setSelection(shown, -(shown - static_cast<int>(text.size())));
        return;
      }
    }
  }
  const int cursor = lineEdit()->cursorPosition();
  setCurrentIndex(-1);
  lineEdit()->setText(text);
  lineEdit()->setCursorPosition(cursor);
}

} // namespace velkrin
