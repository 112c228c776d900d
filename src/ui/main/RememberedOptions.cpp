#include "ui/main/RememberedOptions.h"

#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace velkrin {

namespace {

using enum OptionKind;
using enum OptionScope;

constexpr RememberedOption kOptions[] = {
    {"main", "FolderPath", "ePath", Text, Always, "C:\\games\\Velkrin", 0, nullptr,
     RememberedOption::Role::MayBeLeftOut},
    {"main", "SaveRunOptions", "cbSaveRunOptions", Flag, Always, "", 1, nullptr,
     RememberedOption::Role::DecidesRunOptions},
    // The entries carry their file's name.
    {"main", "Language", "cbLanguage", Position, Always, "", 0, "LanguageFile",
     RememberedOption::Role::ChoosesLanguage},

    {"ServerOptions", "PlayerName", "ePlayerNameServer", Text, RunOptions, "You name"},
    {"ServerOptions", "ServerName", "eServerName", Text, RunOptions, "ferolt"},
    {"ServerOptions", "MapName", "cbMapNameServer", Position, RunOptions},
    {"ServerOptions", "Weather", "cbWeatherServer", Position, RunOptions},
    {"ServerOptions", "Rotate", "eRotateServer", Text, RunOptions, "1.0"},
    {"ServerOptions", "PlayerCount", "ePlayerCountServer", Text, RunOptions, "8"},
    {"ServerOptions", "Password", "ePasswordServer", Password, RunOptions},
    {"ServerOptions", "GameMode", "cbGameModeServer", Position, RunOptions},

    {"ClientOptions", "PlayerName", "ePlayerNameClient", Text, RunOptions, "You name"},
    {"ClientOptions", "MapName", "cbMapNameClient", Position, RunOptions},
    {"ClientOptions", "Weather", "cbWeatherClient", Position, RunOptions},
    {"ClientOptions", "Rotate", "eRotateClient", Text, RunOptions, "1.0"},
    {"ClientOptions", "IP", "eIP", Text, RunOptions, "127.0.0.1"},
    {"ClientOptions", "Password", "ePasswordClient", Password, RunOptions},
    {"ClientOptions", "GameMode", "cbGameModeClient", Position, RunOptions},

    {"Single", "RunOptions", "eSingleRunOptions", Text, RunOptions,
     "-ltx user_net.ltx -external -nocache -start Server(testers_mp_railroad/single)client(localhost/name=player)"},

    // The switches apply to all three modes but live with the server's
    // options.
    {"ServerOptions", "Build", "cbBuild", Flag, RunOptions, "", 0},
    {"ServerOptions", "Input", "cbNotCatch", Flag, RunOptions, "", 0},
    {"ServerOptions", "Prefetch", "cbPrefetch", Flag, RunOptions, "", 1},
};

// A list position for a drop-down list: out of range selects nothing, and
// shows no text.
void selectPosition(QComboBox *box, int position) {
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
  if (box->currentIndex() < 0 && box->isEditable())
    box->setEditText(QString());
}

} // namespace

std::span<const RememberedOption> RememberedOptions() { return kOptions; }

// Setting.ini's texts are UTF-8 on this side of SettingsStore.
void ShowRemembered(const RememberedOption &option, QWidget *control, const SettingsStore &settings) {
  switch (option.kind) {
  case OptionKind::Text:
    static_cast<QLineEdit *>(control)->setText(
        QString::fromStdString(settings.ReadString(option.section, option.key, option.textDefault)));
    break;
  case OptionKind::Flag:
    static_cast<QCheckBox *>(control)->setChecked(
        settings.ReadBool(option.section, option.key, option.numberDefault != 0));
    break;
  case OptionKind::Position: {
    auto *box = static_cast<QComboBox *>(control);
    int position = settings.ReadInteger(option.section, option.key, option.numberDefault);
    if (option.nameKey != nullptr) {
      const QString name = QString::fromStdString(settings.ReadString(option.section, option.nameKey, {}));
      if (const int named = name.isEmpty() ? -1 : box->findData(name); named >= 0)
        position = named;
    }
    selectPosition(box, position);
    break;
  }
  case OptionKind::Password:
    break;
  }
}

bool StageRemembered(const RememberedOption &option, const QWidget *control, SettingsStore &settings) {
  switch (option.kind) {
  case OptionKind::Text:
    return settings.StageString(option.section, option.key,
                                static_cast<const QLineEdit *>(control)->text().toStdString());
  case OptionKind::Flag:
    return settings.StageBool(option.section, option.key, static_cast<const QCheckBox *>(control)->isChecked());
  case OptionKind::Position: {
    const auto *box = static_cast<const QComboBox *>(control);
    if (!settings.StageInteger(option.section, option.key, box->currentIndex()))
      return false;
    if (option.nameKey == nullptr)
      return true;
    // A name the file cannot hold (a line break in a file name) is left
    // out: the position alone then chooses, as it did before names.
    return settings.StageString(option.section, option.nameKey, box->currentData().toString().toStdString()) ||
           settings.StageDeleteKey(option.section, option.nameKey);
  }
  case OptionKind::Password:
    break;
  }
  return false;
}

} // namespace velkrin
