#pragma once
// tarnwick: the command line of the game.
//   tarnwick run --headless [options]      the game without a window
//   tarnwick play [options]                the game in a window (desktop builds)
//   tarnwick replay FILE [options]         a recording played again headless
//   tarnwick report [options]              the bot plays every level, well and carelessly
//   tarnwick check-content [DIR]           every designer error in a content folder
//   tarnwick prefs dump --data-dir DIR     every stored preference
// README.md documents the options and the exit statuses.

namespace App {

// Parses the arguments (argv[0] is the program) and runs the command;
// returns the exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace App
