#include "ui/widgets/OneLineField.h"

#include "text/OneLineText.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace velkrin {

namespace {

// A field's validator sees each change before the field takes it (before
// textEdited and textChanged are sent, so nobody sees the line break). What
// came in is what differs from the field's last text; only that is made one
// line, so a folder name shown as found keeps its own characters.
class OneLineValidator final : public QValidator {
public:
  explicit OneLineValidator(QLineEdit *field) : QValidator(field), last_(field->text()) {
    connect(field, &QLineEdit::textChanged, this, [this, field] { last_ = field->text(); });
  }

  State validate(QString &input, int &position) const override {
    if (!input.contains(QLatin1Char('\n')) && !input.contains(QLatin1Char('\r')))
      return Acceptable;
    const qsizetype shorter = std::min(input.size(), last_.size());
    qsizetype before = 0;
    while (before < shorter && input.at(before) == last_.at(before))
      ++before;
    qsizetype after = 0;
    while (after < shorter - before && input.at(input.size() - 1 - after) == last_.at(last_.size() - 1 - after))
      ++after;
    const QString came = input.mid(before, input.size() - before - after);
    if (!HasLineBreak(came.toStdU16String()))
      return Acceptable;
    const QString line = QString::fromStdU16String(OneLineText(came.toStdU16String()));
    input = input.left(before) + line + input.right(after);
    position = static_cast<int>(before + line.size());
    return Acceptable;
  }

private:
  QString last_;
};

} // namespace

void KeepOnOneLine(QLineEdit *field) { field->setValidator(new OneLineValidator(field)); }

void ShowAsFound(QLineEdit *field, const QString &text) {
  const QValidator *validator = field->validator();
  field->setValidator(nullptr);
  field->setText(text);
  field->setValidator(validator);
}

} // namespace velkrin
