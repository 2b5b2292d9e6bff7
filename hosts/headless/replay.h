#pragma once
// `tarnwick replay FILE`: a recording played again headless, from a fresh
// data folder that holds the recording's preferences, with its seed, clock,
// build switches, screen, and each frame's length and input.
#include <filesystem>

namespace Headless {

struct ReplayOptions {
  std::filesystem::path file;
  std::filesystem::path content;
  std::filesystem::path trace;  // empty: no trace
  // Replays a recording of another program version or content anyway.
  bool force = false;
};

// Exit status as the runner's; 2 also for a recording that cannot be read
// (the line and field are named) or that another version or content made.
int Replay(const ReplayOptions& options);

}  // namespace Headless
