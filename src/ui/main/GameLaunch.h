#pragma once

#include "platform/AnsiText.h"

#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

namespace velkrin {

class MessageBoxes;
class ProgramStarter;

// The launcher's two ways out: the game started with a composed command
// line, and the unpack batch file written and started. Both take the game
// folder as typed; the window only gathers the values and triggers them.
// What goes wrong is told in the owner's boxes.
class GameLaunch {
public:
  GameLaunch(QWidget *owner, MessageBoxes &boxes, ProgramStarter &starter);

  // The game, in the game folder, with commandLine.
  void startGame(const QString &gameFolder, const AnsiString &commandLine);
  // Unpack.bat written into the game folder, calling the game's tool to
  // unpack into extractFolder, and started there.
  void unpack(const QString &gameFolder, const QString &extractFolder);

private:
  bool folderUsable(const std::filesystem::path &folder);
  void open(const std::filesystem::path &file, const std::optional<AnsiString> &parameters,
            const std::filesystem::path &folder);

  QWidget *owner_;
  MessageBoxes &boxes_;
  ProgramStarter &starter_;
};

} // namespace velkrin
