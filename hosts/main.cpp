// tarnwick: the command line of the game.
//   tarnwick run --headless [options]      the game without a window
//   tarnwick play [options]                the game in a window (desktop builds)
//   tarnwick check-content [DIR]           every designer error in a content folder
//   tarnwick prefs dump --data-dir DIR     every stored preference
#include "hosts/app.h"
#include "hosts/headless/runner.h"
#include "platform/engine/build.h"
#include "platform/engine/content.h"

#include <CLI/CLI.hpp>

#include <iostream>
#if TW_DESKTOP
#include "hosts/desktop/play.h"
#endif
#include "platform/prefs/sqlite_prefs.h"

namespace {

int CheckContent(const std::filesystem::path& dir) {
  App::RegisterTypes();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << dir.generic_string() << ": expected a content folder\n";
    return 2;
  }
  Engine::Content::SetRoot(dir);
  Engine::ContentErrors errors = Engine::Content::CheckAll();
  for (const auto& line : errors.lines) std::cout << line << "\n";
  if (!errors.ok()) {
    std::cerr << errors.lines.size() << " problem(s) in " << dir.generic_string() << "\n";
    return 2;
  }
  std::cout << "content ok: " << dir.generic_string() << "\n";
  return 0;
}

int DumpPrefs(const std::filesystem::path& dataDir) {
  Engine::PrefsSnapshot snapshot = Engine::SqlitePrefs::Read(dataDir);
  if (snapshot.status != Engine::PrefsSnapshot::Status::Ok) {
    std::cerr << snapshot.problem << "\n";
    return snapshot.status == Engine::PrefsSnapshot::Status::Missing ? 0 : 2;
  }
  Engine::DumpPrefs(*snapshot.values, std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"tarnwick: a stealth shooter"};
  cli.require_subcommand(1);

  Headless::RunOptions run;
  run.content = App::DefaultContent();
  bool headless = false;
  auto* runCmd = cli.add_subcommand("run", "run the game");
  runCmd->add_flag("--headless", headless, "without a window (the only mode of `run`)")->required();
  runCmd->add_option("--content", run.content, "content folder")->check(CLI::ExistingDirectory);
  runCmd->add_option("--data-dir", run.dataDir, "folder for preferences and analytics (default: the user's data folder)");
  runCmd->add_option("--seed", run.seed, "seed of the random generator");
  runCmd->add_option("--dt", run.dt, "seconds per frame")->check(CLI::PositiveNumber);
  runCmd->add_option("--frames", run.frames, "frames to run (default: until the script ends; 600 without one)")
      ->check(CLI::NonNegativeNumber);
  runCmd->add_option("--script", run.script, "script of commands")->check(CLI::ExistingFile);
  runCmd->add_option("--trace", run.trace, "file for the JSON-lines trace");
  runCmd->add_flag("--autoplay", run.autoplay, "the bot plays the levels");
  runCmd->add_flag("--autoplay-bad", run.autoplayBad, "the bot plays badly on purpose");
  runCmd->add_flag("--development,!--no-development", Engine::Build::isDevelopment,
                   "development build behaviour (default: as built)");

#if TW_DESKTOP
  Desktop::PlayOptions play;
  play.setup.content = App::DefaultContent();
  auto* playCmd = cli.add_subcommand("play", "play the game in a window, the mouse standing in for the finger");
  playCmd->add_option("--content", play.setup.content, "content folder")->check(CLI::ExistingDirectory);
  playCmd->add_option("--data-dir", play.setup.dataDir,
                      "folder for preferences and analytics (default: the user's data folder)");
  playCmd->add_option("--seed", play.setup.seed, "seed of the random generator");
  playCmd->add_option("--width", play.width, "window width in screen points")->check(CLI::PositiveNumber);
  playCmd->add_option("--height", play.height, "window height in screen points")->check(CLI::PositiveNumber);
  playCmd->add_option("--frames", play.frames, "frames of 1/60 s to run, then quit (default: until the window closes)")
      ->check(CLI::NonNegativeNumber);
  playCmd->add_option("--screenshot", play.screenshot, "PNG file for the last frame of the run");
  playCmd->add_flag("--development,!--no-development", Engine::Build::isDevelopment,
                    "development build behaviour (default: as built)");
#endif

  std::filesystem::path contentDir = App::DefaultContent();
  auto* checkCmd = cli.add_subcommand("check-content", "check every file of a content folder");
  checkCmd->add_option("dir", contentDir, "content folder");

  std::filesystem::path dataDir;
  auto* prefsCmd = cli.add_subcommand("prefs", "the preference store");
  prefsCmd->require_subcommand(1);
  auto* dumpCmd = prefsCmd->add_subcommand("dump", "print every stored key, type and value");
  dumpCmd->add_option("--data-dir", dataDir, "data folder")->required();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = cli.exit(e);
    return status == 0 ? 0 : 2;
  }
  if (*runCmd) return Headless::Run(run);
#if TW_DESKTOP
  if (*playCmd) return Desktop::Play(play);
#endif
  if (*checkCmd) return CheckContent(contentDir);
  if (*dumpCmd) return DumpPrefs(dataDir);
  return 2;
}
