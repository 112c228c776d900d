#pragma once

#include <QString>

class QWidget;

namespace velkrin {

struct LanguageLine;

// Shows one line of a language file in every place of window the line
// names: a label's, button's or check box's text, a group box's title, a
// tab's caption, or an entry of a list (whose selected position stays).
void ShowLanguageLine(QWidget *window, const LanguageLine &line, const QString &text);

} // namespace velkrin
