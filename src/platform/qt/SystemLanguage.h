#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace velkrin {

// The words the platform shows around a message box, in the system's
// language: the title of an error box and of an information box, the OK
// button, and the title and the two buttons of the question before a save
// replaces a file.
struct MessageBoxWords {
  QString error;
  QString information;
  QString ok;
  QString confirmSave;
  QString yes;
  QString no;
};

// The words for the system's language, as that system's own boxes say them
// (Russian: "Ошибка", "Информация", "ОК", "Подтвердить сохранение в виде",
// "Да", "Нет"); English for a language the launcher has no words for.
MessageBoxWords SystemMessageBoxWords();

// Where Qt's own translations are looked for: the folder "translations"
// beside the executable (the Windows package ships Qt's .qm files there),
// then Qt's own translations folder (on Debian, qt6-translations-l10n).
QStringList QtTranslationFolders();

// Gives the application Qt's own texts (its buttons, the file dialogs, the
// edit fields' menu) in the system's language, from the first of folders
// that holds them. Returns false when none does (Qt's texts stay English).
bool InstallQtTranslations(QCoreApplication &application, const QStringList &folders);

} // namespace velkrin
