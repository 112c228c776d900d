// Unpack.bat as Linux players have it run: by Wine's own command
// interpreter (wine cmd /c Unpack.bat), which reads the file in its OEM code
// page. scripts/test.sh runs this with the real Wine, a Russian locale (OEM
// 866) and VELKRIN_WINDOWS_PROBE naming a Windows program that reports its
// command line; it stands in for xrCompress.exe.

#include "platform/BatchCodePage.h"
#include "platform/CodePage.h"
#include "platform/PosixProgramStarter.h"
#include "platform/Unicode.h"
#include "platform/WindowsCommandLine.h"
#include "unpack/UnpackCommand.h"

#include "support/RecordingProgram.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

std::u16string Utf16(const std::string &utf8) { return Utf16FromUtf8(utf8); }

TEST(UnpackUnderRealWine, TheToolGetsTheFoldersAsTyped) {
  const char *probe = std::getenv("VELKRIN_WINDOWS_PROBE");
  if (!probe || !*probe)
    GTEST_SKIP() << "VELKRIN_WINDOWS_PROBE names no Windows program that reports its command line";
  ASSERT_EQ(BatchCodePage(), 866u) << "run with a Russian locale (LC_ALL=ru_RU.UTF-8)";

  const test::TemporaryFolder temporary("velkrin-unpack-wine");
  const fs::path &root = temporary.path();
  const fs::path game = root / "Игры & Co Velkrin";
  fs::create_directories(game);
  fs::copy_file(probe, game / "xrCompress.exe");
  const std::string gameText = game.string();
  const std::string out = "D:\\Распаковка & ^ %x% 100% ё";

  const std::optional<std::string> line = EncodeForBatchFile(UnpackCommand(Utf16(gameText), Utf16(out)));
  ASSERT_TRUE(line.has_value());
  ASSERT_TRUE(WriteUnpackBatch(game / "Unpack.bat", *line).ok());
  PosixProgramStarter starter;
  const auto failure = starter.open(game / "Unpack.bat", std::nullopt, game, 0);
  ASSERT_FALSE(failure) << failure->reason;

  const std::optional<std::string> report = test::WaitForFile(game / "started.txt", std::chrono::seconds(120));
  ASSERT_TRUE(report) << "the tool was not started";
  std::istringstream in(*report);
  std::string folder, parameters;
  std::getline(in, folder);
  std::getline(in, parameters);
  // Each folder, blanks and all, is one argument as the tool splits its
  // command line.
  EXPECT_EQ(SplitWindowsParameters(parameters),
            (std::vector<std::string>{"-diff", gameText, gameText + "\\gamedata", "-out", out, "pause"}))
      << parameters;
}

} // namespace
} // namespace velkrin
