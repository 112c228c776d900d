#pragma once

#include "launch/CommandLines.h"

namespace velkrin {

struct MainWindowControls;

// The values the server and client tabs show, as their command lines take
// them: edits as typed, lists by their selected entry (typed text is never
// a value), the weather by its position.
ServerValues ServerValuesShown(const MainWindowControls &controls);
ClientValues ClientValuesShown(const MainWindowControls &controls);

} // namespace velkrin
