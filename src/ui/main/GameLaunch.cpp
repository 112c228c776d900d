#include "ui/main/GameLaunch.h"

#include "launch/CommandLines.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StartOwner.h"
#include "ui/widgets/IoReport.h"
#include "unpack/UnpackCommand.h"

namespace velkrin {

GameLaunch::GameLaunch(QWidget *owner, MessageBoxes &boxes, ProgramStarter &starter)
    : owner_(owner), boxes_(boxes), starter_(starter) {}

void GameLaunch::open(const std::filesystem::path &file, const std::optional<AnsiString> &parameters,
                      const std::filesystem::path &folder) {
  const auto failure = starter_.open(file, parameters, folder, StartOwnerHandle(owner_));
  if (failure) {
    // What the Windows shell does when "open" fails: say which file could
    // not be started.
    boxes_.error(owner_, QString::fromUtf8("Не удалось запустить ") + TextFromPath(failure->file) +
                             QString::fromUtf8("\n") + QString::fromUtf8(failure->reason.c_str()));
  }
}

void GameLaunch::startGame(const QString &gameFolder, const AnsiString &commandLine) {
  // The system ends a command line at a NUL: the game would get it cut,
  // without its end.
  if (commandLine.bytes().find('\0') != std::string::npos) {
    boxes_.error(owner_, QString::fromUtf8("Параметры запуска содержат символ с кодом 0, и игра не может быть "
                                           "запущена с ними"));
    return;
  }
  const std::filesystem::path folder = GameFolderPath(PathFromText(gameFolder));
  if (!folderUsable(folder))
    return;
  const std::filesystem::path game = JoinGamePath(folder, kGameExecutable);
  // Windows would hand the game a longer line cut short, without a word.
  if (const std::size_t length = StartedCommandLineLength(game, commandLine); length > kLongestCommandLine) {
    boxes_.error(owner_, QString::fromUtf8("Командная строка игры вместе с путём к xr_3da.exe занимает %1 знаков, а "
                                           "Windows передаёт запускаемой программе не больше %2, и игра не может быть "
                                           "запущена: сократите пароль или параметры запуска")
                             .arg(length)
                             .arg(kLongestCommandLine));
    return;
  }
  open(game, commandLine, JoinGamePath(folder, ""));
}

bool GameLaunch::folderUsable(const std::filesystem::path &folder) {
  switch (CheckGameFolder(folder)) {
  case GameFolderFault::None:
    return true;
  case GameFolderFault::HoldsNul:
    boxes_.error(owner_,
                 QString::fromUtf8("Путь к папке Velkrin содержит символ с кодом 0, и игра не может быть запущена из "
                                   "этой папки"));
    return false;
  case GameFolderFault::NameWindowsCannotHold:
    boxes_.error(owner_,
                 QString::fromUtf8("Путь к папке Velkrin содержит имя, недопустимое в Windows (знаки < > : \" | ? * "
                                   "\\, управляющие символы, точка или пробел в конце имени), и Wine не может открыть "
                                   "эту папку"));
    return false;
  }
  return false;
}

void GameLaunch::unpack(const QString &gameFolder, const QString &extractFolder) {
  if (extractFolder.isEmpty()) {
    boxes_.information(owner_, QString::fromUtf8("Укажите папку куда нужно распаковывать"));
    return;
  }
  // Both folders as the system is to find them (a leading "~/" expanded on
  // Linux), in the batch line too: the command interpreter knows no "~".
  // A drive letter it knows: that folder stays as typed there.
  const std::filesystem::path folder = GameFolderPath(PathFromText(gameFolder));
  const std::u16string game = TextFromPath(GameFolderForBatch(PathFromText(gameFolder))).toStdU16String();
  const std::u16string out = TextFromPath(GameFolderForBatch(PathFromText(extractFolder))).toStdU16String();
  if (!FitsOnOneBatchLine(game, out)) {
    boxes_.error(owner_,
                 QString::fromUtf8("Путь к папке содержит перевод строки или символ с кодом 0 или 26 и не может "
                                   "быть записан в файл Unpack.bat"));
    return;
  }
  if (!folderUsable(folder))
    return;
  // The command interpreter reads the batch file in its own code page; a
  // folder it cannot carry would reach the tool as another folder.
  const std::optional<std::string> line = UnpackBatchLine(game, out);
  if (!line) {
    boxes_.error(owner_, QString::fromUtf8("Имя папки содержит знаки, которых нет в кодировке командной строки Windows "
                                           "(кодовая страница %1), и не может быть записано в файл Unpack.bat")
                             .arg(UnpackBatchCodePage()));
    return;
  }
  const std::filesystem::path batch = JoinGamePath(folder, kUnpackBatchName);
  if (!ReportIoResult(boxes_, owner_, WriteUnpackBatch(batch, *line),
                      QString::fromUtf8("Ошибка сохранения файла Unpack.bat")))
    return;
  open(batch, std::nullopt, JoinGamePath(folder, ""));
}

} // namespace velkrin
