#pragma once

namespace velkrin {

// Qt's own accessible interface of a drop-down box gives its current value as
// its name on Linux, so a screen reader calls every drop-down box by what it
// shows. Once installed, a drop-down box with a label (a QLabel whose buddy
// it is) or an accessible name of its own is called by that, on every
// platform (one without either, by its value as before); its value, its list
// and its line edit stay as Qt presents them. A drop-down list, which has no
// line edit to tell its value, gives the chosen entry as its own text and as
// the selected item of its list.
// Call once after the QApplication exists.
void InstallLabelledComboBoxes();

} // namespace velkrin
