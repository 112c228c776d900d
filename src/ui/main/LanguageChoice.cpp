#include "ui/main/LanguageChoice.h"

#include "language/LanguageFile.h"
#include "language/LanguageFolder.h"
#include "platform/qt/QtText.h"
#include "ui/LanguageLines.h"
#include "ui/main/LanguageCaptions.h"
#include "ui/main/MainWindowControls.h"
#include "ui/widgets/IoReport.h"

#include <QComboBox>

namespace velkrin {

LanguageChoice::LanguageChoice(QWidget *window, MainWindowControls &controls, MessageBoxes &boxes,
                               const LauncherFolders &folders)
    : window_(window), controls_(controls), boxes_(boxes), shipped_(folders.languages), users_(folders.userLanguages) {}

void LanguageChoice::load() {
  std::vector<std::filesystem::path> folders{shipped_};
  if (!users_.empty())
    folders.push_back(users_);
  const LanguageFileList list = ListLanguageFiles(folders);
  for (const auto &file : list.files) {
    const std::filesystem::path name = file.filename();
    std::u16string languageName;
    if (!ReportIoResult(boxes_, window_, ReadLanguageName(file, languageName),
                        QString::fromUtf8("Ошибка загрузки языкового файла ") + TextFromPath(name)))
      continue;
    // The entry knows its file by name, which is how the language is
    // remembered.
    controls_.cbLanguage->addItem(QString::fromStdU16String(languageName), TextFromPath(name));
    files_.push_back(file);
  }
}

// A remembered file that is gone since the last run, or in a folder that
// cannot be read now: the player's own files are in their folder where
// there is one. Only a plain file name names a file there.
std::filesystem::path LanguageChoice::missingFile(const std::filesystem::path &name) const {
  if (name.empty() || name != name.filename() || name == "." || name == "..")
    return {};
  return (users_.empty() ? shipped_ : users_) / name;
}

void LanguageChoice::choose(int position, const std::u16string &file) {
  QComboBox *list = controls_.cbLanguage;
  if (!file.empty()) {
    if (const int named = list->findData(QString::fromStdU16String(file)); named >= 0)
      position = named;
    else
      missing_ = missingFile(PathFromText(QString::fromStdU16String(file)));
  }
  list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

void LanguageChoice::apply() {
  const int position = controls_.cbLanguage->currentIndex();
  // With no language selected the path names the remembered file the list
  // lacks, or else the folder itself; opening it fails with a message
  // naming it.
  const std::filesystem::path file = position >= 0 && position < static_cast<int>(files_.size())
                                         ? files_[static_cast<std::size_t>(position)]
                                     : !missing_.empty() ? missing_
                                                         : shipped_ / "";
  const IoResult read = ReadLanguageLines(file, kLanguageLineCount, [this](int line, std::u16string &&text) {
    ShowLanguageLine(window_, LanguageLines()[static_cast<std::size_t>(line - 1)], QString::fromStdU16String(text));
  });
  // The rotate fields are named after the weather labels, which may have
  // changed (also when the file failed after some lines).
  controls_.nameRotateFields();
  ReportIoResult(boxes_, window_, read, QString::fromUtf8("Ошибка открытия файла ") + TextFromPath(file));
}

} // namespace velkrin
