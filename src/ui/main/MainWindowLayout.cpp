/*
 * Describes the main window as one constant table. A row gives a control's name, kind, parent and
 * place, then its text and, where needed, a list's entries or the label that names an input.
 * Parents are referred to by name, and the root, frmMain, has no row of its own. Places restart
 * inside each parent: lSelectLanguage has y 32 in a group box that itself starts at y 56. No
 * widget is created here; the rows are only handed out. RememberedOptions refers to controls by
 * the same names, so a rename has to be made in both.
 */
#include "ui/main/MainWindowLayout.h"

namespace velkrin {

namespace {

// These short names keep the table's rows readable. They sit in the unnamed namespace, so common
// words such as Label and Button do not leak into other translation units.
constexpr auto PageControl = ControlKind::PageControl;
// Page rows leave their rectangle empty and give only a text; the controls on a page then name it
// as their parent.
constexpr auto Page = ControlKind::Page;
constexpr auto Headline = ControlKind::Headline;
constexpr auto Label = ControlKind::Label;
constexpr auto RedLabel = ControlKind::RedLabel;
constexpr auto Edit = ControlKind::Edit;
// The two rows of this kind belong to options that OptionsBinder keeps in a table apart from the
// plain edits, because their text does not come from Setting.ini.
constexpr auto PasswordEdit = ControlKind::PasswordEdit;
// The six lists of this kind are the ones OptionsBinder reaches as CompletingComboBox. The
// language list is a DropDownList and is handled apart from them.
constexpr auto ComboBox = ControlKind::ComboBox;
constexpr auto DropDownList = ControlKind::DropDownList;
constexpr auto Button = ControlKind::Button;
constexpr auto CheckBox = ControlKind::CheckBox;
// Group boxes are parents too. One lies on the settings page; gbRunOptions lies on frmMain itself,
// right of the page control, which ends at 3 + 441 = 444 while the box starts at 448.
constexpr auto GroupBox = ControlKind::GroupBox;

// Shared by the server and client tabs. The order matters because Setting.ini keeps the position:
// a stored 2 means testers_mp_pool, and an entry put in front would make it mean
// testers_mp_factory. The text matters as well, since OptionsBinder passes the selected entry
// itself on as the map.
constexpr const char *kMaps[] = {"mp_exp_bath", "testers_mp_factory", "testers_mp_pool", "testers_mp_railroad"};
// The same two rules hold here: the position is remembered, and the entry's text is what a start
// receives as the game mode. Add new modes at the end to keep stored positions valid.
constexpr const char *kModes[] = {"Deathmatch", "TeamDeathmatch", "ArtefactHunt"};
// Used by the client's list only; the server's list starts without entries. A start takes the
// weather as a position, here 0 to 3, so these texts can be reworded but not reordered.
constexpr const char *kWeathers[] = {"Чисто", "Ночь", "Дождь", "Облака"};

// The values of the remembered options (the game folder, the run options,
// the switches) are not given here: the start-up sequence puts them in from
// Setting.ini, or their defaults (RememberedOptions).
constexpr ControlLayout kControls[] = {
    {"pcMain", PageControl, "frmMain", {3, 0, 441, 273}},

    {"tsServer", Page, "pcMain", {}, "Сервер"},
    {"lBuildServer", Headline, "tsServer", {0, 0, 162, 24}, "Создать сервер"},
    {"lPlayerNameServer", Label, "tsServer", {8, 32}, "Имя игрока"},
    {"ePlayerNameServer", Edit, "tsServer", {8, 48, 121, 21}, "", {}, false, "lPlayerNameServer"},
    {"lServerName", Label, "tsServer", {8, 80}, "Имя сервера"},
    {"eServerName", Edit, "tsServer", {8, 96, 121, 21}, "", {}, false, "lServerName"},
    {"lMapNameServer", Label, "tsServer", {8, 128}, "Карта"},
    {"cbMapNameServer", ComboBox, "tsServer", {8, 144, 121, 21}, "", kMaps, false, "lMapNameServer"},
    {"lWeatherServer", Label, "tsServer", {8, 176}, "Погода"},
    // No entries until a language gives them; the text is only shown.
    {"cbWeatherServer", ComboBox, "tsServer", {8, 192, 81, 21}, "Чисто", {}, false, "lWeatherServer"},
    {"eRotateServer", Edit, "tsServer", {96, 192, 33, 21}, "", {}, false, "lWeatherServer"},
    {"bRunServer", Button, "tsServer", {224, 192, 121, 25}, "Запустить"},
    {"lPlayerCountServer", Label, "tsServer", {224, 32}, "Макс. игроков"},
    {"ePlayerCountServer", Edit, "tsServer", {224, 48, 121, 21}, "", {}, false, "lPlayerCountServer"},
    {"lPasswordServer", Label, "tsServer", {224, 80}, "Пароль"},
    {"ePasswordServer", PasswordEdit, "tsServer", {224, 96, 121, 21}, "", {}, false, "lPasswordServer"},
    {"lGameMode", Label, "tsServer", {224, 128}, "Тип игры"},
    {"cbGameModeServer", ComboBox, "tsServer", {224, 144, 121, 21}, "", kModes, false, "lGameMode"},

    {"tsClient", Page, "pcMain", {}, "Клиент"},
    {"lConnectToServer", Headline, "tsClient", {0, 0, 235, 24}, "Подключится к серверу"},
    {"lIP", Label, "tsClient", {224, 32}, "IP адрес сервера"},
    {"eIP", Edit, "tsClient", {224, 48, 121, 21}, "", {}, false, "lIP"},
    {"lMapNameClient", Label, "tsClient", {8, 80}, "Карта"},
    {"cbMapNameClient", ComboBox, "tsClient", {8, 96, 121, 21}, "", kMaps, false, "lMapNameClient"},
    {"lWeatherClient", Label, "tsClient", {8, 128}, "Погода"},
    {"cbWeatherClient", ComboBox, "tsClient", {8, 144, 81, 21}, "", kWeathers, false, "lWeatherClient"},
    {"eRotateClient", Edit, "tsClient", {96, 144, 33, 21}, "", {}, false, "lWeatherClient"},
    {"lPasswordClient", Label, "tsClient", {224, 80}, "Пароль"},
    {"ePasswordClient", PasswordEdit, "tsClient", {224, 96, 121, 21}, "", {}, false, "lPasswordClient"},
    {"lGameModeClient", Label, "tsClient", {224, 128}, "Тип игры"},
    {"cbGameModeClient", ComboBox, "tsClient", {224, 144, 121, 21}, "", kModes, false, "lGameModeClient"},
    {"bRunClient", Button, "tsClient", {224, 192, 121, 25}, "Запустить"},
    {"lPlayerNameClient", Label, "tsClient", {8, 32}, "Имя игрока"},
    {"ePlayerNameClient", Edit, "tsClient", {8, 48, 121, 21}, "", {}, false, "lPlayerNameClient"},

    {"tsSingle", Page, "pcMain", {}, "Сингл"},
    {"lRunSingle", Headline, "tsSingle", {0, 0, 167, 24}, "Запустить сингл"},
    {"lRunOptions", Label, "tsSingle", {0, 40}, "Параметры"},
    {"eSingleRunOptions", Edit, "tsSingle", {0, 56, 433, 21}, "", {}, false, "lRunOptions"},
    {"bRunSingle", Button, "tsSingle", {352, 88, 75, 25}, "Запустить"},

    {"tsExtract", Page, "pcMain", {}, "Распаковка"},
    {"lExtractGamedata", Headline, "tsExtract", {0, 0, 286, 24}, "Распаковка архива gamedata"},
    {"lSelectFolderForExtract", Label, "tsExtract", {0, 40}, "Укажите папку для извлечения"},
    {"ePathExtract", Edit, "tsExtract", {0, 56, 337, 21}, "", {}, false, "lSelectFolderForExtract"},
    {"bSpecify1", Button, "tsExtract", {352, 54, 75, 25}, "Указать"},
    {"bUnpack", Button, "tsExtract", {160, 160, 121, 25}, "Распаковать"},

    {"tsSettings", Page, "pcMain", {}, "Настройки"},
    {"lAppSettings", Headline, "tsSettings", {0, 0, 223, 24}, "Настройки программы"},
    {"cbSaveRunOptions", CheckBox, "tsSettings", {0, 32, 209, 17}, "Сохранять параметры запуска игры"},
    {"gbLanguageSetting", GroupBox, "tsSettings", {0, 56, 425, 89}, "Язык инерфейса"},
    {"lSelectLanguage", Label, "gbLanguageSetting", {8, 32}, "Выберите язык"},
    // No entries until the languages are listed.
    {"cbLanguage", DropDownList, "gbLanguageSetting", {8, 48, 145, 21}, "", {}, false, "lSelectLanguage"},
    {"bCreatLanguageFile", Button, "gbLanguageSetting", {168, 48, 201, 25}, "Создать файл языка"},

    {"gbRunOptions", GroupBox, "frmMain", {448, 0, 233, 273}, "Дополнительные параметры запуска"},
    {"cbBuild", CheckBox, "gbRunOptions", {8, 24, 97, 17}, "build"},
    {"cbNotCatch", CheckBox, "gbRunOptions", {8, 40, 97, 17}, "don't catch input"},
    {"cbPrefetch", CheckBox, "gbRunOptions", {8, 56, 97, 17}, "no prefetch"},
    {"lDirectory", RedLabel, "gbRunOptions", {8, 96}, "Укажите папку Velkrin"},
    {"ePath", Edit, "gbRunOptions", {8, 112, 217, 21}, "", {}, false, "lDirectory"},
    {"bSpecify", Button, "gbRunOptions", {72, 144, 75, 25}, "Указать"},
    {"Label1", Label, "gbRunOptions", {8, 256}, "Velkrin Launcher for build 2215"},
};

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// copies nothing. Row order is the Tab order: moving bRunServer, which now stands between
// eRotateServer and ePlayerCountServer, would change where the Tab key reaches it.
std::span<const ControlLayout> MainWindowLayout() { return kControls; }

} // namespace velkrin
