#pragma once

#include <QString>

namespace velkrin {

// The look the windows were laid out for: the classic Windows style outside
// Windows (the native one on Windows), with the check boxes' text 4 pixels
// after the box as in Windows' own controls, and the MS Sans Serif face
// shipped with the launcher in fontFolder (see Fonts.h). Call once after the
// QApplication exists. Also has drop-down boxes named by their labels and
// the windows presented as windows for screen readers (see
// LabelledComboBoxes.h, AccessibleWindows.h).
void ApplyLauncherAppearance(const QString &fontFolder);

} // namespace velkrin
