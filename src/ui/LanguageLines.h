#pragma once

#include "language/LanguageFile.h"

#include <array>
#include <span>

namespace velkrin {

// How a line of a language file shows in the main window.
enum class CaptionKind {
  Text,       // the text of a label, button or check box; a label that is
              // not of a fixed size is fitted to it
  GroupTitle, // the title of a group box
  TabCaption, // the caption of a tab page's tab
  ListEntry,  // one entry of a drop-down list
};

struct CaptionTarget {
  const char *control = nullptr; // objectName in the main window; none when null
  CaptionKind kind = CaptionKind::Text;
  int entry = 0; // ListEntry: the entry's position
};

// One line of a language file: the language editor's field for it (with the
// label that names the field) and the places the main window shows it.
struct LanguageLine {
  int line; // from 1
  const char *editorField;
  const char *editorLabel;
  const char *editorCaption;     // the label's text
  const char *editorInitialText; // the field's text before a file is opened
  std::array<CaptionTarget, 3> targets;
};

// The lines of a language file, in file order: LanguageLines()[n - 1] is
// line n.
std::span<const LanguageLine, kLanguageLineCount> LanguageLines();

} // namespace velkrin
