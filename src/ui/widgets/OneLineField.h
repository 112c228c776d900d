#pragma once

#include <QString>

class QLineEdit;

namespace velkrin {

// Keeps a one-line field on one line whatever reaches it: what is pasted,
// dropped or put in by an input method goes in as OneLineText makes it (its
// line breaks at either end dropped, each one inside a space), the rest of
// the field untouched. The window's own typing cannot make a line break; this
// holds the clipboard and drops to the same rule. Call once per field (an
// editable drop-down box's field too).
void KeepOnOneLine(QLineEdit *field);

// Shows text in a field kept on one line exactly as it is: a folder name
// from the file system, which may hold a line break, is shown as it is named
// rather than as another folder's name.
void ShowAsFound(QLineEdit *field, const QString &text);

} // namespace velkrin
