#include "ui/main/RememberedOptions.h"

namespace velkrin {

namespace {

using enum OptionKind;
using enum OptionScope;

constexpr RememberedOption kOptions[] = {
    {"main", "FolderPath", "ePath", Text, Always, "C:\\games\\Velkrin"},
    {"main", "SaveRunOptions", "cbSaveRunOptions", Flag, Always, "", 1},
    {"main", "Language", "cbLanguage", Position, Always},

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

} // namespace

std::span<const RememberedOption> RememberedOptions() { return kOptions; }

} // namespace velkrin
