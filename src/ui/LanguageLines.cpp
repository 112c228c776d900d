/*
 * Holds the fixed table that ties each line of a language file to its field in the language editor
 * and to the controls of the main window that show it. The table is built at compile time, and two
 * static assertions check its row count and its order. That order is what lets a caller reach a
 * line by index instead of searching. LanguageLines() hands out a view of the table, so nothing is
 * copied.
 */
#include "ui/LanguageLines.h"

namespace velkrin {

namespace {

// Short names for the rows below; a target that gives no kind is CaptionKind::Text with entry 0,
// by the defaults of CaptionTarget.
constexpr auto GroupTitle = CaptionKind::GroupTitle;
constexpr auto TabCaption = CaptionKind::TabCaption;
constexpr auto ListEntry = CaptionKind::ListEntry;

constexpr LanguageLine kLines[] = {
    // The language's own name: shown in the list of languages, not in the
    // window.
    {1, "eLanguageName", "lLanguageName", "Название языка(отображается в диалоге выбора языка)", "Русский", {}},
    {2, "eServer", "lServer", "Сервер", "Сервер", {{{"tsServer", TabCaption}}}},
    {3, "eCreateServer", "Label2", "Создать сервер", "", {{{"lBuildServer"}}}},
    {4, "ePlayerName", "lPlaerNameServer", "Имя игрока", "", {{{"lPlayerNameServer"}, {"lPlayerNameClient"}}}},
    {5, "eServerName", "lServerName", "Имя сервера", "", {{{"lServerName"}}}},
    {6, "eMap", "lMapNameServer", "Карта", "", {{{"lMapNameServer"}, {"lMapNameClient"}}}},
    {7, "eWeather", "lWeatherServer", "Погода", "", {{{"lWeatherServer"}, {"lWeatherClient"}}}},
    // The four weathers are the server list's entries; the client's list
    // keeps its own.
    {8, "eClear", "Label12", "Чисто", "", {{{"cbWeatherServer", ListEntry, 0}}}},
    {9, "eNight", "Label15", "Ночь", "", {{{"cbWeatherServer", ListEntry, 1}}}},
    {10, "eRain", "Label13", "Дождь", "", {{{"cbWeatherServer", ListEntry, 2}}}},
    {11, "eCloud", "Label14", "Облака", "", {{{"cbWeatherServer", ListEntry, 3}}}},
    {12, "ePlayerCount", "lPlayerCountServer", "Макс. игроков", "", {{{"lPlayerCountServer"}}}},
    {13, "ePassword", "lPasswordServer", "Пароль", "", {{{"lPasswordServer"}, {"lPasswordClient"}}}},
    {14, "eGameMode", "lGameMode", "Тип игры", "", {{{"lGameMode"}, {"lGameModeClient"}}}},
    {15, "eRun", "Label9", "Запустить", "", {{{"bRunServer"}, {"bRunClient"}, {"bRunSingle"}}}},
    {16, "eDopRunOptions", "Label6", "Дополнительные параметры запуска", "", {{{"gbRunOptions", GroupTitle}}}},
    {17, "ePath", "lDirectory", "Укажите папку Velkrin", "", {{{"lDirectory"}}}},
    {18, "eBrowse", "Label10", "Указать", "", {{{"bSpecify"}, {"bSpecify1"}}}},
    {19, "eClient", "lClient", "Клиент", "Клиент", {{{"tsClient", TabCaption}}}},
    {20, "eConnectToServer", "Label3", "Подключится к серверу", "", {{{"lConnectToServer"}}}},
    {21, "eIP", "lIP", "IP адрес сервера", "", {{{"lIP"}}}},
    {22, "eSingle", "lSingle", "Сингл", "Сингл", {{{"tsSingle", TabCaption}}}},
    {23, "eRunSingle", "Label4", "Запустить сингл", "", {{{"lRunSingle"}}}},
    {24, "eParam", "Label1", "Параметры", "", {{{"lRunOptions"}}}},
    {25, "eSettings", "lSetting", "Настройки", "Настройки", {{{"tsSettings", TabCaption}}}},
    {26, "eSetting", "Label5", "Настройки программы", "", {{{"lAppSettings"}}}},
    {27, "eSaveRunOptions", "Label7", "Сохранять параметры запуска игры", "", {{{"cbSaveRunOptions"}}}},
    {28, "eLanguage", "Label8", "Язык инерфейса", "", {{{"gbLanguageSetting", GroupTitle}}}},
    {29, "eSelectLanguage", "lSelectLanguage", "Выберите язык", "", {{{"lSelectLanguage"}}}},
    {30, "eCreateLanguageFile", "Label11", "Создать файл языка", "", {{{"bCreatLanguageFile"}}}},
    {31, "eExtract", "lExtract", "Распаковка", "Распаковка", {{{"tsExtract", TabCaption}}}},
    {32, "eExtractGamedata", "Label16", "Распакова архива gamedata", "", {{{"lExtractGamedata"}}}},
    {33, "ePathExtract", "Label17", "Укажите папку для извлечения", "", {{{"lSelectFolderForExtract"}}}},
    {34, "eUnpack", "Label18", "Распаковать", "", {{{"bUnpack"}}}},
};

static_assert(std::size(kLines) == kLanguageLineCount, "one row for each line of a language file");

constexpr bool inLineOrder() {
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    if (kLines[i].line != static_cast<int>(i) + 1)
      return false;
  }
  return true;
}
static_assert(inLineOrder(), "row n is line n + 1");

} // namespace

// The table has static storage, so the span and the pointers in its rows stay valid for the whole
// run. The row count is part of the span's type.
std::span<const LanguageLine, kLanguageLineCount> LanguageLines() {
  return std::span<const LanguageLine, kLanguageLineCount>(kLines);
}

} // namespace velkrin
