#pragma once
// `tarnwick run --headless`: the game without a window, driven by a script
// or the autoplay bot, writing a trace of what happened.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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
};

// Exit status: 0 success, 1 an expectation failed (the reason is on stderr),
// 2 bad arguments, script or content, or a trace that cannot be written.
int Run(const RunOptions& options);

}  // namespace Headless
