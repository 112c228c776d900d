#pragma once

#include "platform/Paths.h"

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace velkrin {

class MessageBoxes;
struct MainWindowControls;

// The languages of the main window's language list and the one it shows:
// the list read from the language folders, and the selected language's
// lines put into the window's captions.
class LanguageChoice {
public:
  LanguageChoice(QWidget *window, MainWindowControls &controls, MessageBoxes &boxes, const LauncherFolders &folders);

  // Fills the list with the languages of the shipped folder and, where the
  // launcher is installed, the user's own beside them; a file whose name
  // cannot be read is told and left out.
  void load();
  // Selects the remembered language: the entry of the file named file
  // where the list has one, else the entry at position (none when the list
  // has no such position). A named file the list lacks is the one apply()
  // says it cannot open while nothing is selected.
  void choose(int position, const std::u16string &file);
  // Shows the selected language's lines; a file that cannot be read is
  // told, with what it gave shown.
  void apply();

private:
  std::filesystem::path missingFile(const std::filesystem::path &name) const;

  QWidget *window_;
  MainWindowControls &controls_;
  MessageBoxes &boxes_;
  std::filesystem::path shipped_;
  std::filesystem::path users_;
  // The language files behind the entries of the list (full paths),
  // position for position.
  std::vector<std::filesystem::path> files_;
  // The remembered language's file when the list has none of that name.
  std::filesystem::path missing_;
};

} // namespace velkrin
