#pragma once

#include <span>

namespace velkrin {

// What a control of a window is, and so how it is made.
enum class ControlKind {
  PageControl,  // the page control with the tabs
  Page,         // a tab page; its text is the tab's caption
  Headline,     // a label in the headline font, of a fixed size
  Label,        // a label sized to its text
  RedLabel,     // the same in red
  Edit,         // a one-line edit
  FileLineEdit, // a one-line edit for one line of a file, of any length
  PasswordEdit, // an edit showing a mask for each character
  ComboBox,     // a drop-down box that takes typing and completes it
  DropDownList, // a drop-down list without typing
  Button,       // a push button
  CheckBox,     // a check box
  GroupBox,     // a group box; its text is the title
};

// Whether the Tab key stops at a control of this kind.
constexpr bool TakesKeyboardFocus(ControlKind kind) {
  switch (kind) {
  case ControlKind::Page:
  case ControlKind::Headline:
  case ControlKind::Label:
  case ControlKind::RedLabel:
  case ControlKind::GroupBox:
    return false;
  default:
    return true;
  }
}

// A place in the parent's coordinates. Labels that size themselves to their
// text and pages (placed by the page control) have no width and height.
struct ControlGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// One named control of a window, a row of its layout table.
struct ControlLayout {
  const char *name; // objectName (and the member the window binds to it, if its code uses one)
  ControlKind kind;
  const char *parent; // objectName of the parent (the window's own name: the window)
  ControlGeometry geometry;
  const char *text = "";                     // caption, title, tab caption or initial text
  std::span<const char *const> entries = {}; // drop-down boxes: the list; the first entry is selected
  bool checked = false;                      // check boxes
  const char *label = nullptr;               // inputs: the label that names them for screen readers
};

} // namespace velkrin
