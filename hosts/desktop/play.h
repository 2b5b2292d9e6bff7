#pragma once
// `tarnwick play`: the game in a window, played with the mouse standing in
// for the finger. It starts as the headless runner does (App::Start with its
// content check, then the first scene of the build list) and draws every
// frame it runs.
#include "hosts/app.h"
#include "hosts/headless/driver.h"
#include "platform/render/camera.h"

#include <filesystem>
#include <string>

namespace Desktop {

struct PlayOptions {
  App::Setup setup;
  int width = Engine::Screen::kDefaultWidth;  // of the window, in screen points
  int height = Engine::Screen::kDefaultHeight;
  // -1: until the window is closed, at the real frame time (clamped);
  // otherwise this many frames of 1/60 s each, drawn as fast as they can be.
  int frames = -1;
  // Where the last frame of the run goes as a PNG; empty for none.
  std::filesystem::path screenshot;
  // A script or the bot plays in the window as it does headless: frames of
  // 1/60 s, advertisements closed at once; the trace as headless too.
  Headless::DriveOptions drive;
  // The game clock's start (ISO 8601 with offset); empty: the local time.
  std::string now;
  // Where the run is recorded; empty for no recording.
  std::filesystem::path record;
};

// Exit status: 0 when the run ended (the window closed, the frames ran, the
// script or the bot finished); 1 when the script failed; 2 for bad
// arguments or content, no window, or a screenshot, trace or recording that
// cannot be written.
int Play(const PlayOptions& options);

}  // namespace Desktop
