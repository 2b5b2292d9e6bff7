#pragma once
// `tarnwick run --headless`: the game without a window, driven by a script
// or the autoplay bot, writing a trace of what happened.
#include "hosts/headless/autoplay.h"
#include "hosts/headless/recording.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Headless {

struct RunOptions {
  std::filesystem::path content;
  std::filesystem::path dataDir;  // empty: the user's data folder
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  int frames = -1;  // -1: until the script ends (600 frames without a script)
  std::filesystem::path script;
  std::filesystem::path trace;
  bool autoplay = false;
  bool autoplayBad = false;
  // When given, the game clock starts at this ISO 8601 date-time with its
  // offset ("2026-12-31T23:30:00+01:00") instead of the machine's local time.
  std::string now;
  // With the bot: this many levels in a row, then a summary line (0: the start list).
  int levels = 0;
  // Where the run is recorded; empty for no recording.
  std::filesystem::path record;
  // Replays this recording instead: its frames, their lengths and input,
  // and nothing else drives the game. Not owned.
  const Recording* replay = nullptr;
  // Where the bot's lines go (null: standard output), and what hears each
  // level's result and each trace event (see DriveOptions).
  std::ostream* botOut = nullptr;
  std::function<bool(const LevelResult&)> onLevel;
  std::function<void(std::string_view event)> onEvent;
  bool carelessEverywhere = false;
};

// Exit status: 0 success, 1 an expectation failed (the reason is on stderr),
// 2 bad arguments, script or content, or a trace that cannot be written.
int Run(const RunOptions& options);

}  // namespace Headless
