#pragma once

#include <QComboBox>

namespace velkrin {

// An editable drop-down box that completes what is typed: after each typed
// character that leaves the text at the beginning of an entry (letter case
// aside), the first such entry is selected and the shown text is completed to
// it, the completed rest highlighted. Any other change of the text (a
// character that begins no entry, deleting, pasting) leaves no entry selected
// (position -1) with the text as edited. Typed text never becomes an entry.
class CompletingComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit CompletingComboBox(QWidget *parent = nullptr);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void textEdited(const QString &text);

  bool characterTyped_ = false;
};

} // namespace velkrin
