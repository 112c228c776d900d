#pragma once

namespace velkrin {

// Qt presents a window made from a plain QWidget (as both of the launcher's
// windows are) as a mere filler, so a screen reader does not say "window"
// nor read its title when it opens. Once installed, such a top-level window
// is presented as a window, named by its title. Dialogs, pop-ups and tool
// tips keep Qt's own presentation. Call once after the QApplication exists.
void InstallAccessibleWindows();

} // namespace velkrin
