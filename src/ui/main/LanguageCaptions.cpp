#include "ui/main/LanguageCaptions.h"

#include "ui/LanguageLines.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace velkrin {

namespace {

// A language's word for one entry of a list. The list's selected position
// stays (shown in the new language); a list without a selection keeps the
// text shown in it.
void SetListEntry(QComboBox *list, int entry, const QString &text) {
  if (entry < list->count()) {
    list->setItemText(entry, text);
    return;
  }
  // A new entry: the lines come in order, so it is the next one.
  const int position = list->currentIndex();
  const QString shown = list->currentText();
  list->addItem(text);
  if (list->currentIndex() != position) {
    list->setCurrentIndex(position);
    if (position < 0)
      list->setEditText(shown);
  }
}

} // namespace

void ShowLanguageLine(QWidget *window, const LanguageLine &line, const QString &text) {
  for (const CaptionTarget &target : line.targets) {
    if (!target.control)
      break;
    auto *control = window->findChild<QWidget *>(QLatin1String(target.control));
    switch (target.kind) {
    case CaptionKind::Text:
      if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
        // Labels fit their text; a headline's size is fixed and stays.
        label->adjustSize();
      } else {
        static_cast<QAbstractButton *>(control)->setText(text);
      }
      break;
    case CaptionKind::GroupTitle:
      static_cast<QGroupBox *>(control)->setTitle(text);
      break;
    case CaptionKind::TabCaption:
      for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (const int index = tabs->indexOf(control); index >= 0)
          tabs->setTabText(index, text);
      }
      break;
    case CaptionKind::ListEntry:
      SetListEntry(static_cast<QComboBox *>(control), target.entry, text);
      break;
    }
  }
}

} // namespace velkrin
