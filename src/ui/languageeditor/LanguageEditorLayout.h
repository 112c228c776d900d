#pragma once

#include "ui/widgets/ControlLayout.h"

#include <span>

namespace velkrin {

// The language editor's controls inside its scroll box ("sbMainContent"):
// five group boxes, and in each the field of a language file's lines with
// the label that names it (names and texts: LanguageLines), in the order
// the Tab key visits them, group by group. The tool bar above is not in
// the table: its buttons show pictures, not texts.
std::span<const ControlLayout> LanguageEditorLayout();

} // namespace velkrin
