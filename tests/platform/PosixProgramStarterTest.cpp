#include "platform/PosixProgramStarter.h"

#include "platform/CodePage.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"

#include "support/RecordingProgram.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace velkrin {
namespace {

namespace fs = std::filesystem;

// A temporary folder with a stand-in game that records its arguments (one a
// line) and its working folder.
class PosixStarterTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "bin");
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const char *name : {"WINE", "WINEPREFIX"}) {
      if (const char *value = std::getenv(name))
        savedVariables_.emplace_back(name, value);
      ::unsetenv(name);
    }
    savedFolder_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(savedFolder_);
    ::setenv("PATH", savedPath_.c_str(), 1);
    ::unsetenv("WINE");
    ::unsetenv("WINEPREFIX");
    for (const auto &[name, value] : savedVariables_)
      ::setenv(name.c_str(), value.c_str(), 1);
  }

  // A stand-in that writes its working folder, then its arguments, to record.
  fs::path recorder(const fs::path &file, const std::string &extraFirstLine = "") {
    test::WriteRecorder(file, root_ / "record", extraFirstLine);
    return file;
  }

  std::string waitForRecord() {
    return test::WaitForFile(root_ / "record", std::chrono::seconds(10)).value_or("<no record>");
  }

  test::TemporaryFolder folder_{"velkrin-starter"};
  const fs::path &root_ = folder_.path();
  std::string savedPath_;
  std::vector<std::pair<std::string, std::string>> savedVariables_;
  fs::path savedFolder_;
};

TEST_F(PosixStarterTest, StartsANativeScriptDirectlyInTheWorkingFolder) {
  recorder(root_ / "game" / "xr_3da.exe");
  PosixProgramStarter starter;
  const auto failure = starter.open((root_ / "game/xr_3da.exe").string(), AnsiString::FromBytes("-a b  c"),
                                    (root_ / "game").string() + "/", 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\n-a\nb\nc\n");
}

TEST_F(PosixStarterTest, StartsAWindowsProgramThroughWineFromPath) {
  std::ofstream(root_ / "game" / "xr_3da.exe") << "MZ not really a program";
  recorder(root_ / "bin" / "wine");
  ::setenv("PATH", (root_ / "bin").c_str(), 1);
  PosixProgramStarter starter;
  const auto failure =
      starter.open((root_ / "game/xr_3da.exe").string(), AnsiString::FromBytes("x y"), (root_ / "game").string(), 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\n" + (root_ / "game/xr_3da.exe").string() + "\nx\ny\n");
}

TEST_F(PosixStarterTest, StartsABatchFileThroughWineCmd) {
  std::ofstream(root_ / "game" / "Unpack.bat") << "xrCompress.exe\r\n";
  recorder(root_ / "bin" / "wine");
  ::setenv("PATH", (root_ / "bin").c_str(), 1);
  PosixProgramStarter starter;
  const auto failure = starter.open((root_ / "game/Unpack.bat").string(), std::nullopt, (root_ / "game").string(), 0);
  ASSERT_FALSE(failure) << failure->reason;
  // Named by its name alone: cmd would split a path with & in it.
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\ncmd\n/c\nUnpack.bat\n");
}

TEST_F(PosixStarterTest, ABatchFileOutsideTheWorkingFolderKeepsItsPath) {
  std::ofstream(root_ / "Other.bat") << "echo\r\n";
  recorder(root_ / "bin" / "wine");
  ::setenv("PATH", (root_ / "bin").c_str(), 1);
  PosixProgramStarter starter;
  const auto failure = starter.open((root_ / "Other.bat").string(), std::nullopt, (root_ / "game").string(), 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\ncmd\n/c\n" + (root_ / "Other.bat").string() + "\n");
}

TEST_F(PosixStarterTest, RussianArgumentsArriveAsUtf8) {
  recorder(root_ / "game" / "xr_3da.exe");
  PosixProgramStarter starter;
  const auto failure =
      starter.open((root_ / "game/xr_3da.exe").string(), AnsiFromUtf16(u"name=Иван"), (root_ / "game").string(), 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\nname=Иван\n");
}

TEST_F(PosixStarterTest, DoesNotWaitForTheStartedProgram) {
  recorder(root_ / "game" / "xr_3da.exe", "sleep 3\n");
  PosixProgramStarter starter;
  const auto before = std::chrono::steady_clock::now();
  ASSERT_FALSE(starter.open((root_ / "game/xr_3da.exe").string(), std::nullopt, (root_ / "game").string(), 0));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

TEST_F(PosixStarterTest, ReportsAMissingFileAMissingWineAndAMissingFolder) {
  PosixProgramStarter starter;
  const std::string missing = (root_ / "game/xr_3da.exe").string();
  auto failure = starter.open(missing, std::nullopt, (root_ / "game").string(), 0);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, missing);

  std::ofstream(root_ / "game" / "xr_3da.exe") << "MZ";
  ::setenv("PATH", (root_ / "bin").c_str(), 1); // no wine there
  failure = starter.open(missing, std::nullopt, (root_ / "game").string(), 0);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->reason.find("wine"), std::string::npos);

  recorder(root_ / "game" / "native");
  failure = starter.open((root_ / "game/native").string(), std::nullopt, (root_ / "no such folder").string(), 0);
  ASSERT_TRUE(failure);
}

// What lies in the game's place may be no program at all. A pipe used to
// hold the window for ever: the start opened it to read its first bytes.
TEST_F(PosixStarterTest, SomethingThatIsNoRegularFileIsNeitherOpenedNorStarted) {
  recorder(root_ / "bin" / "wine");
  ::setenv("PATH", (root_ / "bin").c_str(), 1);
  const fs::path game = root_ / "game" / "xr_3da.exe";
  const std::vector<std::pair<const char *, std::function<void()>>> kinds = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(game.c_str(), 0644), 0); }},
      {"a folder", [&] { fs::create_directory(game); }},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", game); }},
  };
  for (const auto &[kind, make] : kinds) {
    SCOPED_TRACE(kind);
    fs::remove_all(game);
    make();
    PosixProgramStarter starter;
    auto started = std::async(std::launch::async, [&] {
      return starter.open(game.string(), AnsiString::FromBytes("x"), (root_ / "game").string(), 0);
    });
    if (started.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the start waits on " << kind;
      // A writer lets a waiting open of the pipe go on.
      const int writer = ::open(game.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0)
        ::close(writer);
      started.wait();
      continue;
    }
    const auto failure = started.get();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, game);
    EXPECT_FALSE(failure->reason.empty());
  }
  EXPECT_FALSE(fs::exists(root_ / "record")) << "something was started";
}

// The start changes into the game folder; the wine found through "." on PATH
// is the one in the launcher's current folder, so that is the one to run, not
// a "wine" that happens to lie in the game folder.
TEST_F(PosixStarterTest, WineFoundThroughADotOnPathIsTheOneThatRuns) {
  std::ofstream(root_ / "game" / "xr_3da.exe") << "MZ";
  recorder(root_ / "bin" / "wine");
  test::WriteScript(root_ / "game" / "wine", "#!/bin/sh\ntouch \"" + (root_ / "wrong wine").string() + "\"\n");
  fs::current_path(root_ / "bin");
  ::setenv("PATH", ".", 1);
  PosixProgramStarter starter;
  const auto failure =
      starter.open((root_ / "game/xr_3da.exe").string(), AnsiString::FromBytes("x"), (root_ / "game").string(), 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\n" + (root_ / "game/xr_3da.exe").string() + "\nx\n");
  EXPECT_FALSE(fs::exists(root_ / "wrong wine"));
}

// A game folder typed as a relative path is taken from the launcher's current
// folder, where the file was found, also after changing into it.
TEST_F(PosixStarterTest, ARelativeGameFolderStartsTheFileThatWasFound) {
  recorder(root_ / "game" / "xr_3da.exe");
  std::ofstream(root_ / "game" / "Unpack.bat") << "xrCompress.exe\r\n";
  recorder(root_ / "bin" / "wine");
  ::setenv("PATH", (root_ / "bin").c_str(), 1);
  fs::current_path(root_);
  PosixProgramStarter starter;
  auto failure = starter.open("game/xr_3da.exe", AnsiString::FromBytes("-a"), "game", 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\n-a\n");

  fs::remove(root_ / "record");
  // The batch file is in the folder it runs in, so it goes by its name.
  failure = starter.open("game/Unpack.bat", std::nullopt, "game", 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\ncmd\n/c\nUnpack.bat\n");
}

// WINE names the Wine a player set up (Lutris, Proton, a build of their own);
// WINEPREFIX and the rest of the environment reach it unchanged.
TEST_F(PosixStarterTest, TheWineProgramComesFromWineWhenSetAndSeesTheEnvironment) {
  std::ofstream(root_ / "game" / "xr_3da.exe") << "MZ";
  fs::create_directories(root_ / "runners/lutris-ge/bin");
  recorder(root_ / "runners/lutris-ge/bin/wine", "set -- \"$WINEPREFIX\" \"$@\"\n");
  test::WriteScript(root_ / "bin" / "wine", "#!/bin/sh\ntouch \"" + (root_ / "wrong wine").string() + "\"\n");
  ::setenv("PATH", (root_ / "bin").c_str(), 1);
  ::setenv("WINE", (root_ / "runners/lutris-ge/bin/wine").c_str(), 1);
  ::setenv("WINEPREFIX", (root_ / "prefix").c_str(), 1);
  PosixProgramStarter starter;
  const auto failure =
      starter.open((root_ / "game/xr_3da.exe").string(), AnsiString::FromBytes("x"), (root_ / "game").string(), 0);
  ASSERT_FALSE(failure) << failure->reason;
  EXPECT_EQ(waitForRecord(), (root_ / "game").string() + "\n" + (root_ / "prefix").string() + "\n" +
                                 (root_ / "game/xr_3da.exe").string() + "\nx\n");
  EXPECT_FALSE(fs::exists(root_ / "wrong wine"));

  // A WINE that names nothing runnable is reported, not replaced by another.
  ::setenv("WINE", (root_ / "runners/missing/wine").c_str(), 1);
  const auto missing =
      starter.open((root_ / "game/xr_3da.exe").string(), AnsiString::FromBytes("x"), (root_ / "game").string(), 0);
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->reason.find((root_ / "runners/missing/wine").string()), std::string::npos) << missing->reason;
  EXPECT_FALSE(fs::exists(root_ / "wrong wine"));
}

// How the Wine program is found, case by case; every answer is absolute.
TEST_F(PosixStarterTest, FindWineTakesWineThenPath) {
  fs::create_directories(root_ / "runners/proton/bin");
  for (const fs::path &file : {root_ / "bin/wine", root_ / "bin/wine64", root_ / "runners/proton/bin/wine"})
    test::WriteScript(file, "#!/bin/sh\n");
  std::ofstream(root_ / "runners/not-runnable") << "";
  fs::current_path(root_);
  const std::string bin = (root_ / "bin").string();
  const std::string proton = (root_ / "runners/proton/bin/wine").string();
  struct Case {
    const char *wine;
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, bin, bin + "/wine"},
      {"", bin, bin + "/wine"}, // set but empty: as if unset
      {"wine64", "/nonexistent:" + bin, bin + "/wine64"},
      {proton.c_str(), bin, proton},
      {"runners/proton/bin/wine", bin, proton},
      {"runners/not-runnable", bin, ""},
      {"wine-missing", bin, ""},
      {nullptr, "", ""},
      {nullptr, "/nonexistent::" + bin, bin + "/wine"},
      {nullptr, "bin", bin + "/wine"},
      {nullptr, ".", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("WINE=") + (c.wine ? c.wine : "(unset)") + " PATH=" + c.path);
    EXPECT_EQ(FindWine(c.wine, c.path.c_str()), c.expected);
  }
  fs::current_path(root_ / "bin");
  EXPECT_EQ(FindWine(nullptr, "."), bin + "/wine");
  EXPECT_EQ(FindWine(nullptr, "/nonexistent:"), bin + "/wine"); // an empty entry is the current folder
}

// With the real Wine and a Windows program that reports its command line
// (scripts/test.sh hands both over after the Windows build), the game sees
// exactly the line that was composed, Russian letters included.
TEST_F(PosixStarterTest, AWindowsProgramUnderRealWineSeesTheComposedLine) {
  const char *probe = std::getenv("VELKRIN_WINDOWS_PROBE");
  if (!probe || !*probe)
    GTEST_SKIP() << "VELKRIN_WINDOWS_PROBE names no Windows program that reports its command line";
  // The real Wine runs in the prefix the caller chose (scripts/test.sh makes
  // a fresh one), never in the user's own ~/.wine: what the fixture took
  // away for the other tests comes back.
  for (const auto &[name, value] : savedVariables_)
    ::setenv(name.c_str(), value.c_str(), 1);
  fs::copy_file(probe, root_ / "game" / "xr_3da.exe");
  const std::string line = "-noprefetch-ltx user_net.ltx -external -nocache -start "
                           "Server(mp_exp_bath/Deathmatch/hname=ferolt/pw/maxplayers=8/rpfrz=5/ans=1/vote=1/"
                           "anslen=5/dmbi=1/estime=9:0/etimef=1.0) client(localhost/name=Иван Петров)";
  PosixProgramStarter starter;
  const auto failure = starter.open((root_ / "game/xr_3da.exe").string(), AnsiFromUtf16(Utf16FromUtf8(line)),
                                    (root_ / "game").string() + "/", 0);
  ASSERT_FALSE(failure) << failure->reason;

  // The probe writes its working folder and the rest of its command line.
  const std::optional<std::string> report =
      test::WaitForFile(root_ / "game" / "started.txt", std::chrono::seconds(120));
  ASSERT_TRUE(report) << "the program did not start under Wine";
  std::istringstream in(*report);
  std::string folder, commandLine;
  std::getline(in, folder);
  std::getline(in, commandLine);
  EXPECT_EQ(commandLine, line);
  // Wine shows the Linux folder as drive Z:.
  std::string windowsFolder = "Z:" + (root_ / "game").string();
  std::replace(windowsFolder.begin(), windowsFolder.end(), '/', '\\');
  EXPECT_EQ(folder, windowsFolder);
}

// The longest command line the launcher lets through reaches the game whole
// under the real Wine: the count of what Wine hands the program (its name
// as drive Z: gives it, in quotes, a blank, the parameters) is not short of
// the truth.
TEST_F(PosixStarterTest, ALineAtTheLimitReachesAWindowsProgramUnderRealWineWhole) {
  const char *probe = std::getenv("VELKRIN_WINDOWS_PROBE");
  if (!probe || !*probe)
    GTEST_SKIP() << "VELKRIN_WINDOWS_PROBE names no Windows program that reports its command line";
  for (const auto &[name, value] : savedVariables_)
    ::setenv(name.c_str(), value.c_str(), 1);
  const fs::path game = root_ / "game" / "xr_3da.exe";
  fs::copy_file(probe, game);
  const std::size_t room = kLongestCommandLine - StartedCommandLineLength(game, AnsiString::FromBytes(""));
  const std::string line = "-ltx user_net.ltx " + std::string(room - 19, 'x') + "!";
  const AnsiString parameters = AnsiString::FromBytes(line);
  ASSERT_EQ(StartedCommandLineLength(game, parameters), kLongestCommandLine);
  PosixProgramStarter starter;
  const auto failure = starter.open(game, parameters, (root_ / "game").string() + "/", 0);
  ASSERT_FALSE(failure) << failure->reason;

  const std::optional<std::string> report =
      test::WaitForFile(root_ / "game" / "started.txt", std::chrono::seconds(120));
  ASSERT_TRUE(report) << "the program did not start under Wine";
  std::istringstream in(*report);
  std::string folder, commandLine;
  std::getline(in, folder);
  std::getline(in, commandLine);
  EXPECT_EQ(commandLine.size(), line.size());
  EXPECT_TRUE(commandLine == line);
}

// What a program (looked up on PATH) writes to its output, less the line
// break at the end; nothing when it cannot be started or fails.
std::optional<std::string> OutputOf(std::vector<std::string> arguments) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char *> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; !failed && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  if (failed || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
    output.pop_back();
  return output;
}

// A game installed with Wine at C:\Games\ВЕЛКРИН, typed in another case:
// the launcher finds the folder Wine's own winepath names, and the game
// starts there, seeing itself on drive C:.
TEST_F(PosixStarterTest, AGameOnAWineDriveUnderRealWineStartsFromIt) {
  const char *probe = std::getenv("VELKRIN_WINDOWS_PROBE");
  if (!probe || !*probe)
    GTEST_SKIP() << "VELKRIN_WINDOWS_PROBE names no Windows program that reports its command line";
  for (const auto &[name, value] : savedVariables_)
    ::setenv(name.c_str(), value.c_str(), 1);
  const char *prefixVariable = std::getenv("WINEPREFIX");
  ASSERT_TRUE(prefixVariable && *prefixVariable) << "the real Wine runs in the caller's prefix, not in ~/.wine";
  const fs::path prefix = prefixVariable;
  // winepath makes the prefix when it is not there yet.
  ASSERT_TRUE(OutputOf({"winepath", "-u", "C:\\"})) << "winepath failed";
  const fs::path game = fs::canonical(prefix / "drive_c") / "Games" / "ВЕЛКРИН";
  fs::create_directories(game);
  fs::copy_file(probe, game / "xr_3da.exe", fs::copy_options::overwrite_existing);

  for (const char *typed : {"C:\\games\\велкрин", "c:/GAMES/Велкрин/", "C:\\Games\\x\\..\\ВЕЛКРИН"}) {
    SCOPED_TRACE(typed);
    const std::optional<std::string> wines = OutputOf({"winepath", "-u", typed});
    ASSERT_TRUE(wines);
    const fs::path ours = GameFolderPath(typed);
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(ours, *wines, error)) << ours << " is not Wine's " << *wines;
    EXPECT_TRUE(fs::equivalent(ours, game, error)) << ours;
  }

  const fs::path folder = GameFolderPath("C:\\games\\велкрин");
  PosixProgramStarter starter;
  const auto failure =
      starter.open(JoinGamePath(folder, "xr_3da.exe"), AnsiFromUtf16(u"-nointro"), JoinGamePath(folder, ""), 0);
  ASSERT_FALSE(failure) << failure->reason;
  const std::optional<std::string> report = test::WaitForFile(game / "started.txt", std::chrono::seconds(120));
  ASSERT_TRUE(report) << "the game did not start under Wine";
  std::istringstream in(*report);
  std::string started, commandLine;
  std::getline(in, started);
  std::getline(in, commandLine);
  EXPECT_EQ(started, "C:\\Games\\ВЕЛКРИН");
  EXPECT_EQ(commandLine, "-nointro");
}

TEST(ClassifyForStart, NeedsTheRunBitForScriptsAndKnowsBatchFiles) {
  const test::TemporaryFolder folder("velkrin-classify");
  const fs::path &dir = folder.path();
  ASSERT_TRUE(test::WriteBytes(dir / "script", "#!/bin/sh\n"));
  EXPECT_EQ(ClassifyForStart((dir / "script").string()), StartKind::Windows); // no run bit
  fs::permissions(dir / "script", fs::perms::owner_all);
  EXPECT_EQ(ClassifyForStart((dir / "script").string()), StartKind::Native);
  EXPECT_EQ(ClassifyForStart("/bin/sh"), StartKind::Native);
  EXPECT_EQ(ClassifyForStart((dir / "UNPACK.BAT").string()), StartKind::Batch);
  EXPECT_EQ(ClassifyForStart((dir / "missing.exe").string()), StartKind::Windows);
}

} // namespace
} // namespace velkrin
