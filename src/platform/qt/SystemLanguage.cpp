#include "platform/qt/SystemLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace velkrin {

namespace {

struct LanguageWords {
  QLocale::Language language;
  const char *error;
  const char *information;
  const char *ok;
  const char *confirmSave;
  const char *yes;
  const char *no;
};

// The first row is used for a language without a row of its own.
const LanguageWords kMessageBoxWords[] = {
    {QLocale::English, "Error", "Information", "OK", "Confirm Save As", "Yes", "No"},
    {QLocale::Russian, "Ошибка", "Информация", "ОК", "Подтвердить сохранение в виде", "Да", "Нет"},
};

// The language the system shows its own texts in: the first of the user's
// interface languages.
QLocale::Language systemLanguage() {
  const QStringList languages = QLocale::system().uiLanguages();
  return languages.isEmpty() ? QLocale::system().language() : QLocale(languages.constFirst()).language();
}

} // namespace

MessageBoxWords SystemMessageBoxWords() {
  const QLocale::Language language = systemLanguage();
  const LanguageWords *words = &kMessageBoxWords[0];
  for (const LanguageWords &row : kMessageBoxWords) {
    if (row.language == language)
      words = &row;
  }
  const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
  return {text(words->error),       text(words->information), text(words->ok),
          text(words->confirmSave), text(words->yes),         text(words->no)};
}

QStringList QtTranslationFolders() {
  return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool InstallQtTranslations(QCoreApplication &application, const QStringList &folders) {
  auto translator = std::make_unique<QTranslator>(&application);
  for (const QString &folder : folders) {
    // qtbase_ru.qm for ru_RU, and so on; English needs none.
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator.release());
      return true;
    }
  }
  return false;
}

} // namespace velkrin
