/*
 * Turns the program's arguments into one command and its exit status. Each subcommand's options
 * are bound to local option structs, strings or flags, which already hold the defaults; parsing
 * checks the given texts with the validators and then writes over those defaults. Only after a
 * successful parse is the log level set, the language chosen where the command has one, and the
 * filled struct handed to the code that does the work. Mistakes in the arguments end with status 2
 * and a message on stderr.
 */
#include "hosts/command_line.h"

#include "hosts/app.h"
#include "hosts/content_check.h"
#include "hosts/headless/replay.h"
#include "hosts/headless/report.h"
#include "hosts/headless/runner.h"
#include "platform/engine/build.h"
#include "platform/engine/log.h"
#include "platform/ui/text_table.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#if TW_DESKTOP
#include "hosts/desktop/play.h"
#endif
#include "platform/prefs/sqlite_prefs.h"

namespace {

// The problems go to stdout and their count to stderr, so the list can be piped on its own. A
// folder with problems gives status 2.
int CheckContentCommand(const std::filesystem::path& dir) {
  const std::vector<std::string> problems = App::CheckContent(dir);
  for (const auto& line : problems) std::cout << line << "\n";
  if (!problems.empty()) {
    std::cerr << problems.size() << " problem(s) in " << dir.generic_string() << "\n";
    return 2;
  }
  std::cout << "content ok: " << dir.generic_string() << "\n";
  return 0;
}

// A missing store prints its message but still counts as success, with status 0; any other failure
// to read gives 2. The values are dereferenced only once the status is Ok.
int DumpPrefsCommand(const std::filesystem::path& dataDir) {
  Engine::PrefsSnapshot snapshot = Engine::SqlitePrefs::Read(dataDir);
  if (snapshot.status != Engine::PrefsSnapshot::Status::Ok) {
    std::cerr << snapshot.problem << "\n";
    return snapshot.status == Engine::PrefsSnapshot::Status::Missing ? 0 : 2;
  }
  Engine::DumpPrefs(*snapshot.values, std::cout);
  return 0;
}

// Number checks whose errors say the allowed values in words and the value given.
CLI::Validator WholeFrom(int min, const std::string& allowed) {
  // The lambda holds its own copies of the limit and the wording, because the validator outlives
  // this call. An empty string returned means the text is accepted, and CLI11 then converts it
  // into the bound variable itself.
  return CLI::Validator(
      [min, allowed](std::string& text) -> std::string {
        int value = 0;
        const char* end = text.data() + text.size();
        auto [at, error] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character that is no digit, so "12x" leaves `at` short of
        // the end and is refused. A number too large for an int sets the error, and "-1" parses
        // but falls below a minimum of 0 or 1.
        if (text.empty() || error != std::errc() || at != end || value < min)
          return "expected " + allowed + ", not \"" + text + "\"";
        return {};
      },
      allowed);
}
const CLI::Validator kFrames = WholeFrom(0, "a whole number of frames, 0 or more");
const CLI::Validator kLevels = WholeFrom(1, "a whole number of levels, 1 or more");
const CLI::Validator kScreenPoints = WholeFrom(1, "a whole number of screen points, 1 or more");

// A seed is any whole number that fits in 64 bits without a sign: a negative
// or larger one is refused rather than wrapped into another seed.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
      // For an unsigned type from_chars takes no minus sign, so "-1" is an error here, as is
      // 18446744073709551616, one past the largest value.
      uint64_t value = 0;
      const char* end = text.data() + text.size();
      auto [at, error] = std::from_chars(text.data(), end, value);
      if (text.empty() || error != std::errc() || at != end)
        return "expected a whole number from 0 to 2^64 - 1, not \"" + text + "\"";
      return {};
    },
    "a whole number from 0 to 2^64 - 1");

const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      // Text left over after the number, as in "0.5s", leaves `end` before the terminator. Writing
      // !(value > 0) instead of value <= 0 also refuses "nan", for which both comparisons are
      // false; isfinite refuses "inf" and overflows such as "1e999".
      if (text.empty() || *end != '\0' || !(value > 0) || !std::isfinite(value))
        return "expected a number of seconds greater than 0, not \"" + text + "\"";
      return {};
    },
    "a number of seconds greater than 0");

const CLI::Validator kLanguage(
    [](std::string& text) -> std::string {
      // The list of languages is put together only for a refused text, so the message follows
      // whatever tables the engine has.
      if (Engine::Texts::IsLanguage(text)) return {};
      std::string names;
      for (const std::string& language : Engine::Texts::Languages()) names += (names.empty() ? "" : ", ") + language;
      return "expected a language of the text tables (" + names + "), not \"" + text + "\"";
    },
    "a language of the text tables");

// CLI11 says only that a subcommand is required when the first word is none
// of them; this names the word and the subcommands there are.
std::optional<std::string> UnknownSubcommand(const CLI::App& cli, int argc, char** argv) {
  // Leading options are stepped over, so for "-v run" the word looked at is "run". This works
  // while the options placed before a subcommand are flags; the separate value of an option would
  // be taken for the subcommand.
  int first = 1;
  while (first < argc && argv[first][0] == '-') ++first;
  // With nothing but options, as in "--help" alone, there is no word to judge and the parser
  // decides.
  if (first == argc) return std::nullopt;
  const std::string word = argv[first];
  std::string names;
  // The filter that accepts everything matters: called without one, CLI11 returns the subcommands
  // already parsed, and nothing has been parsed yet.
  const auto subcommands = cli.get_subcommands([](const CLI::App*) { return true; });
  for (size_t i = 0; i < subcommands.size(); ++i) {
    if (subcommands[i]->get_name() == word) return std::nullopt;
    // The last name is joined with "or" and those between with commas, so three names a, b and c
    // read "a, b or c".
    if (i > 0) names += i + 1 == subcommands.size() ? " or " : ", ";
    names += subcommands[i]->get_name();
  }
  return "unknown subcommand \"" + word + "\": expected " + names;
}

}  // namespace

namespace App {

// CLI11 keeps references to the variables bound below, so they have to stay alive until the parse
// is done; that is why they are all locals of this one function.
int RunCommandLine(int argc, char** argv) {
  CLI::App cli{"tarnwick: a stealth shooter"};
  // Exactly one subcommand must be given, and the tests after the parse rely on that.
  cli.require_subcommand(1);
  bool verbose = false;
  cli.add_flag("--verbose,-v", verbose, "also print the log's information lines (default: warnings and errors)");
  // Set before the subcommands are added, because CLI11 copies this setting into each subcommand
  // when it is created.
  cli.fallthrough();  // --verbose may follow the subcommand

  Headless::RunOptions run;
  // The default goes in before the option is bound; an option left out leaves the variable as it
  // is.
  run.content = App::DefaultContent();
  bool headless = false;
  auto* runCmd = cli.add_subcommand("run", "run the game");
  // As the flag is required, `run` without it already fails in the parse, and `headless` need not
  // be looked at afterwards.
  runCmd->add_flag("--headless", headless, "without a window (the only mode of `run`)")->required();
  runCmd->add_option("--content", run.content, "content folder")->check(CLI::ExistingDirectory);
  runCmd->add_option("--data-dir", run.dataDir, "folder for preferences and analytics (default: the user's data folder)");
  runCmd->add_option("--seed", run.seed, "seed of the random generator")->check(kSeed);
  runCmd->add_option("--dt", run.dt, "seconds per frame")->check(kSeconds);
  runCmd->add_option("--frames", run.frames, "frames to run (default: until the script ends; 600 without one)")
      ->check(kFrames);
  runCmd->add_option("--script", run.script, "script of commands")->check(CLI::ExistingFile);
  runCmd->add_option("--trace", run.trace, "file for the JSON-lines trace");
  runCmd->add_option("--now", run.now, "the game clock's start, ISO 8601 with offset (default: the local time)");
  runCmd->add_flag("--autoplay", run.autoplay, "the bot plays the levels");
  runCmd->add_flag("--autoplay-bad", run.autoplayBad, "the bot plays badly on purpose");
  // Headless runs read the shipped texts unless told otherwise, so a run
  // plays the same whatever the machine's locale.
  std::string language{Engine::Texts::kDefaultLanguage};
  runCmd->add_option("--lang", language, "language of the texts (default: the shipped texts)")->check(kLanguage);
  runCmd->add_option("--levels", run.levels, "with the bot: play this many levels in a row, then print a summary")
      ->check(kLevels);
  runCmd->add_option("--record", run.record, "file for a recording of the run, which `replay` plays again");
  // This writes straight to the engine's global rather than to the run options. The "!" makes
  // --no-development store false, and with neither flag the built-in value stands.
  runCmd->add_flag("--development,!--no-development", Engine::Build::isDevelopment,
                   "development build behaviour (default: as built)");

#if TW_DESKTOP
  Desktop::PlayOptions play;
  play.setup.content = App::DefaultContent();
  auto* playCmd = cli.add_subcommand("play", "play the game in a window, the mouse standing in for the finger");
  playCmd->add_option("--content", play.setup.content, "content folder")->check(CLI::ExistingDirectory);
  playCmd->add_option("--data-dir", play.setup.dataDir,
                      "folder for preferences and analytics (default: the user's data folder)");
  playCmd->add_option("--seed", play.setup.seed, "seed of the random generator")->check(kSeed);
  playCmd->add_option("--width", play.width, "window width in screen points")->check(kScreenPoints);
  playCmd->add_option("--height", play.height, "window height in screen points")->check(kScreenPoints);
  playCmd->add_option("--frames", play.frames, "frames of 1/60 s to run, then quit (default: until the window closes)")
      ->check(kFrames);
  playCmd->add_option("--screenshot", play.screenshot, "PNG file for the last frame of the run");
  // Unlike `run`, the window starts from the machine's locale. The check applies to a language
  // given on the command line, not to this default.
  std::string playLanguage = Engine::Texts::LanguageFromLocale();
  playCmd->add_option("--lang", playLanguage, "language of the texts (default: the system locale's)")->check(kLanguage);
  playCmd->add_option("--script", play.drive.script, "script of commands")->check(CLI::ExistingFile);
  playCmd->add_option("--trace", play.drive.trace, "file for the JSON-lines trace");
  playCmd->add_flag("--autoplay", play.drive.autoplay, "the bot plays the levels");
  playCmd->add_flag("--autoplay-bad", play.drive.autoplayBad, "the bot plays badly on purpose");
  playCmd->add_option("--levels", play.drive.levels, "with the bot: play this many levels in a row, then print a summary")
      ->check(kLevels);
  playCmd->add_option("--now", play.now, "the game clock's start, ISO 8601 with offset (default: the local time)");
  playCmd->add_option("--record", play.record, "file for a recording of the run, which `replay` plays again");
  playCmd->add_flag("--development,!--no-development", Engine::Build::isDevelopment,
                    "development build behaviour (default: as built)");
#endif

  Headless::ReplayOptions replay;
  replay.content = App::DefaultContent();
  auto* replayCmd = cli.add_subcommand("replay", "play a recording again, headless, from a fresh data folder");
  // A name without dashes makes this a positional argument.
  replayCmd->add_option("file", replay.file, "the recording")->required();
  replayCmd->add_option("--content", replay.content, "content folder")->check(CLI::ExistingDirectory);
  replayCmd->add_option("--trace", replay.trace, "file for the JSON-lines trace");
  replayCmd->add_flag("--force", replay.force, "replay a recording of another version or content anyway");

  Headless::ReportOptions report;
  report.content = App::DefaultContent();
  // Kept as text through the parse and turned into indices only when the report is about to run,
  // so that ParseLevelList can supply the error.
  std::string reportLevels;
  auto* reportCmd = cli.add_subcommand("report", "the bot plays every level of the catalogue, well and carelessly");
  reportCmd->add_option("--content", report.content, "content folder")->check(CLI::ExistingDirectory);
  reportCmd->add_option("--levels", reportLevels, "the level indices to play, e.g. 0,3,8-11 (default: all)");
  reportCmd->add_option("--format", report.format, "text or json")->check(CLI::IsMember({"text", "json"}));
  reportCmd->add_option("--seed", report.seed, "seed of the random generator")->check(kSeed);

  std::filesystem::path contentDir = App::DefaultContent();
  auto* checkCmd = cli.add_subcommand("check-content", "check every file of a content folder");
  // No check for an existing folder here: CheckContent reports a path that is no folder as a
  // problem line of its own, which also ends in status 2.
  checkCmd->add_option("dir", contentDir, "content folder");

  std::filesystem::path dataDir;
  auto* prefsCmd = cli.add_subcommand("prefs", "the preference store");
  // `prefs` alone is a parse error, so testing dumpCmd is enough when the command is chosen.
  prefsCmd->require_subcommand(1);
  auto* dumpCmd = prefsCmd->add_subcommand("dump", "print every stored key, type and value");
  dumpCmd->add_option("--data-dir", dataDir, "data folder")->required();

  // Has to come before the parse, which would otherwise fail first with the vaguer message.
  if (auto unknown = UnknownSubcommand(cli, argc, argv)) {
    std::cerr << *unknown << "\nRun with --help for more information.\n";
    return 2;
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help too, with exit code 0. exit() prints the help or the error; its
    // various error codes are all reduced to 2.
    int status = cli.exit(e);
    return status == 0 ? 0 : 2;
  }
  Engine::Log::SetStderrMinLevel(verbose ? Engine::LogLevel::Debug : Engine::LogLevel::Warning);
  // A subcommand converts to true when the parse met it. The language is set before the run
  // starts, so the run finds its texts chosen.
  if (*runCmd) {
    Engine::Texts::SetLanguage(language);
    return Headless::Run(run);
  }
  if (*replayCmd) return Headless::Replay(replay);
  if (*reportCmd) {
    std::string error;
    // An empty text leaves report.levels untouched, which stands for all levels. A list that
    // cannot be read stops here, before the bot plays anything.
    if (!reportLevels.empty() && !Headless::ParseLevelList(reportLevels, report.levels, error)) {
      std::cerr << "--levels: " << error << "\n";
      return 2;
    }
    return Headless::Report(report, std::cout);
  }
#if TW_DESKTOP
  if (*playCmd) {
    Engine::Texts::SetLanguage(playLanguage);
    return Desktop::Play(play);
  }
#endif
  if (*checkCmd) return CheckContentCommand(contentDir);
  if (*dumpCmd) return DumpPrefsCommand(dataDir);
  // The parse has insisted on a subcommand and each one is handled above, so this only gives the
  // function a value on its last path.
  return 2;
}

}  // namespace App
