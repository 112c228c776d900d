// Times the launcher's start against a bare Qt window with as many widgets,
// each measurement a fresh process, and ends with
//
//   startup ratio: time T, memory M
//
// T is the launcher's median time from spawn to the first paint of its main
// window over the bare program's, M the same for the peak resident set. On
// Windows a third program sets the floor below both, a plain Win32 window
// with as many controls (bench_startup_win32), and the last line is
//
//   windows floor ratio: time T
//
// the launcher's median time to its first paint over the plain window's.
// Before it comes the time until both passwords are in their fields (the
// launcher reads them from the secret store after its first paint), against
// the bare program's first paint.
//
// The launcher side (bench_startup_launcher) starts the real main window and
// language editor on an executable folder made here: a Setting.ini with every
// key, written by the main window's own close sequence, the two passwords in
// the secret store, both shipped languages and the bundled font. On Linux run
// it inside scripts/with-secret-service.sh, so that the store is a real
// Secret Service, on an X server (Xvfb) or with QT_QPA_PLATFORM=offscreen; the
// Windows build keeps the passwords in the Credential Manager (under Wine:
// Wine's). On Windows the last line reads "windows startup ratio: ...".
//
//   bench_startup [PAIRS [WARMUP]]      default 15 pairs after 2 warm-up pairs
//
// Timing: the child reads the shared clock (BenchClock.h) once its window has
// been painted; the time is that reading minus this program's reading just
// before the start. The time to the child's exit (wall time seen here) is
// shown too. Memory: the child's peak resident set, as ChildProcess.h gets it.

#include "BenchClock.h"
#include "ChildProcess.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using startup_bench::Facts;

constexpr int kChildSeconds = 60;

// The executable folder made for the runs, removed also when a run fails.
fs::path g_folder;

[[noreturn]] void fail(const std::string &what) {
  (void)std::fprintf(stderr, "bench_startup: %s\n", what.c_str()); // nowhere to say it failed
  if (!g_folder.empty()) {
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
  }
  std::exit(1);
}

double ms(double ns) { return ns / 1e6; }

double median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The spread of values: "smallest / lower quartile / median / upper quartile
// / largest", each scaled and with the given decimals.
std::string spread(std::vector<double> values, double scale, int decimals) {
  if (values.empty())
    return "-";
  std::sort(values.begin(), values.end());
  const auto at = [&values](double fraction) {
    const double place = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (place - static_cast<double>(below));
  };
  std::string text;
  for (const double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    char number[32];
    (void)std::snprintf(number, sizeof number, "%.*f", decimals, at(fraction) / scale); // cut short if ever longer
    text += (text.empty() ? "" : " / ") + std::string(number);
  }
  return text;
}

// What one child run gave.
struct Run {
  std::int64_t spawned = 0;
  std::int64_t exited = 0;
  long long peakKiB = -1;
  std::map<std::string, std::int64_t> marks; // Now() in ns
  std::map<std::string, long long> markKiB;  // resident set at the mark
  std::map<std::string, std::int64_t> parts; // ns
  std::map<std::string, long long> partKiB;  // resident set growth
  std::vector<std::string> lines;            // everything else
  std::string output;

  double toPaint() const {
    const auto paint = marks.find("paint");
    if (paint == marks.end())
      fail("a child ended without painting its window:\n" + output);
    return static_cast<double>(paint->second - spawned);
  }
  double toExit() const { return static_cast<double>(exited - spawned); }
  double since(const std::string &mark) const {
    const auto found = marks.find(mark);
    return found == marks.end() ? -1 : static_cast<double>(found->second - spawned);
  }
};

// Runs program with arguments, extra environment on top of ours, and
// collects its standard output, its exit and its peak resident set.
Run spawn(const fs::path &program, const std::vector<std::string> &arguments,
          const std::vector<std::string> &extraEnvironment = {}) {
  const startup_bench::ChildExit child = startup_bench::RunChild(program, arguments, extraEnvironment, kChildSeconds);
  if (!child.started)
    fail("cannot start " + program.string() + ": " + child.problem);
  if (!child.inTime)
    fail(program.filename().string() + " did not end within " + std::to_string(kChildSeconds) +
         " s (a message box waiting for an answer?); its output:\n" + child.output);
  if (!child.succeeded)
    fail(program.filename().string() + " failed (" + child.problem + "); its output:\n" + child.output);
  Run run;
  run.spawned = child.spawned;
  run.exited = child.exited;
  run.peakKiB = child.peakKiB;
  run.output = child.output;

  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    // A Windows child's lines end in CR LF (its standard output is in text
    // mode): the CR is no part of the line's last word.
    if (line.ends_with('\r'))
      line.pop_back();
    std::istringstream words(line);
    std::string kind, name;
    long long value = 0;
    long long kib = -1;
    words >> kind;
    if (kind == "mark" && (words >> name >> value >> kib)) {
      run.marks[name] = value;
      run.markKiB[name] = kib;
    } else if (kind == "part" && (words >> name >> value >> kib)) {
      run.parts[name] = value;
      run.partKiB[name] = kib;
    } else if (kind == "peak" && (words >> value)) {
      // The child's own word, where the system keeps no peak past its end.
      if (run.peakKiB < 0)
        run.peakKiB = value;
    } else {
      run.lines.push_back(line);
    }
  }
  return run;
}

std::vector<std::string> linesStartingWith(const Run &run, const std::string &start) {
  std::vector<std::string> found;
  for (const auto &line : run.lines) {
    if (line.rfind(start, 0) == 0)
      found.push_back(line.substr(start.size()));
  }
  return found;
}

std::string readBytes(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void copyInto(const fs::path &from, const fs::path &folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing, error))
    fail("cannot copy " + from.string() + ": " + error.message());
}

// The executable folder the launcher starts in: what the build puts beside
// velkrin-launcher (Language/, fonts/), then Setting.ini and the passwords.
fs::path prepareFolder(const fs::path &binFolder, const fs::path &launcher, std::string &contents) {
  fs::path folder = startup_bench::MakeRunFolder();
  if (folder.empty())
    fail("cannot make a folder among the temporary files");
  g_folder = folder;
  for (const char *language : {"Russian.lng", "English.lng"}) {
    const fs::path file = binFolder / "Language" / language;
    if (!fs::exists(file))
      fail(file.string() + " is missing (the build copies it beside velkrin-launcher)");
    copyInto(file, folder / "Language");
    contents += std::string(contents.empty() ? "" : ", ") + "Language/" + language;
  }
  std::error_code error;
  for (const auto &entry : fs::directory_iterator(binFolder / "fonts", error)) {
    copyInto(entry.path(), folder / "fonts");
    contents += ", fonts/" + entry.path().filename().string();
  }
  const Run prepared = spawn(launcher, {"--prepare", folder.string()});
  const auto said = linesStartingWith(prepared, "prepared ");
  if (said.empty())
    fail("bench_startup_launcher --prepare said nothing");
  contents = "Setting.ini (" + said.front() + "), " + contents;
  return folder;
}

std::string platformName() {
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  const std::string name = platform && *platform ? platform : Facts().qtPlatform;
  const char *display = std::getenv("DISPLAY");
  return name + (name == "xcb" && display ? std::string(" on DISPLAY ") + display : "");
}

void row(const char *what, double launcher, double bare, const char *unit) {
  std::printf("  %-34s %10.2f %10.2f %8.3f  %s\n", what, launcher, bare, bare > 0 ? launcher / bare : 0.0, unit);
}

// A count given on the command line; -1 for what is not a number.
int countArgument(const char *text) {
  char *end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end == text || *end != '\0' || value < 0 || value > 100000 ? -1 : static_cast<int>(value);
}

} // namespace

int main(int argc, char *argv[]) {
  const int pairs = argc > 1 ? countArgument(argv[1]) : 15;
  const int warmup = argc > 2 ? countArgument(argv[2]) : 2;
  if (pairs < 1 || warmup < 0)
    fail("usage: bench_startup [PAIRS [WARMUP]]");
  if (const std::string problem = startup_bench::SecretStoreProblem(); !problem.empty())
    fail(problem);

  std::error_code error;
  const fs::path binFolder = startup_bench::ThisProgramFolder();
  const fs::path launcher = binFolder / (std::string("bench_startup_launcher") + Facts().executableSuffix);
  const fs::path bare = binFolder / (std::string("bench_startup_bare") + Facts().executableSuffix);
  for (const auto &program : {launcher, bare}) {
    if (!fs::exists(program))
      fail(program.string() + " is missing; build the bench_startup target");
  }
  // The floor below both, where the build has one (Windows: a plain Win32
  // window with as many controls).
  const fs::path plain = Facts().floorProgram == nullptr
                             ? fs::path()
                             : binFolder / (std::string(Facts().floorProgram) + Facts().executableSuffix);
  if (!plain.empty() && !fs::exists(plain))
    fail(plain.string() + " is missing; build the bench_startup target");

  std::string contents;
  const fs::path folder = prepareFolder(binFolder, launcher, contents);
  const std::string settingsBefore = readBytes(folder / "Setting.ini");

  // A first launcher run counts its widgets by kind; the bare program is
  // made with the same counts.
  std::vector<std::string> bareArguments;
  std::string kinds;
  const Run census = spawn(launcher, {folder.string()});
  for (const auto &kind : linesStartingWith(census, "kind ")) {
    const auto space = kind.find(' ');
    bareArguments.push_back(kind.substr(0, space) + "=" + kind.substr(space + 1));
    kinds += (kinds.empty() ? "" : ", ") + kind;
  }
  if (bareArguments.empty())
    fail("the launcher did not count its widgets:\n" + census.output);

  // Pairs, the first of each alternately the launcher and the bare program,
  // so that neither always runs right after the other; with a floor, triples
  // whose order turns (launcher, bare, floor; bare, floor, launcher; ...).
  std::vector<Run> launcherRuns, bareRuns, plainRuns;
  const int sides = plain.empty() ? 2 : 3;
  for (int i = 0; i < warmup + pairs; ++i) {
    for (int side = 0; side < sides; ++side) {
      const int which = sides == 2 ? (side + i) % 2 : (side + i) % 3; // 0 launcher, 1 bare, 2 floor
      Run run = which == 0   ? spawn(launcher, {folder.string()})
                : which == 1 ? spawn(bare, bareArguments)
                             : spawn(plain, bareArguments);
      if (i >= warmup)
        (which == 0 ? launcherRuns : which == 1 ? bareRuns : plainRuns).push_back(std::move(run));
    }
  }

  // Where the time and the memory go: the marks of the timed runs, and
  // separate runs that read the resident set at each mark.
  constexpr int kMemoryRuns = 5;
  std::vector<Run> launcherMemory, bareMemory;
  for (int i = 0; i < kMemoryRuns; ++i) {
    launcherMemory.push_back(spawn(launcher, {folder.string()}, {"VELKRIN_BENCH_MEMORY=1"}));
    bareMemory.push_back(spawn(bare, bareArguments, {"VELKRIN_BENCH_MEMORY=1"}));
  }
  // Runs that go on after the first paint until both passwords are in their
  // fields (read from the secret store after the paint).
  std::vector<Run> passwordRuns;
  passwordRuns.reserve(static_cast<std::size_t>(pairs));
  for (int i = 0; i < pairs; ++i)
    passwordRuns.push_back(spawn(launcher, {"--passwords", folder.string()}));
  std::vector<Run> profiles;
  profiles.reserve(static_cast<std::size_t>(pairs));
  for (int i = 0; i < pairs; ++i)
    profiles.push_back(spawn(launcher, {"--profile", folder.string()}, {"VELKRIN_BENCH_MEMORY=1"}));

  if (readBytes(folder / "Setting.ini") != settingsBefore)
    fail("a launcher run changed Setting.ini; the runs did not start alike");
  fs::remove_all(folder, error);
  g_folder.clear();

  const auto medianOf = [](const std::vector<Run> &runs, auto value) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const Run &run : runs)
      values.push_back(value(run));
    return median(values);
  };
  const double launcherPaint = medianOf(launcherRuns, [](const Run &r) { return r.toPaint(); });
  const double barePaint = medianOf(bareRuns, [](const Run &r) { return r.toPaint(); });
  const double launcherExit = medianOf(launcherRuns, [](const Run &r) { return r.toExit(); });
  const double bareExit = medianOf(bareRuns, [](const Run &r) { return r.toExit(); });
  const auto peak = [](const Run &r) {
    if (r.peakKiB < 0)
      fail("no peak resident set for a child:\n" + r.output);
    return double(r.peakKiB);
  };
  const double launcherPeak = medianOf(launcherRuns, peak);
  const double barePeak = medianOf(bareRuns, peak);
  const auto widgets = [](const Run &run) {
    const auto said = linesStartingWith(run, "widgets ");
    std::istringstream words(said.empty() ? "0 0" : said.front());
    int all = 0, shown = 0;
    words >> all >> shown;
    return std::to_string(all) + " (" + std::to_string(shown) + " shown)";
  };

  std::printf("bench_startup: %d launcher / bare %s after one launcher run that counts its widgets and %d warm-up "
              "ones, every run a fresh process\n",
              pairs, plainRuns.empty() ? "pairs" : "/ floor triples", warmup);
  std::printf("platform: %s; secret store: %s\n", platformName().c_str(), Facts().secretStore);
  std::printf("executable folder: %s\n", contents.c_str());
  std::printf("launcher's own widgets by kind (main window and hidden editor): %s\n", kinds.c_str());
  std::printf("widgets at first paint, with Qt's inner ones: launcher %s, bare %s\n",
              widgets(launcherRuns.front()).c_str(), widgets(bareRuns.front()).c_str());
  std::printf("time: %s\n", Facts().clock);
  std::printf("memory: %s\n\n", Facts().memory);
  std::printf("  %-34s %10s %10s %8s\n", "median", "launcher", "bare", "ratio");
  row("spawn to first paint", ms(launcherPaint), ms(barePaint), "ms");
  row("spawn to exit (wall, parent)", ms(launcherExit), ms(bareExit), "ms");
  row("peak resident set", launcherPeak / 1024, barePeak / 1024, "MiB");

  // The spread, and the ratio within each pair (its two runs came one right
  // after the other, so a change of the machine's load between pairs moves
  // both).
  const auto valuesOf = [](const std::vector<Run> &runs, auto value) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const Run &run : runs)
      values.push_back(value(run));
    return values;
  };
  std::vector<double> pairTime, pairMemory;
  for (std::size_t i = 0; i < launcherRuns.size() && i < bareRuns.size(); ++i) {
    pairTime.push_back(launcherRuns[i].toPaint() / bareRuns[i].toPaint());
    pairMemory.push_back(peak(launcherRuns[i]) / peak(bareRuns[i]));
  }
  std::printf("\nspread (smallest / lower quartile / median / upper quartile / largest):\n");
  std::printf("  %-34s %s ms\n", "launcher, spawn to first paint",
              spread(valuesOf(launcherRuns, [](const Run &r) { return r.toPaint(); }), 1e6, 1).c_str());
  std::printf("  %-34s %s ms\n", "bare, spawn to first paint",
              spread(valuesOf(bareRuns, [](const Run &r) { return r.toPaint(); }), 1e6, 1).c_str());
  std::printf("  %-34s %s\n", "time ratio within each pair", spread(pairTime, 1, 3).c_str());
  std::printf("  %-34s %s MiB\n", "launcher, peak resident set", spread(valuesOf(launcherRuns, peak), 1024, 2).c_str());
  std::printf("  %-34s %s MiB\n", "bare, peak resident set", spread(valuesOf(bareRuns, peak), 1024, 2).c_str());
  std::printf("  %-34s %s\n", "memory ratio within each pair", spread(pairMemory, 1, 3).c_str());

  // Steps between the marks: median time of each step, and the resident
  // set at its end (from the runs that read it).
  std::printf("\nsteps of the start (median ms of the timed runs; resident set in MiB at the step's end, median of "
              "%d runs reading it):\n",
              kMemoryRuns);
  std::printf("  %-46s %9s %8s   %9s %8s\n", "step", "launcher", "RSS", "bare", "RSS");
  std::printf(
      "  (the launcher's steps are seen from outside: the application's pre-routines, and an event filter on it)\n");
  const auto step = [&](const char *what, const char *from, const char *to, bool bareHasIt) {
    const auto duration = [&](const std::vector<Run> &runs) {
      return medianOf(
          runs, [&](const Run &r) { return std::string(from) == "spawn" ? r.since(to) : r.since(to) - r.since(from); });
    };
    const auto resident = [&](const std::vector<Run> &runs) {
      return medianOf(runs, [&](const Run &r) {
        const auto found = r.markKiB.find(to);
        return found == r.markKiB.end() ? 0.0 : double(found->second) / 1024;
      });
    };
    if (std::strlen(what) > 46) {
      std::printf("  %s\n", what);
      what = "";
    }
    if (bareHasIt)
      std::printf("  %-46s %9.2f %8.1f   %9.2f %8.1f\n", what, ms(duration(launcherRuns)), resident(launcherMemory),
                  ms(duration(bareRuns)), resident(bareMemory));
    else
      std::printf("  %-46s %9.2f %8.1f   %9s %8s\n", what, ms(duration(launcherRuns)), resident(launcherMemory), "-",
                  "-");
  };
  step("spawn to main() (loading the libraries)", "spawn", "main", true);
  step("QApplication, to its pre-routines", "main", "qapp", true);
  step("rest of QApplication (platform), appearance, services, main window with start-up sequence / widgets", "qapp",
       "mainwindow", true);
  step("hidden language editor, show() / show()", "mainwindow", "show", true);
  step("event loop to first paint", "show", "paint", true);

  std::printf("\nthe launcher's start taken apart (bench_startup_launcher --profile, median of %d fresh processes; "
              "ms, resident set growth in MiB):\n",
              pairs);
  const auto part = [&](const char *name, const char *what) {
    const double time =
        medianOf(profiles, [&](const Run &r) { return double(r.parts.count(name) ? r.parts.at(name) : 0); });
    const double grown = medianOf(
        profiles, [&](const Run &r) { return r.partKiB.count(name) ? double(r.partKiB.at(name)) / 1024 : 0.0; });
    std::printf("  %-16s %8.2f %7.1f  %s\n", name, ms(time), grown, what);
    return time;
  };
  part("style", "the Windows style");
  part("font-database", "filling Qt's font database (the bare program does it too)");
  part("font-file", "adding fonts/ms_sans_serif.ttf to it");
  part("window-font", "choosing the window font (first font lookup)");
  part("services", "dialogs, program starter, secret store objects");
  part("controls-first", "the main window's controls built alone, first time");
  const double again = part("controls-again", "the same controls built again");
  const double mainWindow = part("main-window", "TfrmMain: controls and start-up sequence (FormCreate)");
  const double read1 = part("secret-read-1", "  of it: first password read from the store");
  const double read2 = part("secret-read-2", "  of it: second password read");
  std::printf("  %-16s %8.2f %7s  %s\n", "rest", ms(mainWindow - again - read1 - read2), "",
              "  of it: FormCreate without the store (settings, languages, texts)");
  part("settings-file", "Setting.ini opened and its keys read, alone");
  part("language-list", "Language/ listed and each file's name read, alone");
  part("language-file", "the selected language file read, alone");
  part("editor-icons", "the editor's two tool-bar icons, alone, before it");
  part("editor", "TfrmLanguageEditor (hidden), its icons already made");

  const double passwordsIn = medianOf(passwordRuns, [](const Run &r) {
    const double in = r.since("passwords");
    if (in < 0)
      fail("a launcher run ended without both passwords in their fields:\n" + r.output);
    return in;
  });
  const double passwordsPaint = medianOf(passwordRuns, [](const Run &r) { return r.toPaint(); });
  std::printf("\npasswords in their fields (ePasswordServer and ePasswordClient, from %s), median of %d "
              "fresh launcher processes that end then:\n",
              Facts().secretStore, pairs);
  std::printf("  %-46s %9.2f ms\n", "spawn to the launcher's first paint", ms(passwordsPaint));
  std::printf("  %-46s %9.2f ms\n", "spawn to both passwords in their fields", ms(passwordsIn));
  std::printf("  %-46s %9.2f ms\n", "bare window's first paint (timed runs above)", ms(barePaint));
  std::printf("passwords: %.2f ms after spawn, %.2f ms after the bare window's first paint (%.3f of it)\n",
              ms(passwordsIn), ms(passwordsIn - barePaint), passwordsIn / barePaint);

  const double timeRatio = launcherPaint / barePaint;
  const double memoryRatio = launcherPeak / barePeak;
  std::printf("\ntargets: time <= %.2f %s, memory <= %.2f %s\n", Facts().timeTarget,
              timeRatio <= Facts().timeTarget ? "met" : "NOT met", Facts().memoryTarget,
              memoryRatio <= Facts().memoryTarget ? "met" : "NOT met");
  std::printf("%s: time %.3f, memory %.3f\n", Facts().ratioLabel, timeRatio, memoryRatio);
  if (plainRuns.empty())
    return 0;

  // The floor: the plain window's steps beside the two Qt programs', and
  // where the time between them goes.
  const double plainPaint = medianOf(plainRuns, [](const Run &r) { return r.toPaint(); });
  const auto stepOf = [&](const std::vector<Run> &runs, const char *from, const char *to) {
    return medianOf(
        runs, [&](const Run &r) { return std::string(from) == "spawn" ? r.since(to) : r.since(to) - r.since(from); });
  };
  std::printf("\nthe floor: %s (%s), median of %d runs, ms:\n", Facts().floorProgram,
              widgets(plainRuns.front()).c_str(), pairs);
  std::printf("  %-46s %9s %9s %9s\n", "step", "launcher", "bare Qt", "floor");
  const auto floorRow = [&](const char *what, double launcherMs, double bareMs, double plainMs) {
    std::printf("  %-46s %9.2f %9.2f %9.2f\n", what, launcherMs, bareMs, plainMs);
  };
  floorRow("spawn to main() (loading the libraries)", ms(stepOf(launcherRuns, "spawn", "main")),
           ms(stepOf(bareRuns, "spawn", "main")), ms(stepOf(plainRuns, "spawn", "main")));
  floorRow("main() to the window and its controls made", ms(stepOf(launcherRuns, "main", "mainwindow")),
           ms(stepOf(bareRuns, "main", "mainwindow")), ms(stepOf(plainRuns, "main", "mainwindow")));
  floorRow("  of it: QApplication, to its pre-routines", ms(stepOf(launcherRuns, "main", "qapp")),
           ms(stepOf(bareRuns, "main", "qapp")), 0.0);
  floorRow("show()", ms(stepOf(launcherRuns, "mainwindow", "show")), ms(stepOf(bareRuns, "mainwindow", "show")),
           ms(stepOf(plainRuns, "mainwindow", "show")));
  floorRow("to the first paint (everything painted)", ms(stepOf(launcherRuns, "show", "paint")),
           ms(stepOf(bareRuns, "show", "paint")), ms(stepOf(plainRuns, "show", "paint")));
  floorRow("spawn to first paint", ms(launcherPaint), ms(barePaint), ms(plainPaint));
  std::printf("  %-46s %s ms\n", "floor, spawn to first paint, spread",
              spread(valuesOf(plainRuns, [](const Run &r) { return r.toPaint(); }), 1e6, 1).c_str());
  std::printf("bare Qt window over the floor: time %.3f\n", barePaint / plainPaint);
  std::printf("windows floor ratio: time %.3f\n", launcherPaint / plainPaint);
  return 0;
}
