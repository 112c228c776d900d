/*
 * Reads what the server and client tabs show into the value structs their command lines are built
 * from. Both public functions hand their tab's common controls to one template, then add the
 * fields that only their tab has. Nothing is kept between calls.
 */
#include "ui/main/RunValues.h"

#include "ui/main/MainWindowControls.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QLineEdit>

namespace velkrin {

namespace {

std::u16string typed(const QLineEdit *edit) { return edit->text().toStdU16String(); }

// Gives an empty string at index -1, which CompletingComboBox sets when the typed text begins no
// entry.
std::u16string selectedEntry(const QComboBox *box) {
  return box->currentIndex() >= 0 ? box->itemText(box->currentIndex()).toStdU16String() : std::u16string();
}

// What both tabs have, each in its own controls.
struct MultiplayerTab {
  const QLineEdit *playerName;
  const QComboBox *map;
  const QComboBox *gameMode;
  const QComboBox *weather;
  const QLineEdit *rotate;
  const QLineEdit *password;
};

// Values needs no common base, only members of these names.
template <typename Values> Values sharedValues(const MultiplayerTab &tab) {
  Values v;
  v.playerName = typed(tab.playerName);
  v.map = selectedEntry(tab.map);
  v.gameMode = selectedEntry(tab.gameMode);
  v.weatherPosition = tab.weather->currentIndex();
  v.rotate = typed(tab.rotate);
  v.password = typed(tab.password);
  return v;
}

} // namespace

ServerValues ServerValuesShown(const MainWindowControls &c) {
  // The braces fill MultiplayerTab by position: two swapped combo boxes would still compile.
  auto v = sharedValues<ServerValues>({c.ePlayerNameServer, c.cbMapNameServer, c.cbGameModeServer, c.cbWeatherServer,
                                       c.eRotateServer, c.ePasswordServer});
  v.serverName = typed(c.eServerName);
  v.playerCount = typed(c.ePlayerCountServer);
  return v;
}

ClientValues ClientValuesShown(const MainWindowControls &c) {
  auto v = sharedValues<ClientValues>({c.ePlayerNameClient, c.cbMapNameClient, c.cbGameModeClient, c.cbWeatherClient,
                                       c.eRotateClient, c.ePasswordClient});
  v.serverAddress = typed(c.eIP);
  return v;
}

} // namespace velkrin
