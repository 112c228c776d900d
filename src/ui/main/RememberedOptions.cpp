/*
 * Lists the options the main window remembers and moves one option at a time between Setting.ini
 * and its control. ShowRemembered reads the stored value or the default into the control, and
 * StageRemembered puts the control's value into the settings. Both choose by the option's kind and
 * cast the control to the widget class that kind implies, without checking, so the caller must
 * pass the control the row names. Scope and role are only data here: acting on them is left to the
 * callers.
 */
#include "ui/main/RememberedOptions.h"

#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace velkrin {

namespace {

using enum OptionKind;
using enum OptionScope;

// Order counts: Language comes before the list positions because applying a language fills a list
// that a later row selects from. Members a row leaves out take the struct's defaults, so a missing
// MapName gives position 0, the first map. The kind must match the control's class, as the casts
// below rely on it.
constexpr RememberedOption kOptions[] = {
    {u"main", u"FolderPath", "ePath", Text, Always, u"C:\\games\\Velkrin", 0, nullptr,
     RememberedOption::Role::MayBeLeftOut},
    {u"main", u"SaveRunOptions", "cbSaveRunOptions", Flag, Always, u"", 1, nullptr,
     RememberedOption::Role::DecidesRunOptions},
    // The entries carry their file's name.
    {u"main", u"Language", "cbLanguage", Position, Always, u"", 0, u"LanguageFile",
     RememberedOption::Role::ChoosesLanguage},

    {u"ServerOptions", u"PlayerName", "ePlayerNameServer", Text, RunOptions, u"You name"},
    {u"ServerOptions", u"ServerName", "eServerName", Text, RunOptions, u"ferolt"},
    {u"ServerOptions", u"MapName", "cbMapNameServer", Position, RunOptions},
    {u"ServerOptions", u"Weather", "cbWeatherServer", Position, RunOptions},
    {u"ServerOptions", u"Rotate", "eRotateServer", Text, RunOptions, u"1.0"},
    {u"ServerOptions", u"PlayerCount", "ePlayerCountServer", Text, RunOptions, u"8"},
    {u"ServerOptions", u"Password", "ePasswordServer", Password, RunOptions},
    {u"ServerOptions", u"GameMode", "cbGameModeServer", Position, RunOptions},

    {u"ClientOptions", u"PlayerName", "ePlayerNameClient", Text, RunOptions, u"You name"},
    {u"ClientOptions", u"MapName", "cbMapNameClient", Position, RunOptions},
    {u"ClientOptions", u"Weather", "cbWeatherClient", Position, RunOptions},
    {u"ClientOptions", u"Rotate", "eRotateClient", Text, RunOptions, u"1.0"},
    {u"ClientOptions", u"IP", "eIP", Text, RunOptions, u"127.0.0.1"},
    {u"ClientOptions", u"Password", "ePasswordClient", Password, RunOptions},
    {u"ClientOptions", u"GameMode", "cbGameModeClient", Position, RunOptions},

    {u"Single", u"RunOptions", "eSingleRunOptions", Text, RunOptions,
     u"-ltx user_net.ltx -external -nocache -start Server(testers_mp_railroad/single)client(localhost/name=player)"},

    // The switches apply to all three modes but live with the server's
    // options.
    {u"ServerOptions", u"Build", "cbBuild", Flag, RunOptions, u"", 0},
    {u"ServerOptions", u"Input", "cbNotCatch", Flag, RunOptions, u"", 0},
    {u"ServerOptions", u"Prefetch", "cbPrefetch", Flag, RunOptions, u"", 1},
};

// A list position for a drop-down list: out of range selects nothing, and
// shows no text.
void selectPosition(QComboBox *box, int position) {
  // The file can hold a number the list has no entry for: with three modes, 3 selects nothing
  // instead of the nearest entry.
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
  if (box->currentIndex() < 0 && box->isEditable())
    box->setEditText(QString());
}

} // namespace

// The rows have static storage, so callers may keep the span or pointers into it.
std::span<const RememberedOption> RememberedOptions() { return kOptions; }

// Setting.ini's texts are UTF-16 on this side of SettingsStore, as Qt holds them.
void ShowRemembered(const RememberedOption &option, QWidget *control, const SettingsStore &settings) {
  switch (option.kind) {
  case OptionKind::Text:
    static_cast<QLineEdit *>(control)->setText(
        QString::fromStdU16String(settings.ReadString(option.section, option.key, option.textDefault)));
    break;
  case OptionKind::Flag:
    // The default is stored as a number: 1 for Prefetch starts checked, 0 for Build starts
    // unchecked.
    static_cast<QCheckBox *>(control)->setChecked(
        settings.ReadBool(option.section, option.key, option.numberDefault != 0));
    break;
  case OptionKind::Position: {
    auto *box = static_cast<QComboBox *>(control);
    int position = settings.ReadInteger(option.section, option.key, option.numberDefault);
    // Only Language has a name key. If the file says position 1 but the stored name is now the
    // data of entry 2, entry 2 is chosen.
    if (option.nameKey != nullptr) {
      const QString name = QString::fromStdU16String(settings.ReadString(option.section, option.nameKey, u""));
      // An empty name skips the lookup, and findData gives -1 for one the list lacks; in both
      // cases the stored position stands.
      if (const int named = name.isEmpty() ? -1 : box->findData(name); named >= 0)
        position = named;
    }
    selectPosition(box, position);
    break;
  }
  // The edit is left untouched, since its text comes from the secret store.
  case OptionKind::Password:
    break;
  }
}

bool StageRemembered(const RememberedOption &option, const QWidget *control, SettingsStore &settings) {
  switch (option.kind) {
  case OptionKind::Text:
    return settings.StageString(option.section, option.key,
                                static_cast<const QLineEdit *>(control)->text().toStdU16String());
  case OptionKind::Flag:
    return settings.StageBool(option.section, option.key, static_cast<const QCheckBox *>(control)->isChecked());
  // The position goes first, and if it is refused the name is not tried. When the name cannot be
  // staged its key is deleted, because ShowRemembered prefers the name: an old one left behind
  // would override the new position at the next start.
  case OptionKind::Position: {
    const auto *box = static_cast<const QComboBox *>(control);
    // Nothing selected is staged as -1, with an empty name, which ShowRemembered turns back into
    // no selection.
    if (!settings.StageInteger(option.section, option.key, box->currentIndex()))
      return false;
    if (option.nameKey == nullptr)
      return true;
    // A name the file cannot hold (a line break in a file name) is left
    // out: the position alone then chooses, as it did before names.
    return settings.StageString(option.section, option.nameKey, box->currentData().toString().toStdU16String()) ||
           settings.StageDeleteKey(option.section, option.nameKey);
  }
  // Falls through to false, the same answer as a refused value, so callers have to keep password
  // rows away from here.
  case OptionKind::Password:
    break;
  }
  return false;
}

} // namespace velkrin
