/*
 * Moves values between the window's controls and a LauncherOptions through small tables that pair
 * a member of one with a member of the other. showRunOptions walks the tables to fill the
 * controls, and shown walks them back to read the window. serverValues and clientValues build on
 * shown, but take maps and modes as entry text. The binder keeps no values of its own, so each
 * call reads the widgets as they are at that moment.
 */
#include "ui/main/OptionsBinder.h"

#include "ui/main/MainWindowControls.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace velkrin {

namespace {

using O = LauncherOptions;
using C = MainWindowControls;

struct TextControl {
  std::u16string O::*value;
  QLineEdit *C::*edit;
};
// The option is the index of the selected entry, -1 when nothing is selected.
struct ListControl {
  int O::*position;
  CompletingComboBox *C::*list;
};
struct FlagControl {
  bool O::*value;
  QCheckBox *C::*box;
};

// The run options' controls (the game folder, the flag that keeps them and
// the language are the start's first steps).
constexpr TextControl kTexts[] = {
    {&O::serverPlayerName, &C::ePlayerNameServer},
    {&O::serverName, &C::eServerName},
    {&O::serverRotate, &C::eRotateServer},
    {&O::playerCount, &C::ePlayerCountServer},
    {&O::clientPlayerName, &C::ePlayerNameClient},
    {&O::clientRotate, &C::eRotateClient},
    {&O::serverAddress, &C::eIP},
    {&O::singleRunOptions, &C::eSingleRunOptions},
};
// Kept out of kTexts so that showRunOptions leaves the password edits alone, while shown still
// reads them.
constexpr TextControl kPasswords[] = {
    {&O::serverPassword, &C::ePasswordServer},
    {&O::clientPassword, &C::ePasswordClient},
};
constexpr ListControl kLists[] = {
    {&O::serverMap, &C::cbMapNameServer},       {&O::serverWeather, &C::cbWeatherServer},
    {&O::serverGameMode, &C::cbGameModeServer}, {&O::clientMap, &C::cbMapNameClient},
    {&O::clientWeather, &C::cbWeatherClient},   {&O::clientGameMode, &C::cbGameModeClient},
};
constexpr FlagControl kSwitches[] = {
    {&O::build, &C::cbBuild},
    {&O::notCatchInput, &C::cbNotCatch},
    {&O::prefetch, &C::cbPrefetch},
};

QString TextOf(const std::u16string &text) { return QString::fromStdU16String(text); }

// A position the list does not have selects nothing, and shows no text.
void SelectPosition(QComboBox *box, int position) {
  // With four entries, 0 to 3 are taken as they are; 4 or -1 becomes -1.
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
  // An editable box can show text with no entry selected, so that text is cleared as well.
  if (box->currentIndex() < 0 && box->isEditable())
    box->setEditText(QString());
}

// Reads the entry's own text rather than currentText(), which in an editable box is whatever
// stands in its edit. Nothing selected gives an empty string.
std::u16string SelectedEntry(const QComboBox *box) {
  return box->currentIndex() >= 0 ? box->itemText(box->currentIndex()).toStdU16String() : std::u16string();
}

} // namespace

void OptionsBinder::showMain(const LauncherOptions &o) const {
  c_.ePath->setText(TextOf(o.folderPath));
  c_.cbSaveRunOptions->setChecked(o.saveRunOptions);
}

void OptionsBinder::showRunOptions(const LauncherOptions &o) const {
  for (const TextControl &t : kTexts)
    (c_.*t.edit)->setText(TextOf(o.*t.value));
  // The lists must have their entries by now: in an empty list each position turns into -1, and a
  // later shown() would report that -1 as the player's choice.
  for (const ListControl &l : kLists)
    SelectPosition(c_.*l.list, o.*l.position);
  for (const FlagControl &f : kSwitches)
    (c_.*f.box)->setChecked(o.*f.value);
}

LauncherOptions OptionsBinder::shown() const {
  LauncherOptions o;
  o.folderPath = c_.ePath->text().toStdU16String();
  o.saveRunOptions = c_.cbSaveRunOptions->isChecked();
  // With no language selected this is -1, and the entry data below is empty, so languageFile is
  // empty too.
  o.language = c_.cbLanguage->currentIndex();
  // The entries carry their file's name.
  o.languageFile = c_.cbLanguage->currentData().toString().toStdU16String();
  for (const TextControl &t : kTexts)
    o.*t.value = (c_.*t.edit)->text().toStdU16String();
  for (const TextControl &t : kPasswords)
    o.*t.value = (c_.*t.edit)->text().toStdU16String();
  for (const ListControl &l : kLists)
    o.*l.position = (c_.*l.list)->currentIndex();
  for (const FlagControl &f : kSwitches)
    o.*f.value = (c_.*f.box)->isChecked();
  return o;
}

// The rows are returned by address, and RememberedPasswords uses those addresses as map keys.
// OptionRows() therefore has to refer to objects that outlive this call.
std::vector<std::pair<const OptionRow *, QLineEdit *>> OptionsBinder::passwordFields() const {
  std::vector<std::pair<const OptionRow *, QLineEdit *>> fields;
  for (const TextControl &t : kPasswords) {
    for (const OptionRow &row : OptionRows()) {
      // A row belongs to an edit when both point at the same LauncherOptions member; section and
      // key names play no part.
      if (row.type == OptionType::Secret && row.text == t.value)
        fields.emplace_back(&row, c_.*t.edit);
    }
  }
  return fields;
}

ServerValues OptionsBinder::serverValues() const {
  const LauncherOptions o = shown();
  ServerValues v;
  v.playerName = o.serverPlayerName;
  v.serverName = o.serverName;
  v.map = SelectedEntry(c_.cbMapNameServer);
  v.gameMode = SelectedEntry(c_.cbGameModeServer);
  // Passed as a position because the language fills the server's weather list, so its texts vary.
  v.weatherPosition = o.serverWeather;
  v.rotate = o.serverRotate;
  v.playerCount = o.playerCount;
  v.password = o.serverPassword;
  return v;
}

// Works as serverValues does, from the client tab's controls, with the server's address in place
// of a server name and player count.
ClientValues OptionsBinder::clientValues() const {
  const LauncherOptions o = shown();
  ClientValues v;
  v.playerName = o.clientPlayerName;
  v.map = SelectedEntry(c_.cbMapNameClient);
  v.gameMode = SelectedEntry(c_.cbGameModeClient);
  v.weatherPosition = o.clientWeather;
  v.rotate = o.clientRotate;
  v.serverAddress = o.serverAddress;
  v.password = o.clientPassword;
  return v;
}

} // namespace velkrin
