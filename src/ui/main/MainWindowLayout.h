#pragma once

#include "ui/widgets/ControlLayout.h"

#include <span>

namespace velkrin {

// Every named control of the main window in the order the Tab key visits
// them: the page control, the controls of each page, then the panel beside
// the pages. Parents come before their children, labels before the inputs
// they name; controls the Tab key skips stand where they are read.
std::span<const ControlLayout> MainWindowLayout();

} // namespace velkrin
