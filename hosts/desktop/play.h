#pragma once
// `tarnwick play`: the game in a window, played with the mouse standing in
// for the finger. It starts as the headless runner does (App::CheckContent,
// App::Start, then the first scene of the build list) and draws every frame
// it runs.
#include "hosts/app.h"
#include "platform/render/camera.h"

#include <filesystem>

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
  // A script of the headless runner's commands that drives the game from the
  // first frame on, beside the mouse; empty for none.
  std::filesystem::path script;
};

// Exit status: 0 when the run ended (the window closed or the frames ran);
// 1 when a command of the script failed (the reason is on stderr);
// 2 for bad content, a bad script, no window or a screenshot that cannot be
// written.
int Play(const PlayOptions& options);

}  // namespace Desktop
